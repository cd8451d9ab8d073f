// Reading listings back: what the generator wrote comes back hex for hex, and a listing
// that is not whole or disagrees with itself is refused at the right line.
#include "map/listing_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "generation/system_roller.h"
#include "generation/terrain_roller.h"
#include "layout/number_text.h"
#include "support/listing_lines.h"
#include "support/listing_run.h"

namespace korvanth {
namespace {

using testing::ListingRun;

// The quadrant as the rolls themselves give it, made again from the same generator state
// and independent of the listing text.
struct RolledQuadrant {
    std::vector<std::array<MapHex, hexesPerSector>> sectors;
    std::vector<std::array<std::int64_t, 3>> summaries;  // systems, with a second, with a third planet
    QuadrantTallies tallies;
};

// The value rounded half up, with every digit: from 2^24 on a float is a whole number, and
// printf writes a whole double's digits exactly.
std::string listedDigits(float value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", std::floor(double{value} + 0.5));
    return digits;
}

RolledQuadrant rollQuadrant(const testing::ListingSettings& settings, std::uint32_t generatorState) {
    RolledQuadrant rolled;
    RandomSource random{generatorState};
    RunState run;
    run.settings = settings;
    for (float sector = 1; sector <= settings.sectorCount; sector = sector + 1) {
        std::array<MapHex, hexesPerSector>& hexes = rolled.sectors.emplace_back();
        std::array<std::int64_t, 3>& summary = rolled.summaries.emplace_back();
        for (MapHex& hex : hexes) {
            if (!rollHexForSystem(random)) {
                hex.terrainClass = rollTerrain(random, settings.destination, run.tallies);
                continue;
            }
            const RolledSystem system = rollSystem(random, run);
            hex.kind = HexKind::System;
            hex.planetCount = system.kind == SystemKind::Single   ? 1
                              : system.kind == SystemKind::Binary ? 2
                                                                  : 3;
            for (int planet = 0; planet < hex.planetCount; ++planet) {
                const Planet& source = system.record.planets[static_cast<std::size_t>(planet)];
                hex.planets[static_cast<std::size_t>(planet)] = {{listedDigits(source.planetValue), 0},
                                                                 std::stoll(listedDigits(source.moonCount))};
            }
            summary[0] += 1;
            summary[1] += hex.planetCount >= 2;
            summary[2] += hex.planetCount >= 3;
        }
    }
    rolled.tallies = run.tallies;
    return rolled;
}

struct RoundTripCase {
    const char* name;
    Destination destination;
    float sectorCount;
    float pageLength;
    float lowestValue;
    float highestValue;
    float quadrantNumber;
    std::uint32_t generatorState;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, GivesBackTheRolledHexesAndTheReportedTotals) {
    const RoundTripCase& c = GetParam();
    testing::ListingSettings settings = testing::discSettings(c.sectorCount, c.pageLength);
    settings.destination = c.destination;
    settings.lowestValue = c.lowestValue;
    settings.highestValue = c.highestValue;
    settings.quadrantNumber = c.quadrantNumber;
    ListingRun listingRun;
    const std::string listing = listingRun.produce(settings, c.generatorState);
    const RolledQuadrant rolled = rollQuadrant(settings, c.generatorState);

    const ListingParse parsed = parseListing(listing);
    ASSERT_TRUE(parsed.ok) << "line " << parsed.error.lineNumber << ": " << parsed.error.message;
    const QuadrantMap& map = parsed.map;
    EXPECT_EQ(map.destination, c.destination);
    EXPECT_EQ(map.quadrantNumber.text, (c.quadrantNumber < 0 ? "-" : "") + numberText(c.quadrantNumber));
    ASSERT_EQ(map.sectors.size(), rolled.sectors.size());
    std::int64_t systems = 0;
    std::int64_t withSecond = 0;
    std::int64_t withThird = 0;
    for (std::size_t sector = 0; sector < rolled.sectors.size(); ++sector) {
        EXPECT_EQ(map.sectors[sector].sectorNumber, static_cast<int>(sector + 1));
        for (std::size_t index = 0; index < hexesPerSector; ++index) {
            const MapHex& want = rolled.sectors[sector][index];
            const MapHex& got = map.sectors[sector].hexes[index];
            SCOPED_TRACE("sector " + std::to_string(sector + 1) + " hex " + std::to_string(index + 1));
            ASSERT_EQ(got.kind, want.kind);
            if (want.kind == HexKind::Terrain) {
                ASSERT_EQ(got.terrainClass, want.terrainClass);
                continue;
            }
            ASSERT_EQ(got.planetCount, want.planetCount);
            for (std::size_t planet = 0; planet < 3; ++planet) {
                ASSERT_EQ(got.planets[planet].planetValue.text, want.planets[planet].planetValue.text);
                ASSERT_EQ(got.planets[planet].moonCount, want.planets[planet].moonCount);
            }
        }
        const std::array<std::int64_t, 3>& summary = rolled.summaries[sector];
        EXPECT_EQ(map.sectors[sector].singleSystems.value, static_cast<float>(summary[0]));
        EXPECT_EQ(map.sectors[sector].binarySystems.value, static_cast<float>(summary[1]));
        EXPECT_EQ(map.sectors[sector].tripleSystems.value, static_cast<float>(summary[2]));
        systems += summary[0];
        withSecond += summary[1];
        withThird += summary[2];
    }
    const ReportTotals& totals = map.totals;
    EXPECT_EQ(totals.singleSystems.text, numberText(static_cast<float>(systems)));
    EXPECT_EQ(totals.binarySystems.text, numberText(static_cast<float>(withSecond)));
    EXPECT_EQ(totals.tripleSystems.text, numberText(static_cast<float>(withThird)));
    EXPECT_EQ(totals.satellites.text, numberText(rolled.tallies.totalSatellites));
    EXPECT_EQ(totals.quadrantValue.text, numberText(rolled.tallies.quadrantValue));
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        EXPECT_EQ(totals.terrainCounts[index].text, numberText(rolled.tallies.terrainCount[index])) << index;
    }
}

constexpr auto disc = Destination::DiscFile;
constexpr auto printer = Destination::Printer;

INSTANTIATE_TEST_SUITE_P(
    Listings, RoundTrip,
    ::testing::Values(
        RoundTripCase{"DiscOneSector", disc, 1, 55, 23, 73, 1, 0x58E500},
        RoundTripCase{"DiscNineSectorsPageFeeder", disc, 9, 50, 23, 73, 3, 0x123456},
        RoundTripCase{"PrinterOneSector", printer, 1, 55, 23, 73, 1, 0x58E500},
        RoundTripCase{"PrinterNineSectors", printer, 9, 55, 23, 73, 7, 0xABCDEF},
        // Halves and quarters in every planet column, a fractional quadrant number.
        RoundTripCase{"FractionalValues", disc, 2, 55, 7, 29.5, 2.5, 0x0F0F0F},
        // Values of twelve digits widen the fields past the printer's 80 columns, which the
        // printer then wraps.
        RoundTripCase{"LargeHighestValueDisc", disc, 3, 55, 1000, 1e11, -2, 0x31337},
        RoundTripCase{"LargeHighestValuePrinter", printer, 3, 55, 1000, 1e11, 12345678, 0x31337},
        RoundTripCase{"PrinterPageBeforeEveryHex", printer, 1, 0, 23, 73, 1, 0x424242},
        // Values from 1E19, beyond any 64-bit integer, up to the largest float.
        RoundTripCase{"ValuesBeyondIntegersDisc", disc, 2, 55, 1e19f, 3.4e38f, 1, 0x2468AC},
        RoundTripCase{"ValuesBeyondIntegersPrinter", printer, 2, 55, 1e19f, 3.4e38f, 1, 0x2468AC}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

std::string joinLines(const std::vector<std::string>& lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += end;
    }
    return text;
}

TEST(ListingLineEnds, LineFeedsAloneReadLikeCarriageReturnLineFeeds) {
    ListingRun listingRun;
    const std::string listing = listingRun.produce(testing::discSettings(1));
    const ListingParse withCrLf = parseListing(listing);
    const ListingParse withLf = parseListing(joinLines(testing::splitListing(listing).lines, "\n"));
    ASSERT_TRUE(withCrLf.ok);
    ASSERT_TRUE(withLf.ok) << withLf.error.message;
    for (std::size_t index = 0; index < hexesPerSector; ++index) {
        EXPECT_EQ(withLf.map.sectors[0].hexes[index].kind, withCrLf.map.sectors[0].hexes[index].kind);
        EXPECT_EQ(withLf.map.sectors[0].hexes[index].terrainClass,
                  withCrLf.map.sectors[0].hexes[index].terrainClass);
    }
    EXPECT_EQ(withLf.map.totals.quadrantValue.text, withCrLf.map.totals.quadrantValue.text);
}

// A two-sector disc listing, as lines, with helpers to find a hex's line.
struct ListingFixture {
    std::vector<std::string> lines;

    ListingFixture() {
        ListingRun listingRun;
        lines = testing::splitListing(listingRun.produce(testing::discSettings(2))).lines;
    }

    // Index of the n-th line (from 0) that is a hex line of hex `hex`.
    std::size_t hexLine(int hex, int occurrence = 0) const {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const std::string& line = lines[index];
            const std::size_t start = line.find_first_not_of(' ');
            if (start == std::string::npos || start > 18 || line[start] < '0' || line[start] > '9') continue;
            const std::size_t end = line.find(' ', start);
            if (std::stoi(line.substr(start, end - start)) == hex && occurrence-- == 0) return index;
        }
        return lines.size();
    }

    std::size_t lineStarting(std::string_view text, int occurrence = 0) const {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (lines[index].find(text) != std::string::npos && occurrence-- == 0) return index;
        }
        return lines.size();
    }
};

struct Refusal {
    const char* name;
    // Changes the listing's lines; returns the line number (from 1) the refusal must name.
    int (*change)(std::vector<std::string>& lines, const ListingFixture& fixture);
    const char* message;  // a part of the message
    bool withoutFinalLineEnd = false;
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheLineAndWhatWasExpected) {
    const Refusal& refusal = GetParam();
    const ListingFixture fixture;
    std::vector<std::string> lines = fixture.lines;
    const int lineNumber = refusal.change(lines, fixture);
    std::string text = joinLines(lines, "\r\n");
    if (refusal.withoutFinalLineEnd) text.resize(text.size() - 2);
    if (lineNumber < 0) text = "";  // the empty file
    const ListingParse parsed = parseListing(text);
    ASSERT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error.lineNumber, lineNumber < 0 ? 1 : lineNumber) << parsed.error.message;
    EXPECT_NE(parsed.error.message.find(refusal.message), std::string::npos) << parsed.error.message;
}

int lineOf(std::size_t index) { return static_cast<int>(index) + 1; }

// A system line of the given fields, each right-aligned in nine places unless it is wider.
std::string systemLine(std::initializer_list<std::string_view> fields) {
    std::string line(9, ' ');
    for (std::string_view field : fields) {
        if (field.size() < 9) line.append(9 - field.size(), ' ');
        line += field;
    }
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Listings, Refusals,
    ::testing::Values(Refusal{"EmptyFile",
                              [](std::vector<std::string>&, const ListingFixture&) { return -1; },
                              "the file is empty"},
                      Refusal{"TextFile",
                              [](std::vector<std::string>& lines, const ListingFixture&) {
                                  lines = {"Shopping list", "", "milk"};
                                  return 1;
                              },
                              "a listing written by korvanth begins with three empty lines"},
                      Refusal{"CutInTheMiddleOfALine",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t cut = fixture.hexLine(601);
                                  lines.resize(cut + 1);
                                  lines.back().resize(25);
                                  return lineOf(cut);
                              },
                              "the listing ends in the middle of this line", true},
                      Refusal{"CutAtALineEnd",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  lines.resize(fixture.hexLine(600) + 1);
                                  return lineOf(fixture.hexLine(600) + 1);
                              },
                              "the listing ends here; expected the line of hex 601 of sector 1"},
                      Refusal{"DuplicatedHex",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  lines[fixture.hexLine(57)] = lines[fixture.hexLine(56)];
                                  return lineOf(fixture.hexLine(57));
                              },
                              "hex 56 appears a second time; expected hex 57"},
                      Refusal{"MissingHex",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  lines.erase(lines.begin() + static_cast<long>(fixture.hexLine(300, 1)));
                                  return lineOf(fixture.hexLine(300, 1));
                              },
                              "hex 300 is missing; found hex 301"},
                      Refusal{"LastHexMissing",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  lines.erase(lines.begin() + static_cast<long>(fixture.hexLine(1024)));
                                  return lineOf(fixture.hexLine(1024));
                              },
                              "end after hex 1023; expected the line of hex 1024"},
                      Refusal{"SummaryDisagrees",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t summary = fixture.lineStarting("Single Systems", 1);
                                  lines[summary] = "              Single Systems    999 ";
                                  return lineOf(summary);
                              },
                              "the summary of sector 2 gives 999 systems, but the hex lines hold"},
                      Refusal{"ReportTerrainCountDisagrees",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.lineStarting("   Black Hole   ");
                                  lines[row] = "                 Black Hole                      =    4242 ";
                                  return lineOf(row);
                              },
                              "the report gives 4242 hexes of Black Hole"},
                      Refusal{"UnknownTerrainName",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.lineStarting("Nebulae");
                                  lines[row].replace(lines[row].find("Nebulae"), 7, "Nebular");
                                  return lineOf(row);
                              },
                              "one of the sixteen terrain names"},
                      // Terrain lines off their columns by one place, which the reading
                      // by columns leaves to the general reading and its words.
                      Refusal{"HexNumberWithALeadingZero",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(5);
                                  lines[row] = "                  05         Nebulae";
                                  return lineOf(row);
                              },
                              "expected the line of hex 5 of sector 1"},
                      Refusal{"GapOneBlankShort",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(5);
                                  lines[row] = "                  5        Nebulae";
                                  return lineOf(row);
                              },
                              "expected the line of hex 5 of sector 1"},
                      Refusal{"GapOneBlankLong",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(1000);
                                  lines[row] = "                  1000          Nebulae";
                                  return lineOf(row);
                              },
                              "one of the sixteen terrain names"},
                      Refusal{"NameWithABlankAfterIt",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(99);
                                  lines[row] = "                  99         Nebulae ";
                                  return lineOf(row);
                              },
                              "one of the sixteen terrain names"},
                      Refusal{"NextHexNumberOfTheSameWidth",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(100);
                                  lines[row] = "                  101         Nebulae";
                                  return lineOf(row);
                              },
                              "hex 100 is missing; found hex 101"},
                      Refusal{"NoNameAfterTheGap",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(7);
                                  lines[row] = "                  7        ";
                                  return lineOf(row);
                              },
                              "expected the line of hex 7 of sector 1"},
                      Refusal{"PrinterNameInADiscListing",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(5);
                                  lines[row] = "                  5         Nebulae-Rad-Heat-Dust-Asteroids";
                                  return lineOf(row);
                              },
                              "one of the sixteen terrain names"},
                      Refusal{"SecondPlanetWithoutMoons",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(9);
                                  lines[row] = systemLine({"9", "40", "2", "30", "0", "0", "0"});
                                  return lineOf(row);
                              },
                              "one to three planets with one to four moons"},
                      Refusal{"ValueNoFloatRoundsTo",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  // 10^19 lies between two floats: the field rule never writes it.
                                  const std::size_t row = fixture.hexLine(9);
                                  lines[row] =
                                      systemLine({"9", "%10000000000000000000", "3", "0", "0", "0", "0"});
                                  return lineOf(row);
                              },
                              "seven nine-place numbers"},
                      Refusal{"QuadrantNumberBeyondIntegers",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  // More digits than an int holds: read past them, they must
                                  // not overflow on the way to the refusal.
                                  const std::size_t title = fixture.lineStarting("Quadrant   1 ");
                                  lines[title].replace(lines[title].find("Quadrant   1 "), 13,
                                                       "Quadrant   99999999999 ");
                                  return lineOf(title);
                              },
                              "expected the title line \"Quadrant  n      Sector  n ...\" of the page "
                              "header of sector 1, found \"              Quadrant   99999999999      "
                              "Sector   1        ...\""},
                      Refusal{"HexNumberBeyondIntegers",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t row = fixture.hexLine(5);
                                  lines[row] = "                  -99999999999         Nebulae";
                                  return lineOf(row);
                              },
                              "expected the line of hex 5 of sector 1"},
                      Refusal{"PageNumberSkipped",
                              [](std::vector<std::string>& lines, const ListingFixture& fixture) {
                                  const std::size_t title = fixture.lineStarting("Page    3 ");
                                  lines[title].replace(lines[title].find("Page    3 "), 10, "Page    4 ");
                                  return lineOf(title);
                              },
                              "expected page 3"},
                      Refusal{"TextAfterTheReport",
                              [](std::vector<std::string>& lines, const ListingFixture&) {
                                  lines.push_back("");
                                  lines.push_back("P.S.");
                                  return static_cast<int>(lines.size());
                              },
                              "the end of the listing after the quadrant report"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvanth
