/*
 * Cuts a map and its campaign down to what one player has explored. playerMap marks the explored
 * hexes in a flat table, copies those hexes, and renumbers the players it keeps, because owners
 * and explorers are indexes into the list of players. Notes and routes follow, the notes under the
 * new numbers. The result is built in fresh objects, and neither argument is changed.
 */
#include "campaign/player_view.h"

#include <cstddef>
#include <vector>

namespace korvanth {

int playerNamed(const Campaign& campaign, std::string_view name) {
    for (std::size_t index = 0; index < campaign.players.size(); ++index) {
        if (campaign.players[index].name == name) return static_cast<int>(index);
    }
    return noPlayer;
}

// `player` must be a valid index into campaign.players: it is used unchecked for `kept` and
// `keptAs`, so a caller must deal with noPlayer first.
PlayerMap playerMap(const QuadrantMap& map, const Campaign& campaign, int player) {
    PlayerMap seen;
    // Built up from nothing rather than copied and cleared, so that a field added to the
    // model later stays out of a player's map until it is given here.
    seen.map.destination = map.destination;
    seen.map.quadrantNumber = map.quadrantNumber;
    seen.map.playerView = true;
    seen.map.sectors.resize(map.sectors.size());
    // Which hexes the player has explored, found once: a campaign may name every hex.
    std::vector<bool> explored(map.sectors.size() * hexesPerSector, false);
    // A place becomes one number: sector 2, hex 3 is slot hexesPerSector + 2. A place off the map
    // gives explored.size(), which is no slot, and both users test for that.
    const auto slotOf = [&map, &explored](HexPlace place) {
        const bool onMap = place.sector >= 1 &&
                           static_cast<std::size_t>(place.sector) <= map.sectors.size() &&
                           place.hexNumber >= 1 && place.hexNumber <= hexesPerSector;
        return onMap ? static_cast<std::size_t>(place.sector - 1) * hexesPerSector +
                           static_cast<std::size_t>(place.hexNumber - 1)
                     : explored.size();
    };
    for (const HexNote& note : campaign.hexes) {
        const std::size_t slot = slotOf(note.place);
        if (slot < explored.size() && exploredBy(note, player)) explored[slot] = true;
    }
    const auto isExplored = [&](HexPlace place) {
        const std::size_t slot = slotOf(place);
        return slot < explored.size() && explored[slot];
    };
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        const MapSector& sector = map.sectors[index];
        MapSector& shown = seen.map.sectors[index];
        shown.sectorNumber = sector.sectorNumber;
        for (std::size_t hex = 0; hex < sector.hexes.size(); ++hex) {
            const HexPlace place{sector.sectorNumber, static_cast<int>(hex) + 1};
            if (isExplored(place)) {
                shown.hexes[hex] = sector.hexes[hex];
            } else {
                shown.hexes[hex] = MapHex{};
                shown.hexes[hex].kind = HexKind::Unexplored;
            }
        }
    }

    // The players kept, in the campaign's order, and where each then stands.
    std::vector<bool> kept(campaign.players.size(), false);
    kept[static_cast<std::size_t>(player)] = true;
    for (const HexNote& note : campaign.hexes) {
        // An owner is kept only through a hex this player has explored; anyone else's name stays
        // out.
        if (note.owner != noPlayer && exploredBy(note, player)) {
            kept[static_cast<std::size_t>(note.owner)] = true;
        }
    }
    // With players 0, 1 and 2, of which 0 and 2 are kept, this ends as 0, noPlayer, 1.
    std::vector<int> keptAs(campaign.players.size(), noPlayer);
    for (std::size_t index = 0; index < campaign.players.size(); ++index) {
        if (!kept[index]) continue;
        keptAs[index] = static_cast<int>(seen.campaign.players.size());
        seen.campaign.players.push_back(campaign.players[index]);
    }

    seen.campaign.listing.quadrant = campaign.listing.quadrant;
    seen.campaign.listing.run = campaign.listing.run;
    for (const HexNote& note : campaign.hexes) {
        if (!exploredBy(note, player)) continue;
        HexNote shown;
        shown.place = note.place;
        shown.name = note.name;
        // The loop above kept the owner of each such hex, so keptAs gives a real index here.
        shown.owner = note.owner == noPlayer ? noPlayer : keptAs[static_cast<std::size_t>(note.owner)];
        if (note.notesPublic) {
            shown.notes = note.notes;
            shown.notesPublic = true;
        }
        // Only this player is named, so the map does not tell who else has been there.
        shown.explorers = {keptAs[static_cast<std::size_t>(player)]};
        seen.campaign.hexes.push_back(shown);
    }
    for (const CampaignRoute& route : campaign.routes) {
        // A route with one unexplored end would give that hex away.
        if (isExplored(route.from) && isExplored(route.to)) {
            seen.campaign.routes.push_back(route);
        }
    }
    return seen;
}

}  // namespace korvanth
