/*
 * Produces whole listings through ListingRun and reads the text back, so that counts and layout
 * are checked against the printed lines themselves. readSectors walks the split lines with one
 * index, tells system lines from terrain lines, and returns for each sector both the tallies it
 * counted and those the listing printed. A listing is taken as its sectors followed by a report of
 * fixed length, so the tests pass the number of lines before the report as the end of the walk.
 * Tests of single columns or lines index the split lines directly.
 */
#include "control/quadrant_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/listing_lines.h"
#include "support/listing_run.h"
#include "support/terrain_names.h"

namespace korvanth {
namespace {

using testing::discSettings;
using testing::ListingRun;
using testing::splitListing;

// Lines of the report that closes a listing. Tests add it to the sectors' lines for the expected
// total, and count back by it from the end to reach the report's rows.
constexpr int reportLines = 28;
const std::string titleStart = std::string(14, ' ') + "Quadrant  ";
const std::string columnHeader =
    std::string(9, ' ') + "Hex Number Planet #1 Moons #1 Planet #2 Moons #2  Planet #3 Moons #3";

bool isTitle(const std::string& line) { return line.rfind(titleStart, 0) == 0; }

// A system line is nine blanks and seven right-aligned nine-place fields.
bool isSystemLine(const std::string& line) {
    // 9 blanks and 7 fields of 9 places make 72. A blank field, a sign, a decimal point or an
    // exponent makes the line fail, so the fields can go to std::stol unchecked.
    if (line.size() != 72 || line.compare(0, 9, std::string(9, ' ')) != 0) return false;
    for (int field = 0; field < 7; ++field) {
        std::string text = line.substr(9 + 9 * field, 9);
        std::size_t digits = text.find_first_not_of(' ');
        if (digits == std::string::npos) return false;
        if (text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    }
    return true;
}

// Call this only on a line that isSystemLine accepts. The fields follow the column header: 0 is
// the hex, 1, 3 and 5 the planets, 2, 4 and 6 their moons.
std::vector<long> systemFields(const std::string& line) {
    std::vector<long> fields;
    for (int field = 0; field < 7; ++field) fields.push_back(std::stol(line.substr(9 + 9 * field, 9)));
    return fields;
}

// A terrain line: 17 blanks, the hex as a number item, eight blanks, the name.
struct TerrainLine {
    bool valid = false;
    int hex = 0;
    std::string name;
    // Counted from 1, unlike the string offsets used to find it.
    std::size_t nameColumn = 0;
};

TerrainLine parseTerrainLine(const std::string& line) {
    TerrainLine parsed;
    // The 18th blank is the sign place of a positive number. A system line has the last digit of
    // its hex at that offset, so it is refused here.
    if (line.size() < 30 || line.compare(0, 18, std::string(18, ' ')) != 0) return parsed;
    std::size_t end = line.find(' ', 18);
    if (end == std::string::npos || end == 18) return parsed;
    std::string digits = line.substr(18, end - 18);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return parsed;
    // Nine blanks are the number item's own trailing blank and the eight after it. For hex 7, end
    // is 19 and the name starts in column 29. Blanks beyond the nine stay part of the name.
    if (line.compare(end, 9, std::string(9, ' ')) != 0) return parsed;
    parsed.valid = true;
    parsed.hex = std::stoi(digits);
    parsed.nameColumn = end + 9 + 1;
    parsed.name = line.substr(end + 9);
    return parsed;
}

struct Page {
    std::string title;
    std::vector<int> hexes;
};

struct SectorSummary {
    std::vector<Page> pages;
    long systems = 0, binaries = 0, triples = 0, moons = 0;
    // The printed tallies start at -1, which no count can equal, while the counted ones above
    // start at 0.
    long summarySingle = -1, summaryBinary = -1, summaryTriple = -1;
    std::map<std::string, long> terrain;
};

// The label is checked as a prefix and the rest goes to std::stol, which skips leading blanks and
// throws when there is no number.
long summaryNumber(const std::string& line, const std::string& label) {
    std::string start = std::string(14, ' ') + label;
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    return std::stol(line.substr(start.size()));
}

// Reads the listing part back into sectors and pages, checking its structure.
std::vector<SectorSummary> readSectors(const std::vector<std::string>& lines, std::size_t listingEnd,
                                       const std::string& firstLabel) {
    std::vector<SectorSummary> sectors;
    std::size_t at = 0;
    // One round reads one sector. With 55 hexes to a page it takes 3 blank lines, 19 page heads of
    // 4 lines, 1024 hex lines, 18 gaps of 7 lines, 1 blank line, 3 summaries and 23 blank lines:
    // 1256 in all. lines.at throws if the listing ends early.
    while (at < listingEnd) {
        SectorSummary sector;
        for (int blank = 0; blank < 3; ++blank) EXPECT_EQ(lines.at(at++), "");
        while (true) {
            Page page;
            page.title = lines.at(at++);
            EXPECT_TRUE(isTitle(page.title)) << page.title;
            EXPECT_EQ(lines.at(at++), "");
            EXPECT_EQ(lines.at(at++), columnHeader);
            EXPECT_EQ(lines.at(at++), "");
            while (at < listingEnd && !lines[at].empty()) {
                const std::string& line = lines[at++];
                // The system form is tried first, and whatever fails it has to be a terrain line.
                if (isSystemLine(line)) {
                    std::vector<long> fields = systemFields(line);
                    page.hexes.push_back(static_cast<int>(fields[0]));
                    ++sector.systems;
                    // The two checks are independent, so a line with both a second and a third
                    // planet counts as binary and as triple, as well as in systems.
                    if (fields[3] != 0) ++sector.binaries;
                    if (fields[5] != 0) ++sector.triples;
                    sector.moons += fields[2] + fields[4] + fields[6];
                } else {
                    TerrainLine terrain = parseTerrainLine(line);
                    EXPECT_TRUE(terrain.valid) << line;
                    page.hexes.push_back(terrain.hex);
                    ++sector.terrain[terrain.name];
                }
            }
            sector.pages.push_back(page);
            // Hex 1024 is the last of a sector, so the summaries follow it instead of the gap
            // before another page. A page without hexes ends the sector too.
            if (page.hexes.empty() || page.hexes.back() == 1024) break;
            for (int blank = 0; blank < 7; ++blank) EXPECT_EQ(lines.at(at++), "");
        }
        EXPECT_EQ(lines.at(at++), "");
        sector.summarySingle = summaryNumber(lines.at(at++), firstLabel);
        sector.summaryBinary = summaryNumber(lines.at(at++), "Binary Systems   ");
        sector.summaryTriple = summaryNumber(lines.at(at++), "Triple Systems   ");
        for (int blank = 0; blank < 23; ++blank) EXPECT_EQ(lines.at(at++), "");
        sectors.push_back(sector);
    }
    EXPECT_EQ(at, listingEnd);
    return sectors;
}

int pageNumberOf(const std::string& title, const std::string& pageLabel) {
    std::size_t at = title.find(pageLabel);
    EXPECT_NE(at, std::string::npos) << title;
    return std::stoi(title.substr(at + pageLabel.size()));
}

// The first page holds one hex fewer than pageLength and the last holds the rest: 54 + 17 * 55 +
// 35 = 1024 for 55, and 49 + 19 * 50 + 25 = 1024 for 50.
struct PagingCase {
    float pageLength;
    std::size_t linesPerSector;
    std::size_t pages;
    std::size_t firstPageHexes;
    std::size_t lastPageHexes;
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, OneSectorHasItsLinesAndPages) {
    const PagingCase& c = GetParam();
    ListingRun listing;
    std::string text = listing.produce(discSettings(1, c.pageLength));
    EXPECT_EQ(text.find('\f'), std::string::npos);
    testing::ListingLines split = splitListing(text);
    ASSERT_TRUE(split.complete);
    // Asserted before the walk, since readSectors relies on the sector part having exactly this
    // many lines.
    ASSERT_EQ(split.lines.size(), c.linesPerSector + reportLines);

    std::vector<SectorSummary> sectors = readSectors(split.lines, c.linesPerSector, "Single Systems   ");
    ASSERT_EQ(sectors.size(), 1u);
    const std::vector<Page>& pages = sectors[0].pages;
    ASSERT_EQ(pages.size(), c.pages);
    EXPECT_EQ(pages.front().hexes.size(), c.firstPageHexes);
    EXPECT_EQ(pages.back().hexes.size(), c.lastPageHexes);
    // Hexes of all pages in printed order, to show that none is lost, repeated or moved at a page
    // break.
    std::vector<int> hexes;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        EXPECT_EQ(pageNumberOf(pages[page].title, "          Page   "), static_cast<int>(page + 1));
        if (page > 0 && page + 1 < pages.size()) {
            EXPECT_EQ(pages[page].hexes.size(), static_cast<std::size_t>(c.pageLength));
        }
        hexes.insert(hexes.end(), pages[page].hexes.begin(), pages[page].hexes.end());
    }
    ASSERT_EQ(hexes.size(), 1024u);
    for (int hex = 1; hex <= 1024; ++hex) EXPECT_EQ(hexes[hex - 1], hex);
}

INSTANTIATE_TEST_SUITE_P(PageLengths, Paging,
                         ::testing::Values(PagingCase{55, 1256, 19, 54, 35},
                                           PagingCase{50, 1278, 21, 49, 25}));

TEST(SectorListing, PagesRunOnAcrossSectorsAndHexesRestart) {
    ListingRun listing;
    testing::ListingLines split = splitListing(listing.produce(discSettings(3)));
    ASSERT_EQ(split.lines.size(), 3 * 1256u + reportLines);
    std::vector<SectorSummary> sectors = readSectors(split.lines, 3 * 1256, "Single Systems   ");
    ASSERT_EQ(sectors.size(), 3u);
    // Two sectors of 19 pages come before it, so the third starts on page 2 * 19 + 1 = 39.
    EXPECT_EQ(pageNumberOf(sectors[2].pages.front().title, "          Page   "), 39);
    EXPECT_EQ(sectors[2].pages.front().hexes.front(), 1);
    EXPECT_NE(sectors[2].pages.front().title.find("     Sector   3 "), std::string::npos);
}

TEST(SectorListing, FractionalSectorCountRunsTheWholeSectorsBelowIt) {
    ListingRun listing;
    // A count of 2.5 gives two sectors, and no part of a third: 2 * 1256 + 28 = 2540 lines.
    testing::ListingLines split = splitListing(listing.produce(discSettings(2.5f)));
    EXPECT_EQ(split.lines.size(), 2 * 1256u + reportLines);
}

// The counts that the summaries and the report print agree with the lines written.
TEST(SectorListing, SummariesAndReportAgreeWithTheLines) {
    for (Destination destination : {Destination::DiscFile, Destination::Printer}) {
        SCOPED_TRACE(destination == Destination::DiscFile ? "disc" : "printer");
        ListingRun listing;
        testing::ListingSettings settings = discSettings(4);
        settings.destination = destination;
        testing::ListingLines split = splitListing(listing.produce(settings, 0x123400));
        ASSERT_EQ(split.lines.size(), 4 * 1256u + reportLines);
        const bool printer = destination == Destination::Printer;
        // The printer puts one more blank after this label. The disc's label is a prefix of the
        // printer's and would match there too, so the longer one is passed to have that blank
        // checked.
        std::vector<SectorSummary> sectors =
            readSectors(split.lines, 4 * 1256, printer ? "Single Systems    " : "Single Systems   ");
        long systems = 0, binaries = 0, triples = 0, moons = 0;
        std::map<std::string, long> terrain;
        for (const SectorSummary& sector : sectors) {
            // The "Single Systems" figure covers every system line, those with two or three
            // planets included.
            EXPECT_EQ(sector.summarySingle, sector.systems);
            EXPECT_EQ(sector.summaryBinary, sector.binaries);
            EXPECT_EQ(sector.summaryTriple, sector.triples);
            systems += sector.systems;
            binaries += sector.binaries;
            triples += sector.triples;
            moons += sector.moons;
            for (const auto& [name, count] : sector.terrain) terrain[name] += count;
        }
        // Without these lower limits the comparisons would also hold for a listing with no systems
        // at all.
        EXPECT_GT(systems, 300);
        EXPECT_GT(binaries, 0);
        const std::vector<std::string> report(split.lines.end() - reportLines, split.lines.end());
        // Takes the last word of a report row as a number. For "   12 " end is 4 and start is 2,
        // so two characters from offset 3 are read.
        auto reportNumber = [&](std::size_t row) {
            std::size_t end = report[row].find_last_not_of(' ');
            std::size_t start = report[row].find_last_of(' ', end);
            return std::stol(report[row].substr(start + 1, end - start));
        };
        EXPECT_EQ(reportNumber(4), systems);
        EXPECT_EQ(reportNumber(5), binaries);
        EXPECT_EQ(reportNumber(6), triples);
        EXPECT_EQ(reportNumber(7), moons);
        const auto& names = testing::expectedTerrainNames(destination);
        long terrainHexes = 0;
        for (std::size_t row = 0; row < names.size(); ++row) {
            // The terrain rows follow the order of names, from row 12 on. A name that no line
            // carried is added to the map as 0, so its row must show 0.
            EXPECT_EQ(reportNumber(12 + row), terrain[names[row]]) << names[row];
            terrainHexes += terrain[names[row]];
        }
        // Every hex is either a system or a terrain. A terrain name missing from names would leave
        // this sum below 4096.
        EXPECT_EQ(terrainHexes + systems, 4 * 1024);
        if (printer) {
            EXPECT_EQ(terrain["Ion Storms & Heat Zone"], 0);
        }
    }
}

TEST(SectorListing, TitleAndHeaderColumns) {
    struct Case {
        Destination destination;
        // Columns are counted from 1, hence the - 1 where they index the title; the plain offsets
        // 25 and 41 below count from 0.
        std::size_t pageColumn;
        std::size_t pageDigitColumn;
    };
    for (const Case& c : {Case{Destination::DiscFile, 54, 62}, Case{Destination::Printer, 52, 60}}) {
        ListingRun listing;
        testing::ListingSettings settings = discSettings(1);
        settings.destination = c.destination;
        testing::ListingLines split = splitListing(listing.produce(settings));
        // The title follows the sector's three blank lines; one blank line later comes the column
        // header at 5.
        const std::string& title = split.lines.at(3);
        EXPECT_EQ(title.substr(14, 8), "Quadrant");
        EXPECT_EQ(title[25], '1');
        EXPECT_EQ(title.substr(32, 6), "Sector");
        EXPECT_EQ(title[41], '1');
        EXPECT_EQ(title.substr(c.pageColumn - 1, 4), "Page");
        EXPECT_EQ(title[c.pageDigitColumn - 1], '1');
        EXPECT_EQ(title.size(), c.pageDigitColumn + 1) << "the number item's blank ends the line";
        const std::string& header = split.lines.at(5);
        const std::vector<std::pair<std::size_t, std::string>> labels{
            {10, "Hex Number"}, {20, " Planet #1"},  {30, " Moons #1"}, {39, " Planet #2"},
            {49, " Moons #2"},  {58, "  Planet #3"}, {69, " Moons #3"}};
        for (const auto& [column, label] : labels) EXPECT_EQ(header.substr(column - 1, label.size()), label);
        // The last label starts in column 69 and is nine characters long, so the header ends in
        // column 77 with no trailing blank.
        EXPECT_EQ(header.size(), 77u);
    }
}

TEST(SectorListing, TerrainNamesStartAfterTheHexNumberItem) {
    ListingRun listing;
    testing::ListingLines split = splitListing(listing.produce(discSettings(1)));
    // Filled from the terrain lines found. Its size of 4 at the end shows that hexes of one to
    // four digits were all met, so no width went unchecked.
    std::map<std::size_t, std::size_t> nameColumnByDigits;
    for (const std::string& line : split.lines) {
        TerrainLine terrain = parseTerrainLine(line);
        if (!terrain.valid) continue;
        std::size_t digits = std::to_string(terrain.hex).size();
        EXPECT_EQ(terrain.nameColumn, 28 + digits) << line;
        nameColumnByDigits[digits] = terrain.nameColumn;
        // Only this name may begin with blanks, and its six are part of the name, not of the gap
        // before it.
        if (terrain.name.rfind(" ", 0) == 0) {
            EXPECT_EQ(terrain.name, "      Empty Space");
        }
    }
    EXPECT_EQ(nameColumnByDigits.size(), 4u);
}

TEST(SectorListing, NumbersInHeadersFollowTheNumberRules) {
    struct Case {
        float quadrant;
        std::string expected;
    };
    // A minus sign takes the place of the blank before a positive number, so -2.5 starts one
    // column before 7. 12345678 has more than seven digits and is shown rounded, with an exponent.
    for (const Case& c : {Case{-2.5f, "Quadrant  -2.5      Sector   1 "},
                          Case{12345678, "Quadrant   1.234568E+07      Sector   1 "},
                          Case{7, "Quadrant   7      Sector   1 "}}) {
        ListingRun listing;
        testing::ListingSettings settings = discSettings(1);
        settings.quadrantNumber = c.quadrant;
        testing::ListingLines split = splitListing(listing.produce(settings));
        EXPECT_EQ(split.lines.at(3).substr(14, c.expected.size()), c.expected);
    }
}

TEST(SectorListing, LargeHighestValueShowsWholeNumbersInTheFields) {
    ListingRun listing;
    testing::ListingSettings settings = discSettings(1);
    settings.highestValue = 5000000;
    testing::ListingLines split = splitListing(listing.produce(settings));
    // isSystemLine accepts digits only, so a value printed with an exponent would not be counted
    // here. A largest value above 1000000 therefore shows that seven-digit numbers are written out
    // in full.
    long largest = 0;
    for (const std::string& line : split.lines) {
        if (isSystemLine(line)) largest = std::max(largest, systemFields(line)[1]);
    }
    EXPECT_GT(largest, 1000000);
    EXPECT_LE(largest, 5000000);
    // Row 8 of the report, counted back from the end. The total there is a number item, not a
    // nine-place field, and so does take an exponent.
    const std::string& valueLine = split.lines.at(split.lines.size() - reportLines + 8);
    EXPECT_NE(valueLine.find("Approximate Value of Quadrent is    "), std::string::npos);
    EXPECT_NE(valueLine.find("E+08 "), std::string::npos) << valueLine;
}

TEST(SectorListing, PrinterShowsItsStandbyLineBeforeEverySector) {
    ListingRun listing;
    testing::ListingSettings settings = discSettings(2);
    settings.destination = Destination::Printer;
    // Only the screen matters here, so the listing returned is dropped.
    listing.produce(settings);
    const std::string standby =
        "\r\n\r\n\r\n               Standby, Generating and Printing Quadrant/Sector\r\n";
    // Two sectors give the same text twice with nothing between, so no other screen output may
    // slip in.
    EXPECT_EQ(listing.screen(), standby + standby);
}

TEST(SectorListing, DiscRunWritesNothingOnTheScreen) {
    ListingRun listing;
    listing.produce(discSettings(1));
    EXPECT_EQ(listing.screen(), "");
}

}  // namespace
}  // namespace korvanth
