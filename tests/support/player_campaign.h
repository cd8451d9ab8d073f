// The campaign of three players the tests of a player's map are made with, over whatever
// two-sector listing a test has, and what Bo, whose map they make, has not seen of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <utility>

#include "map/campaign_model.h"
#include "map/map_model.h"

namespace korvanth::testing {

/// The hex numbers of a sector's first two systems and of its first terrain hex that is
/// not empty space.
struct Landmarks {
    int firstSystem = 0;
    int secondSystem = 0;
    int terrain = 0;
};

inline Landmarks landmarksOf(const MapSector& sector) {
    Landmarks found;
    for (int hex = 1; hex <= hexesPerSector; ++hex) {
        const MapHex& held = sector.hexes[static_cast<std::size_t>(hex - 1)];
        if (held.kind == HexKind::System) {
            if (found.firstSystem == 0) {
                found.firstSystem = hex;
            } else if (found.secondSystem == 0) {
                found.secondSystem = hex;
            }
        } else if (found.terrain == 0 && held.terrainClass != TerrainClass::EmptySpace) {
            found.terrain = hex;
        }
    }
    EXPECT_TRUE(found.firstSystem != 0 && found.secondSystem != 0 && found.terrain != 0);
    return found;
}

inline constexpr int ada = 0;
inline constexpr int bo = 1;
inline constexpr int quillon = 2;

/// Three players; Bo has explored three hexes, one of them Ada's; Quillon owns only a hex
/// Bo has not seen. Named as `listing`.
inline Campaign threePlayerCampaign(const QuadrantMap& map, const ListingIdentity& listing) {
    const Landmarks first = landmarksOf(map.sectors[0]);
    const Landmarks second = landmarksOf(map.sectors[1]);
    Campaign campaign;
    campaign.listing = listing;
    campaign.players = {{"Ada", "#c03020"}, {"Bo", "#2060c0"}, {"Quillon", "#13a5e7"}};
    campaign.hexes = {
        {{1, first.firstSystem}, "Vegamoor", ada, "Shipyards of Vegamoor", true, {ada, bo}},
        {{1, first.terrain}, "Driftmark", noPlayer, "Secret cache under the ice", false, {bo}},
        {{2, second.firstSystem}, "Kelthorne", bo, "", false, {bo}},
        {{1, first.secondSystem}, "Hiddenreach", quillon, "Fortress of the north", true, {quillon}},
        {{2, second.secondSystem}, "Ambervault", ada, "Buried treasury", false, {ada}},
    };
    campaign.routes = {{{1, first.firstSystem}, {2, second.firstSystem}, "Spice lane"},
                       {{1, first.firstSystem}, {1, first.secondSystem}, "Smugglers way"}};
    std::sort(campaign.hexes.begin(), campaign.hexes.end(), [](const HexNote& left, const HexNote& right) {
        return std::pair(left.place.sector, left.place.hexNumber) <
               std::pair(right.place.sector, right.place.hexNumber);
    });
    return campaign;
}

/// Every planet value of the systems for which `chosen` holds.
template <typename Choice>
std::set<std::string> valuesWhere(const QuadrantMap& map, Choice chosen) {
    std::set<std::string> values;
    for (const MapSector& sector : map.sectors) {
        for (int hex = 1; hex <= hexesPerSector; ++hex) {
            const MapHex& held = sector.hexes[static_cast<std::size_t>(hex - 1)];
            if (held.kind != HexKind::System || !chosen(HexPlace{sector.sectorNumber, hex})) continue;
            for (int planet = 0; planet < held.planetCount; ++planet)
                values.insert(held.planets[static_cast<std::size_t>(planet)].planetValue.text);
        }
    }
    return values;
}

/// The planet values of the hexes Bo has explored.
inline std::set<std::string> valuesBoHasSeen(const QuadrantMap& map, const Campaign& campaign) {
    return valuesWhere(map, [&](const HexPlace& place) { return exploredBy(campaign, place, bo); });
}

/// What none of Bo's files may hold: the names, notes, route, player and colour Bo has
/// not seen, the listing's fingerprint, the totals, and every planet value of a hex Bo has
/// not explored that no explored hex shows too.
inline std::set<std::string> unseenByBo(const QuadrantMap& map, const Campaign& campaign) {
    std::set<std::string> unseen{"Hiddenreach",
                                 "Fortress of the north",
                                 "Ambervault",
                                 "Buried treasury",
                                 "Secret cache under the ice",
                                 "Smugglers way",
                                 "Quillon",
                                 "#13a5e7",
                                 campaign.listing.sha256,
                                 "Totals",
                                 "planetValueSum",
                                 "with a second planet",
                                 map.totals.quadrantValue.text};
    const std::set<std::string> seen = valuesBoHasSeen(map, campaign);
    for (const std::string& value :
         valuesWhere(map, [&](const HexPlace& place) { return !exploredBy(campaign, place, bo); })) {
        if (seen.count(value) == 0) unseen.insert(value);
    }
    return unseen;
}

}  // namespace korvanth::testing
