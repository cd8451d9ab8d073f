#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "map/campaign_model.h"
#include "map/sector_layout.h"

namespace korvanth {
namespace {

HexPlace placeFromText(const std::string& text) {
    const std::size_t colon = text.find(':');
    return {std::stoi(text.substr(0, colon)), std::stoi(text.substr(colon + 1))};
}

TEST(HexDistance, MatchesTheTableOfPairs) {
    std::ifstream table(KORVANTH_SOURCE_DIR "/tests/map/hex_distances.txt");
    ASSERT_TRUE(table) << "the table of hex pairs";
    std::string line;
    int cases = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string numbering, from, to;
        int expected = -1;
        fields >> numbering >> from >> to >> expected;
        const HexNumbering chosen = numbering == "rows" ? HexNumbering::Rows : HexNumbering::Columns;
        EXPECT_EQ(hexDistance(placeFromText(from), placeFromText(to), chosen), expected) << line;
        EXPECT_EQ(hexDistance(placeFromText(to), placeFromText(from), chosen), expected)
            << line << ", reversed";
        ++cases;
    }
    EXPECT_GE(cases, 20) << "the table was read whole";
}

// The hexes of four sectors as the pictures place them, each sector one map's width and
// height from the next; neighbours are the hexes whose centres are a hex apart.
TEST(HexDistance, IsTheFewestStepsBetweenNeighbouringHexes) {
    constexpr int sectors = 4;  // 1, 2 on the first row of sectors, 4, 5 below them
    const std::array<int, sectors> sectorNumbers{1, 2, 4, 5};
    std::vector<HexPlace> places;
    std::vector<Point> centres;
    for (const int sector : sectorNumbers) {
        const int slot = sector - 1;
        const double across = columnStep * hexesPerSide * (slot % sectorsPerQuadrantRow);
        const double down = 2 * hexHalfHeight * hexesPerSide * (slot / sectorsPerQuadrantRow);
        for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
            const Point centre = hexCentre(hexPosition(hexNumber, HexNumbering::Rows));
            places.push_back({sector, hexNumber});
            centres.push_back({centre.x + across, centre.y + down});
        }
    }
    const auto neighbours = [&](std::size_t a, std::size_t b) {
        const double apart = std::hypot(centres[a].x - centres[b].x, centres[a].y - centres[b].y);
        return std::abs(apart - 2 * hexHalfHeight) < 0.01;
    };
    // Neighbours found once, by a grid of cells a hex wide around each centre.
    std::vector<std::vector<std::size_t>> next(places.size());
    for (std::size_t a = 0; a < places.size(); ++a) {
        for (std::size_t b = a + 1; b < places.size(); ++b) {
            if (std::abs(centres[a].x - centres[b].x) > 2 * hexRadius) continue;
            if (neighbours(a, b)) {
                next[a].push_back(b);
                next[b].push_back(a);
            }
        }
    }
    for (const std::size_t source : {std::size_t{0}, std::size_t{31}, std::size_t{527}, std::size_t{1023},
                                     std::size_t{2 * hexesPerSector + 600}}) {
        std::vector<int> steps(places.size(), -1);
        std::deque<std::size_t> waiting{source};
        steps[source] = 0;
        while (!waiting.empty()) {
            const std::size_t at = waiting.front();
            waiting.pop_front();
            for (const std::size_t to : next[at]) {
                if (steps[to] >= 0) continue;
                steps[to] = steps[at] + 1;
                waiting.push_back(to);
            }
        }
        for (std::size_t target = 0; target < places.size(); ++target) {
            ASSERT_EQ(hexDistance(places[source], places[target], HexNumbering::Rows), steps[target])
                << places[source].sector << ":" << places[source].hexNumber << " to " << places[target].sector
                << ":" << places[target].hexNumber;
        }
    }
}

}  // namespace
}  // namespace korvanth
