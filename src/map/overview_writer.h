// The quadrant at a glance: its sectors side by side, three by three in reading order,
// each hex shaded by kind and every system marked, each sector a link to its own map.
#pragma once

#include <string>
#include <string_view>

#include "map/campaign_model.h"
#include "map/map_model.h"
#include "map/sector_layout.h"

namespace korvanth {

/// The overview's extent, in the units of the sector maps.
Box overviewBox();

/// Where the sector of slot `slot` (0 to 8, in reading order) puts its map's units:
/// a point of its map is that point plus this.
Point overviewSectorOrigin(int slot);

/// The overview's drawing; unless `linked` is false, each sector links to its map in the
/// index page (sectorViewLink). With a campaign, its owners' outlines and its routes too.
void appendOverview(std::string& out, const QuadrantMap& map, HexNumbering numbering, bool linked = true,
                    const Campaign* campaign = nullptr);

/// The overview as a document of its own, around the drawing `overview` made above, in
/// colour or in black and white; with the campaign's styles when it was drawn with one.
void appendOverviewSvg(std::string& out, const QuadrantMap& map, std::string_view overview, PictureInk ink,
                       const Campaign* campaign = nullptr);

}  // namespace korvanth
