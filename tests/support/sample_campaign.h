// A small campaign over a listing of two sectors, which the picture, page and export
// tests draw and write: two players, two named and owned hexes (one in each sector), a
// route within sector 1 and one across into sector 2.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "map/campaign_model.h"
#include "map/listing_parser.h"
#include "support/listing_run.h"

namespace korvanth::testing {

/// The listing of two sectors the sample campaign is drawn over.
inline QuadrantMap sampleCampaignMap() {
    ListingRun run;
    const ListingParse parse = parseListing(run.produce(discSettings(2), 0x1A2B3C));
    EXPECT_TRUE(parse.ok) << parse.error.message;
    return parse.map;
}

/// Sector 1's hex at column 5, row 4 (under rows numbering).
inline constexpr HexPlace vegaPlace{1, 3 * 32 + 5};
/// Sector 2's hex at column 2, row 1.
inline constexpr HexPlace rigelPlace{2, 2};
/// Sector 1's hex at column 5, row 10: six hexes below Vega.
inline constexpr HexPlace depotPlace{1, 9 * 32 + 5};

inline Campaign sampleCampaign() {
    Campaign campaign;
    campaign.listing = {"1", 1, std::string(64, 'a')};
    campaign.players = {{"Ada", "#c03020"}, {"Bo", "#2060c0"}};
    campaign.hexes = {{rigelPlace, "Rigel", 1, "", false, {1}},
                      {vegaPlace, "Vega", 0, "Shipyards", true, {0, 1}},
                      {depotPlace, "", noPlayer, "Fuel only", false, {}}};
    campaign.routes = {{vegaPlace, depotPlace, "Supply"}, {vegaPlace, rigelPlace, ""}};
    return campaign;
}

}  // namespace korvanth::testing
