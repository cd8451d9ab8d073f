// The quadrant at a glance: its sectors side by side, three by three in reading order,
// each hex shaded by kind and every system marked, each sector a link to its own map.
#pragma once

#include <string>
#include <string_view>

#include "map/map_model.h"
#include "map/sector_layout.h"

namespace korvanth {

/// The overview's extent, in the units of the sector maps.
Box overviewBox();

/// The overview's drawing; each sector links to `linkStart` followed by "sector-N".
void appendOverview(std::string& out, const QuadrantMap& map, HexNumbering numbering,
                    std::string_view linkStart);

/// The overview as a document of its own, its sectors linking into index.html.
void appendOverviewSvg(std::string& out, const QuadrantMap& map, HexNumbering numbering);

inline constexpr std::string_view overviewSvgName = "overview.svg";

}  // namespace korvanth
