// The CSV and JSON rows whatever the length of their texts: a quadrant number or a planet
// value longer than the room the rows are put together in comes out whole, and the rows
// around it as they would be without it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "map/data_export.h"
#include "map/listing_parser.h"
#include "support/listing_run.h"

namespace korvanth {
namespace {

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Every system's first value and the quadrant number are set to the texts given.
QuadrantMap withTexts(QuadrantMap map, const std::string& quadrant, const std::string& value) {
    map.quadrantNumber.text = quadrant;
    for (MapSector& sector : map.sectors) {
        for (MapHex& hex : sector.hexes) {
            if (hex.kind == HexKind::System) hex.planets[0].planetValue.text = value;
        }
    }
    return map;
}

TEST(DataExport, LongTextsComeOutWholeAmongTheirRows) {
    testing::ListingRun run;
    const ListingParse parse = parseListing(run.produce(testing::discSettings(2), 0x1A2B3C));
    ASSERT_TRUE(parse.ok) << parse.error.message;
    // Markers that no export writes otherwise stand for the texts in the short exports.
    const QuadrantMap marked = withTexts(parse.map, "Q#", "V#");
    // Lengths around the copies of fixed-size blocks and past a whole batch of rows.
    for (const std::size_t quadrantLength : {1, 63, 64, 65, 300, 5000}) {
        for (const std::size_t valueLength : {1, 64, 65, 3000}) {
            const std::string quadrant(quadrantLength, '7');
            const std::string value(valueLength, '9');
            const QuadrantMap map = withTexts(parse.map, quadrant, value);
            for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
                std::string shortCsv;
                std::string longCsv;
                appendQuadrantCsv(shortCsv, marked, numbering);
                appendQuadrantCsv(longCsv, map, numbering);
                ASSERT_EQ(longCsv, replacedAll(replacedAll(shortCsv, "Q#", quadrant), "V#", value))
                    << quadrantLength << " and " << valueLength;
                std::string shortJson;
                std::string longJson;
                appendQuadrantJson(shortJson, marked, numbering);
                appendQuadrantJson(longJson, map, numbering);
                ASSERT_EQ(longJson, replacedAll(shortJson, "V#", value))
                    << quadrantLength << " and " << valueLength;
            }
        }
    }
}

}  // namespace
}  // namespace korvanth
