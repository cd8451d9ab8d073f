// A listing whose summaries or report disagree with its own hex lines is refused, at the
// line that disagrees, in words that say what it gives and what the hex lines hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/listing_parser.h"
#include "support/listing_lines.h"
#include "support/listing_run.h"

namespace korvanth {
namespace {

struct TotalEdit {
    const char* name;
    std::string label;     // the text the edited line holds, before its number
    int occurrence;        // which line with that text, from 0
    std::string message;   // the refusal, with {given} and {held} standing for the numbers
    bool terrain = false;  // a terrain count: looked for from the report's title on, as hex
                           // lines name terrains too
};

void PrintTo(const TotalEdit& edit, std::ostream* out) { *out << edit.name; }

// Where the number at the end of a labelled line stands: "are   208 " gives 208's place.
struct NumberPlace {
    std::size_t start;
    std::size_t size;
};
NumberPlace numberAtEnd(const std::string& line) {
    const std::size_t end = line.find_last_not_of(' ') + 1;
    const std::size_t start = line.find_last_of(' ', end - 1) + 1;
    return {start, end - start};
}

std::string filledIn(std::string message, const std::string& given, const std::string& held) {
    for (const auto& [slot, text] :
         {std::pair<std::string, std::string>{"{given}", given}, {"{held}", held}}) {
        message.replace(message.find(slot), slot.size(), text);
    }
    return message;
}

// The lines as korvanth writes them, each ended by CR LF.
std::string listingText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class ReportTotals : public ::testing::TestWithParam<TotalEdit> {};

// Each total is raised by one, in its own field's place; the listing as written agrees
// with its hex lines, so its number is what they hold.
TEST_P(ReportTotals, ATotalThatDisagreesIsRefusedAtItsLine) {
    const TotalEdit& edit = GetParam();
    testing::ListingRun listingRun;
    std::vector<std::string> lines =
        testing::splitListing(listingRun.produce(testing::discSettings(2))).lines;
    ASSERT_TRUE(parseListing(listingText(lines)).ok) << "the listing as written is read";

    std::size_t index = 0;
    if (edit.terrain) {
        while (index < lines.size() && lines[index].find("REPORT FOR QUADRANT") == std::string::npos) ++index;
    }
    for (int seen = -1; index < lines.size(); ++index) {
        if (lines[index].find(edit.label) != std::string::npos && ++seen == edit.occurrence) break;
    }
    ASSERT_LT(index, lines.size()) << "no line " << edit.label;
    std::string& line = lines[index];
    const NumberPlace place = numberAtEnd(line);
    const std::string held = line.substr(place.start, place.size);
    const std::string given = std::to_string(std::stoll(held) + 1);
    line.replace(place.start, place.size, given);

    const ListingParse parsed = parseListing(listingText(lines));
    ASSERT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error.lineNumber, static_cast<int>(index) + 1);
    EXPECT_EQ(parsed.error.message, filledIn(edit.message, given, held));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ReportTotals,
    ::testing::Values(
        TotalEdit{"SectorOneSystems", "Single Systems   ", 0,
                  "the summary of sector 1 gives {given} systems, but the hex lines hold {held}"},
        TotalEdit{"SectorTwoBinary", "  Binary Systems   ", 1,
                  "the summary of sector 2 gives {given} systems with a second planet, but the hex lines "
                  "hold {held}"},
        TotalEdit{"SectorOneTriple", "  Triple Systems   ", 0,
                  "the summary of sector 1 gives {given} systems with a third planet, but the hex lines hold "
                  "{held}"},
        TotalEdit{"ReportSystems", "Total Single Systems are", 0,
                  "the report gives {given} systems, but the hex lines hold {held}"},
        TotalEdit{"ReportBinary", "Total Binary Systems are", 0,
                  "the report gives {given} systems with a second planet, but the hex lines hold {held}"},
        TotalEdit{"ReportTriple", "Total Trinary Systems are", 0,
                  "the report gives {given} systems with a third planet, but the hex lines hold {held}"},
        TotalEdit{"ReportSatellites", "Total Satellites in Quadrant are", 0,
                  "the report gives {given} moons, but the hex lines hold {held}"},
        TotalEdit{"ReportQuadrantNumber", "REPORT FOR QUADRANT", 0,
                  "expected the report for quadrant {held}, found \"                   REPORT FOR QUADRANT  "
                  "{given} \""},
        TotalEdit{"ReportEmptySpace", "   Empty Space   ", 0,
                  "the report gives {given} hexes of Empty Space, but the hex lines hold {held}", true},
        TotalEdit{"ReportWormhole", "   Wormhole   ", 0,
                  "the report gives {given} hexes of Wormhole, but the hex lines hold {held}", true},
        TotalEdit{
            "ReportLastTerrain", "   Nebulae-Rad-Heat-Dust-Asteroid  ", 0,
            "the report gives {given} hexes of Nebulae-Rad-Heat-Dust-Asteroid, but the hex lines hold {held}",
            true}),
    [](const ::testing::TestParamInfo<TotalEdit>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvanth
