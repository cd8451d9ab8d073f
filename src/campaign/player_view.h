// A player's map: the quadrant and the campaign cut down to what one player may see.
#pragma once

#include <string_view>

#include "map/campaign_model.h"
#include "map/map_model.h"

namespace korvanth {

/// The index of the player named `name` (compared byte for byte), or noPlayer.
int playerNamed(const Campaign& campaign, std::string_view name);

struct PlayerMap {
    QuadrantMap map;
    Campaign campaign;
};

/// The quadrant as `player` sees it. Every hex the player has not explored is Unexplored,
/// with nothing of what it holds; the sector summaries and the report's totals are
/// zeroed, for a player's map never shows them. The campaign keeps the player, and the
/// players who own a hex this one has explored (their names and colours); the explored
/// hexes with their names, owners and public notes, this player their only explorer;
/// and the routes whose ends this player has both explored. It names the listing by
/// quadrant and run only.
PlayerMap playerMap(const QuadrantMap& map, const Campaign& campaign, int player);

}  // namespace korvanth
