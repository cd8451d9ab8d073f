// The labels of a sector picture as its text gives them: every hex carries its hex number
// and, straight above it, its column-row coordinate, as the numbering chosen puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "map/listing_parser.h"
#include "map/svg_writer.h"
#include "support/listing_run.h"

namespace korvanth {
namespace {

struct Label {
    double x = 0;  // the middle of its glyphs
    double y = 0;
    std::string text;
};

std::vector<double> numbersOf(const std::string& list) {
    std::vector<double> numbers;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string::npos) end = list.size();
        numbers.push_back(std::stod(list.substr(start, end - start)));
        start = end + 1;
    }
    return numbers;
}

// The hex labels of a picture. A text holds many labels, each glyph placed by its own x:
// glyphs closer than a glyph and a half belong to one label.
std::vector<Label> hexLabels(const std::string& svg) {
    std::vector<Label> labels;
    constexpr std::string_view opening = "<text class=\"hl\" x=\"";
    for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at)) {
        at += opening.size();
        const std::size_t xsEnd = svg.find('"', at);
        const std::vector<double> xs = numbersOf(svg.substr(at, xsEnd - at));
        const std::size_t yStart = svg.find("y=\"", xsEnd) + 3;
        const double y = std::stod(svg.substr(yStart, svg.find('"', yStart) - yStart));
        const std::size_t textStart = svg.find('>', yStart) + 1;
        const std::string glyphs = svg.substr(textStart, svg.find('<', textStart) - textStart);
        EXPECT_EQ(xs.size(), glyphs.size()) << glyphs;
        for (std::size_t index = 0; index < glyphs.size() && index < xs.size(); ++index) {
            if (index == 0 || xs[index] - xs[index - 1] > 4.5) labels.push_back({xs[index], y, ""});
            Label& label = labels.back();
            label.x = (xs[index] + xs[index - label.text.size()]) / 2;
            label.text += glyphs[index];
        }
    }
    return labels;
}

std::string pictureOf(const QuadrantMap& map, const DrawingOptions& options) {
    std::string svg;
    appendSectorSvg(svg, map, map.sectors.front(), options);
    return svg;
}

QuadrantMap oneSector() {
    testing::ListingRun run;
    const ListingParse parse = parseListing(run.produce(testing::discSettings(1), 0x1A2B3C));
    EXPECT_TRUE(parse.ok) << parse.error.message;
    return parse.map;
}

TEST(SectorPicture, EachHexNumberStandsBelowItsCoordinate) {
    const QuadrantMap map = oneSector();
    struct Case {
        HexNumbering numbering;
        std::string hex;
        std::string coordinate;
    };
    const std::vector<Case> cases{
        {HexNumbering::Rows, "1", "0101"},      {HexNumbering::Rows, "2", "0201"},
        {HexNumbering::Rows, "32", "3201"},     {HexNumbering::Rows, "33", "0102"},
        {HexNumbering::Rows, "37", "0502"},     {HexNumbering::Rows, "600", "2419"},
        {HexNumbering::Rows, "1024", "3232"},   {HexNumbering::Columns, "1", "0101"},
        {HexNumbering::Columns, "2", "0102"},   {HexNumbering::Columns, "32", "0132"},
        {HexNumbering::Columns, "33", "0201"},  {HexNumbering::Columns, "37", "0205"},
        {HexNumbering::Columns, "600", "1924"}, {HexNumbering::Columns, "1024", "3232"},
    };
    for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
        const std::vector<Label> labels = hexLabels(pictureOf(map, {numbering, HexLabels::Both}));
        ASSERT_EQ(labels.size(), 2u * hexesPerSector);
        // A coordinate and the number below it share their middle, the number lower down:
        // only a number has a label right above it.
        std::map<std::string, std::string> coordinateOfHex;
        for (const Label& number : labels) {
            for (const Label& above : labels) {
                if (std::fabs(above.x - number.x) < 0.2 && std::fabs(number.y - above.y - 24.8) < 0.01) {
                    EXPECT_TRUE(coordinateOfHex.emplace(number.text, above.text).second) << number.text;
                }
            }
        }
        EXPECT_EQ(coordinateOfHex.size(), static_cast<std::size_t>(hexesPerSector));
        for (const Case& c : cases) {
            if (c.numbering != numbering) continue;
            EXPECT_EQ(coordinateOfHex[c.hex], c.coordinate)
                << "hex " << c.hex << (numbering == HexNumbering::Rows ? " by rows" : " by columns");
        }
    }
}

TEST(SectorPicture, OneLabelKindLabelsEveryHexOnce) {
    const QuadrantMap map = oneSector();
    // The numbers 1 to 1024, and the coordinates "0101" to "3232": column, then row, two
    // digits each.
    std::set<std::string> numbers;
    std::set<std::string> coordinates;
    for (int number = 1; number <= 1024; ++number) numbers.insert(std::to_string(number));
    for (int column = 1; column <= 32; ++column) {
        for (int row = 1; row <= 32; ++row) {
            char coordinate[8];
            std::snprintf(coordinate, sizeof coordinate, "%02d%02d", column, row);
            coordinates.insert(coordinate);
        }
    }
    for (const char* some : {"0101", "0502", "1009", "3201", "0132", "3232"}) {
        ASSERT_EQ(coordinates.count(some), 1u) << some;
    }
    ASSERT_EQ(coordinates.size(), 1024u);
    for (const auto& [labelsChosen, expected] :
         {std::pair{HexLabels::Numbers, numbers}, std::pair{HexLabels::Coordinates, coordinates}}) {
        const std::vector<Label> labels = hexLabels(pictureOf(map, {HexNumbering::Rows, labelsChosen}));
        std::multiset<std::string> texts;
        for (const Label& label : labels) texts.insert(label.text);
        EXPECT_EQ(texts.size(), static_cast<std::size_t>(hexesPerSector));
        EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()), expected);
    }
}

// Each coordinate stands at its own hex, worked out by hand: columns 30 apart, rows one
// hex height (20 * sqrt(3)) apart, every even column half a hex lower. The labels' own
// offset within the hex cancels out, measured from hex 0101's label.
TEST(SectorPicture, CoordinatesStandAtTheirHexes) {
    const std::vector<Label> labels =
        hexLabels(pictureOf(oneSector(), {HexNumbering::Rows, HexLabels::Coordinates}));
    std::map<std::string, Label> byText;
    for (const Label& label : labels) byText[label.text] = label;
    ASSERT_EQ(byText.count("0101"), 1u);
    const Label& first = byText["0101"];
    EXPECT_NEAR(first.x, 70, 0.1) << "the middle of the first column";
    struct Case {
        std::string coordinate;
        double right;  // from 0101's label
        double down;
    };
    const std::vector<Case> cases{
        {"0201", 30, 17.320508},  {"0102", 0, 34.641016},   {"0202", 30, 51.961524},
        {"0132", 0, 1073.8715},   {"0232", 30, 1091.1920},  {"3101", 900, 0},
        {"3201", 930, 17.320508}, {"3232", 930, 1091.1920}, {"0502", 120, 34.641016},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(byText.count(c.coordinate), 1u) << c.coordinate;
        const Label& label = byText[c.coordinate];
        EXPECT_NEAR(label.x - first.x, c.right, 0.1) << c.coordinate;
        EXPECT_NEAR(label.y - first.y, c.down, 0.1) << c.coordinate;
    }
}

}  // namespace
}  // namespace korvanth
