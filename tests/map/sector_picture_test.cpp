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
#include "map/picture_style.h"
#include "map/sector_layout.h"
#include "map/svg_writer.h"
#include "support/listing_run.h"

namespace korvanth {
namespace {

struct Label {
    double x = 0;  // the middle of its glyphs
    double y = 0;
    std::string text;
};

// The number in attribute `name` of the element text that begins at `at`.
double attributeOf(const std::string& svg, std::size_t at, std::string_view name) {
    const std::size_t end = svg.find('>', at);
    const std::size_t start = svg.find(" " + std::string(name) + "=\"", at);
    EXPECT_LT(start, end) << name << " missing at " << at;
    const std::size_t value = start + name.size() + 3;
    return std::stod(svg.substr(value, svg.find('"', value) - value));
}

// The hex labels of a picture. A text holds a row of labels on one baseline, each a piece
// of its own centred on its x.
std::vector<Label> hexLabels(const std::string& svg) {
    std::vector<Label> labels;
    constexpr std::string_view opening = "<text class=\"hl\" ";
    constexpr std::string_view piece = "<tspan x=\"";
    for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
        const double y = attributeOf(svg, at, "y");
        const std::size_t end = svg.find("</text>", at);
        for (std::size_t place = svg.find(piece, at); place < end; place = svg.find(piece, place + 1)) {
            const std::size_t textStart = svg.find('>', place) + 1;
            labels.push_back({attributeOf(svg, place, "x"), y,
                              svg.substr(textStart, svg.find('<', textStart) - textStart)});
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

// The subsector letters stand clear of every hex, whose labels, planets and symbols fill
// it, and each letter is there once, in the subsectors' order: A to D along the top row.
TEST(SectorPicture, SubsectorLettersStandClearOfEveryHex) {
    const std::string svg = pictureOf(oneSector(), {});
    constexpr std::string_view opening = "<text class=\"sl\">";
    const std::size_t at = svg.find(opening);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = svg.find("</text>", at);
    std::vector<Label> letters;
    constexpr std::string_view piece = "<tspan ";
    for (std::size_t place = svg.find(piece, at); place < end; place = svg.find(piece, place + 1)) {
        const std::size_t textStart = svg.find('>', place) + 1;
        letters.push_back({attributeOf(svg, place, "x"), attributeOf(svg, place, "y"),
                           svg.substr(textStart, svg.find('<', textStart) - textStart)});
    }
    ASSERT_EQ(letters.size(), 16u);
    for (std::size_t index = 0; index < letters.size(); ++index) {
        const Label& letter = letters[index];
        EXPECT_EQ(letter.text, std::string(1, static_cast<char>('A' + index)));
        if (index % 4 != 0) {
            EXPECT_GT(letter.x, letters[index - 1].x) << letter.text;
        }
        if (index >= 4) {
            EXPECT_GT(letter.y, letters[index - 4].y) << letter.text;
        }
        // A bold capital is about as wide as it is high, its top three quarters of its
        // size above the baseline; the box is made larger than that on every side.
        const double left = letter.x - letterSize * 0.6;
        const double right = letter.x + letterSize * 0.6;
        const double top = letter.y - letterSize;
        const double bottom = letter.y + letterSize * 0.3;
        for (int column = 1; column <= hexesPerSide; ++column) {
            for (int row = 1; row <= hexesPerSide; ++row) {
                const Point centre = hexCentre({column, row});
                const bool apart = right < centre.x - hexRadius || left > centre.x + hexRadius ||
                                   bottom < centre.y - hexHalfHeight || top > centre.y + hexHalfHeight;
                EXPECT_TRUE(apart) << letter.text << " over hex " << column << "," << row;
            }
        }
    }
}

}  // namespace
}  // namespace korvanth
