#include "campaign/player_view.h"

#include <gtest/gtest.h>

namespace korvanth {
namespace {

// Two sectors: in each, hex 1 a triple system and hex 2 a a nebulae terrain hex.
QuadrantMap twoSectors() {
    QuadrantMap map;
    map.quadrantNumber = {"7", 7};
    map.sectors.resize(2);
    for (std::size_t index = 0; index < 2; ++index) {
        MapSector& sector = map.sectors[index];
        sector.sectorNumber = static_cast<int>(index) + 1;
        sector.singleSystems = {"2", 2};
        MapHex& system = sector.hexes[0];
        system.kind = HexKind::System;
        system.planetCount = 3;
        system.planets[0] = {{"9191", 9191}, 4};
        sector.hexes[1].terrainClass = TerrainClass::Nebulae;
    }
    map.totals.quadrantValue = {"18382", 18382};
    return map;
}

Campaign threePlayers() {
    Campaign campaign;
    campaign.listing = {"7", 2, "ab"};
    campaign.players = {{"Ada", "#aa0000"}, {"Bo", "#00aa00"}, {"Cy", "#0000aa"}};
    // Bo has explored sector 1's system, owned by Cy, with secret and public notes.
    campaign.hexes.push_back({{1, 1}, "Vega", 2, "secret", false, {0, 1}});
    campaign.hexes.push_back({{1, 2}, "Mist", noPlayer, "known", true, {1}});
    campaign.hexes.push_back({{2, 1}, "Far", 0, "Ada's", true, {0}});
    campaign.routes.push_back({{1, 1}, {1, 2}, "short"});
    campaign.routes.push_back({{1, 1}, {2, 1}, "long"});
    return campaign;
}

TEST(PlayerMap, HoldsOnlyWhatThePlayerHasExplored) {
    const PlayerMap seen = playerMap(twoSectors(), threePlayers(), 1);
    const MapSector& first = seen.map.sectors[0];
    EXPECT_EQ(first.hexes[0].kind, HexKind::System);
    EXPECT_EQ(first.hexes[0].planets[0].planetValue.text, "9191");
    EXPECT_EQ(first.hexes[1].terrainClass, TerrainClass::Nebulae);
    for (std::size_t hex = 2; hex < first.hexes.size(); ++hex)
        EXPECT_EQ(first.hexes[hex].kind, HexKind::Unexplored);
    const MapHex& unseen = seen.map.sectors[1].hexes[0];
    EXPECT_EQ(unseen.kind, HexKind::Unexplored);
    EXPECT_EQ(unseen.planetCount, 0);
    EXPECT_TRUE(unseen.planets[0].planetValue.text.empty());
    EXPECT_TRUE(first.singleSystems.text.empty());
    EXPECT_TRUE(seen.map.totals.quadrantValue.text.empty());
}

TEST(PlayerMap, KeepsTheCampaignThePlayerHasSeen) {
    const PlayerMap seen = playerMap(twoSectors(), threePlayers(), 1);
    const Campaign& campaign = seen.campaign;
    // Bo, and Cy who owns a hex Bo has seen; Ada is known only from hexes Bo has not seen
    // (as an explorer of Vega, which tells nothing of her).
    ASSERT_EQ(campaign.players.size(), 2U);
    EXPECT_EQ(campaign.players[0].name, "Bo");
    EXPECT_EQ(campaign.players[1].name, "Cy");
    ASSERT_EQ(campaign.hexes.size(), 2U);
    EXPECT_EQ(campaign.hexes[0].name, "Vega");
    EXPECT_EQ(campaign.hexes[0].owner, 1);
    EXPECT_EQ(campaign.hexes[0].notes, "");
    EXPECT_EQ(campaign.hexes[0].explorers, std::vector<int>{0});
    EXPECT_EQ(campaign.hexes[1].notes, "known");
    ASSERT_EQ(campaign.routes.size(), 1U);
    EXPECT_EQ(campaign.routes[0].label, "short");
    EXPECT_EQ(campaign.listing.quadrant, "7");
    EXPECT_EQ(campaign.listing.run, 2);
    EXPECT_EQ(campaign.listing.sha256, "");
}

TEST(PlayerMap, FindsPlayersByTheirWholeName) {
    const Campaign campaign = threePlayers();
    EXPECT_EQ(playerNamed(campaign, "Bo"), 1);
    EXPECT_EQ(playerNamed(campaign, "bo"), noPlayer);
    EXPECT_EQ(playerNamed(campaign, "B"), noPlayer);
}

}  // namespace
}  // namespace korvanth
