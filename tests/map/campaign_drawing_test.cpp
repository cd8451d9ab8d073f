// A campaign drawn over the maps: each sector picture holds the routes with an end in it,
// labelled with their length, its hexes' owners and names where the hexes are, and the
// key of the players; the overview its owners and routes; the index page its data and
// its players. Without a campaign nothing of it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "map/campaign_json.h"
#include "map/html_writer.h"
#include "map/overview_writer.h"
#include "map/picture_style.h"
#include "map/quadrant_drawing.h"
#include "map/sector_layout.h"
#include "map/svg_writer.h"
#include "support/sample_campaign.h"

namespace korvanth {
namespace {

struct Word {
    double x = 0;
    double y = 0;
    std::string text;
    // The pictures place words in tenths.
    bool operator==(const Word& other) const {
        return std::abs(x - other.x) < 0.051 && std::abs(y - other.y) < 0.051 && text == other.text;
    }
};

double numberAfter(const std::string& svg, std::size_t at, std::string_view attribute) {
    const std::size_t start = svg.find(std::string(attribute) + "=\"", at) + attribute.size() + 2;
    return std::stod(svg.substr(start, svg.find('"', start) - start));
}

// The words of the texts of class `className`: each text one tspan, placed by its x, on
// the text's y.
std::vector<Word> wordsOf(const std::string& svg, std::string_view className) {
    std::vector<Word> words;
    const std::string opening = "<text class=\"" + std::string(className) + "\"";
    for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
        const double y = numberAfter(svg, at, " y");
        const std::size_t piece = svg.find("<tspan", at);
        const std::size_t start = svg.find('>', piece) + 1;
        words.push_back({numberAfter(svg, piece, " x"), y, svg.substr(start, svg.find('<', start) - start)});
    }
    return words;
}

std::vector<std::string> textsOf(const std::vector<Word>& words) {
    std::vector<std::string> texts;
    for (const Word& word : words) texts.push_back(word.text);
    return texts;
}

std::size_t occurrences(const std::string& text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

std::string sectorPicture(const QuadrantMap& map, std::size_t index, const DrawingOptions& options) {
    std::string svg;
    appendSectorSvg(svg, map, map.sectors[index], options);
    return svg;
}

TEST(CampaignDrawing, EachSectorDrawsWhatLiesInIt) {
    const QuadrantMap map = testing::sampleCampaignMap();
    const Campaign campaign = testing::sampleCampaign();
    DrawingOptions options;
    options.campaign = &campaign;
    const std::string first = sectorPicture(map, 0, options);
    const std::string second = sectorPicture(map, 1, options);
    const Point vega = hexCentre({5, 4});
    const Point rigel = hexCentre({2, 1});

    // Names under their hexes' centres, each in its own sector only.
    EXPECT_EQ(wordsOf(first, "hex-name"), (std::vector<Word>{{vega.x, vega.y + campaignNameDrop, "Vega"}}));
    EXPECT_EQ(wordsOf(second, "hex-name"),
              (std::vector<Word>{{rigel.x, rigel.y + campaignNameDrop, "Rigel"}}));

    // The depot lies six rows straight below Vega; Rigel 29 columns to the right, which
    // is as many steps: each step to the side also goes half a row up or down.
    const std::vector<Word> firstRoutes = wordsOf(first, "route-label");
    EXPECT_EQ(textsOf(firstRoutes), (std::vector<std::string>{"Supply \xC2\xB7 6 hexes", "29 hexes"}));
    EXPECT_EQ(firstRoutes[0].x, vega.x);
    EXPECT_LT(firstRoutes[0].y, hexCentre({5, 10}).y);
    EXPECT_GT(firstRoutes[0].y, vega.y);
    // Seen from sector 2, Vega lies far to the left: the label stands in the middle of
    // what the map shows of the line, between its left edge and Rigel.
    const std::vector<Word> secondRoutes = wordsOf(second, "route-label");
    ASSERT_EQ(textsOf(secondRoutes), std::vector<std::string>{"29 hexes"});
    EXPECT_GT(secondRoutes[0].x, mapLeft);
    EXPECT_LT(secondRoutes[0].x, rigel.x);
    EXPECT_EQ(occurrences(first, "<path class=\"route\""), 2u);
    EXPECT_EQ(occurrences(second, "<path class=\"route\""), 1u);
    // A far end outside the map is cut off at it.
    EXPECT_NE(second.find("<g clip-path=\"url(#campaign-clip)\">\n<path class=\"route\""), std::string::npos);

    // Owners in their colours, each where its hex is, and each player in the key.
    EXPECT_EQ(occurrences(first, "<path class=\"owner d0\" stroke=\"#c03020\""), 2u);
    EXPECT_EQ(occurrences(first, "<path class=\"owner d1\" stroke=\"#2060c0\""), 1u);
    EXPECT_EQ(occurrences(second, "<path class=\"owner d0\" stroke=\"#c03020\""), 1u);
    EXPECT_EQ(occurrences(second, "<path class=\"owner d1\" stroke=\"#2060c0\""), 2u);

    // The key of the players below the subsector key, in both.
    for (const std::string* svg : {&first, &second}) {
        const std::vector<Word> key = wordsOf(*svg, "pk");
        EXPECT_EQ(textsOf(key), (std::vector<std::string>{"Players", "Ada", "Bo"}));
        EXPECT_GT(key.front().y, mapTop + subsectorKeyCell * subsectorsPerSide);
    }
}

TEST(CampaignDrawing, NothingOfItWithoutACampaignAndOwnersApartInBlackAndWhite) {
    const QuadrantMap map = testing::sampleCampaignMap();
    const Campaign campaign = testing::sampleCampaign();
    for (const PictureInk ink : {PictureInk::Colour, PictureInk::Mono}) {
        DrawingOptions plain;
        plain.ink = ink;
        DrawingOptions drawn = plain;
        drawn.campaign = &campaign;
        const std::string without = sectorPicture(map, 0, plain);
        EXPECT_EQ(without.find("campaign"), std::string::npos);
        EXPECT_EQ(without.find("owner"), std::string::npos);
        const QuadrantDrawing quadrant = drawQuadrant(map, plain);
        EXPECT_EQ(quadrant.overview.find("campaign"), std::string::npos);
        // The campaign changes nothing of what the sector draws of the listing.
        const SectorDrawing plainSector = drawSector(map.sectors[0], plain);
        const SectorDrawing drawnSector = drawSector(map.sectors[0], drawn);
        EXPECT_EQ(plainSector.text, drawnSector.text);
        EXPECT_FALSE(plainSector.campaignDrawn);
        EXPECT_TRUE(drawnSector.campaignDrawn);
    }
    // In black and white the owners' strokes are black, and two players' outlines have
    // dashes of their own.
    DrawingOptions mono;
    mono.ink = PictureInk::Mono;
    mono.campaign = &campaign;
    const std::string svg = sectorPicture(map, 0, mono);
    const auto rule = [&svg](std::string_view selector) {
        const std::size_t at = svg.rfind(std::string(selector) + "{");
        EXPECT_NE(at, std::string::npos) << selector;
        return at == std::string::npos ? std::string() : svg.substr(at, svg.find('}', at) - at);
    };
    EXPECT_NE(rule(".owner.d0").substr(9), rule(".owner.d1").substr(9));
    // None solid: a solid black outline against a system's black ring looks like a thicker
    // ring, and the hex like no one's.
    for (int player = 0; player < ownerDashCount; ++player) {
        const std::string dashes = rule(".owner.d" + std::to_string(player));
        EXPECT_NE(dashes.find("stroke-dasharray:"), std::string::npos) << dashes;
        EXPECT_EQ(dashes.find("stroke-dasharray:none"), std::string::npos) << dashes;
    }
    EXPECT_NE(svg.find(".route,.owner{stroke:#000000}"), std::string::npos);
}

TEST(CampaignDrawing, OverviewHasOwnersAndRoutesWithoutNames) {
    const QuadrantMap map = testing::sampleCampaignMap();
    const Campaign campaign = testing::sampleCampaign();
    DrawingOptions options;
    options.campaign = &campaign;
    const QuadrantDrawing drawing = drawQuadrant(map, options);
    EXPECT_EQ(occurrences(drawing.overview, "<path class=\"owner d0 oown\" stroke=\"#c03020\""), 1u);
    EXPECT_EQ(occurrences(drawing.overview, "<path class=\"owner d1 oown\" stroke=\"#2060c0\""), 1u);
    EXPECT_EQ(occurrences(drawing.overview, "<path class=\"route oroute\""), 2u);
    EXPECT_EQ(drawing.overview.find("Vega"), std::string::npos);
    std::string svg;
    appendOverviewSvg(svg, map, drawing.overview, PictureInk::Colour, &campaign);
    EXPECT_NE(svg.find(".oown{"), std::string::npos);
}

std::string mapDataOf(const std::string& page) {
    const std::string opening = "<script type=\"application/json\" id=\"map-data\">";
    const std::size_t start = page.find(opening) + opening.size();
    return page.substr(start, page.find("</script>", start) - start);
}

TEST(CampaignDrawing, IndexPageCarriesTheCampaignAndItsPlayers) {
    const QuadrantMap map = testing::sampleCampaignMap();
    const Campaign campaign = testing::sampleCampaign();
    DrawingOptions options;
    options.campaign = &campaign;
    const QuadrantDrawing drawing = drawQuadrant(map, options);
    std::string canonical;
    appendCampaignJson(canonical, campaign);
    const struct {
        PageCampaign page;
        std::string data;  // what the data ends with
        bool players;
    } cases[] = {
        {{},
         "\"listing\":{\"quadrant\":\"1\",\"run\":1,\"sha256\":\"\"},\n\"campaign\":null,\n\"player\":null}",
         false},
        {{campaign.listing, &campaign, ""},
         "\"listing\":{\"quadrant\":\"1\",\"run\":1,\"sha256\":\"" + campaign.listing.sha256 +
             "\"},\n\"campaign\":" + canonical + ",\n\"player\":null}",
         true},
        {{{"1", 2, ""}, &campaign, "Bo"},
         "\"listing\":{\"quadrant\":\"1\",\"run\":2,\"sha256\":\"\"},\n\"campaign\":" + canonical +
             ",\n\"player\":\"Bo\"}",
         true},
    };
    for (const auto& test : cases) {
        const std::string page = indexHtml(map, options, drawing, {}, test.page);
        const std::string data = mapDataOf(page);
        EXPECT_TRUE(data.ends_with(test.data))
            << data.substr(data.size() - std::min(data.size(), test.data.size()));
        EXPECT_NE(data.find(",\"campaign\":{\"nameDrop\":"), std::string::npos);
        EXPECT_EQ(page.find("<ul id=\"players\"><li>") != std::string::npos, test.players);
        EXPECT_EQ(occurrences(page, "</svg>Ada</li>") + occurrences(page, "</svg>Bo</li>"),
                  test.players ? 2u : 0u);
    }
}

}  // namespace
}  // namespace korvanth
