// The quadrant as data: one CSV row per hex, or JSON nested by sector with the totals.
#pragma once

#include <string>

#include "map/campaign_model.h"
#include "map/map_model.h"

namespace korvanth {

/// The version of the exports' columns and fields: the JSON says it, the manual gives it
/// for both. It goes up when a column or field changes its name, place or meaning.
inline constexpr int exportFormatVersion = 2;

/// The whole CSV export: the header and every sector's rows. A player's map
/// (QuadrantMap::playerView) gives only the hexes that player has explored.
void appendQuadrantCsv(std::string& out, const QuadrantMap& map, HexNumbering numbering,
                       const Campaign* campaign = nullptr);

/// The whole JSON document, every sector in it; on a player's map only the hexes explored,
/// and no summaries or totals.
void appendQuadrantJson(std::string& out, const QuadrantMap& map, HexNumbering numbering,
                        const Campaign* campaign = nullptr);

}  // namespace korvanth
