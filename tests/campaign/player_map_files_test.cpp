// Every file a player's map is written into holds nothing the player may not know: no
// value, name or note of a hex unexplored, no secret note, no player unseen, no totals and
// no seed; and it does hold what the player explored, so that it cannot pass by holding
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign/player_view.h"
#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/overview_writer.h"
#include "map/page_list.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"
#include "support/listing_run.h"
#include "support/player_campaign.h"

namespace korvanth {
namespace {

QuadrantMap twoSectors() {
    testing::ListingSettings settings = testing::discSettings(2);
    settings.quadrantNumber = 5;
    // Values of seven digits, which no coordinate or count of a picture can be taken for.
    settings.lowestValue = 1234567;
    settings.highestValue = 7654321;
    testing::ListingRun run;
    const ListingParse parse = parseListing(run.produce(settings, 0x5A5A5A));
    EXPECT_TRUE(parse.ok) << parse.error.message;
    return parse.map;
}

// What one writer wrote, and what it must hold.
struct Written {
    std::string name;
    std::string bytes;
};

struct Writer {
    std::string name;
    std::vector<Written> files;
    std::set<std::string> mustHold;  // somewhere among its files
};

TEST(PlayerMapFiles, HoldNothingThePlayerHasNotSeen) {
    const QuadrantMap whole = twoSectors();
    const Campaign campaign = testing::threePlayerCampaign(whole, {"5", 1, std::string(64, 'e')});
    const PlayerMap seen = playerMap(whole, campaign, testing::bo);

    const std::set<std::string> shownValues = testing::valuesBoHasSeen(whole, campaign);
    std::set<std::string> secrets = testing::unseenByBo(whole, campaign);
    const SeedNote seed{"made at seed 12:34:56.78", "korvanth --seed 12:34:56.78 --quadrant 5",
                        "#seed=12:34:56.78"};
    secrets.insert("12:34:56");

    // What Bo has seen of the campaign: the names of the hexes Bo explored, Ada who owns
    // one, the route between two of them and Vegamoor's public notes.
    const auto with = [&shownValues](std::initializer_list<std::string> texts) {
        std::set<std::string> all = shownValues;
        all.insert(texts);
        return all;
    };
    const std::set<std::string> drawn = with({"Vegamoor", "Kelthorne", "Driftmark", "Ada", "Spice lane"});
    const std::set<std::string> written =
        with({"Vegamoor", "Kelthorne", "Driftmark", "Ada", "Shipyards of Vegamoor"});
    std::set<std::string> page = drawn;
    page.insert("Shipyards of Vegamoor");

    std::vector<Writer> writers;
    for (const PictureInk ink : {PictureInk::Colour, PictureInk::Mono}) {
        const DrawingOptions options{HexNumbering::Rows, HexLabels::Both, ink, &seen.campaign};
        const QuadrantDrawing drawing = drawQuadrant(seen.map, options);
        const std::string inkName = ink == PictureInk::Mono ? " in black and white" : "";
        Writer& pictures = writers.emplace_back(Writer{"sector pictures" + inkName, {}, drawn});
        for (std::size_t index = 0; index < seen.map.sectors.size(); ++index) {
            std::string svg;
            appendSectorSvg(svg, seen.map, seen.map.sectors[index], options, drawing.sectors[index],
                            drawing.shared);
            pictures.files.push_back({"sector " + std::to_string(index + 1), svg});
        }
        std::string overview;
        appendOverviewSvg(overview, seen.map, drawing.overview, ink);
        writers.push_back({"overview" + inkName, {{"overview", overview}}, {"<path class=\"sys\""}});
        const PageCampaign pageCampaign{seen.campaign.listing, &seen.campaign, "Bo"};
        writers.push_back({"index page" + inkName,
                           {{"index.html", indexHtml(seen.map, options, drawing, seed, pageCampaign)}},
                           page});
        Writer& pages = writers.emplace_back(Writer{"printed pages" + inkName, {}, drawn});
        for (const PrintPage& printed : printPages(seen.map)) {
            std::string svg;
            appendPageSvg(svg, printed, a4Paper, seen.map, drawing);
            pages.files.push_back({printed.label, svg});
        }
    }
    std::string csv;
    appendQuadrantCsv(csv, seen.map, HexNumbering::Rows, &seen.campaign);
    writers.push_back({"CSV", {{"quadrant.csv", csv}}, written});
    std::string json;
    appendQuadrantJson(json, seen.map, HexNumbering::Rows, &seen.campaign);
    writers.push_back({"JSON", {{"quadrant.json", json}}, written});

    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        std::string all;
        for (const Written& file : writer.files) {
            for (const std::string& secret : secrets)
                EXPECT_EQ(file.bytes.find(secret), std::string::npos) << file.name << " holds " << secret;
            all += file.bytes;
        }
        for (const std::string& text : writer.mustHold)
            EXPECT_NE(all.find(text), std::string::npos) << "nothing holds " << text;
    }
}

}  // namespace
}  // namespace korvanth
