// The CSV and JSON exports against the listing they come from: a hex's row as its line
// gives it, the counts and labels as the report gives them, RFC 4180's quoting, and the
// rows whatever the length of their texts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/terrain_table.h"
#include "layout/number_text.h"
#include "map/data_export.h"
#include "map/listing_parser.h"
#include "support/listing_lines.h"
#include "support/listing_run.h"
#include "support/process_launcher.h"
#include "support/temp_folder.h"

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

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

std::vector<std::string> csvLines(const std::string& csv) {
    std::vector<std::string> result;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        result.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    return result;
}

bool isWhole(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// The row a hex line of the listing should give, its place as the numbering puts it.
std::string expectedRow(int sector, const std::vector<std::string>& line, HexNumbering numbering) {
    const int hex = std::stoi(line[0]);
    const int along = (hex - 1) % 32 + 1;
    const int across = (hex - 1) / 32 + 1;
    const int column = numbering == HexNumbering::Rows ? along : across;
    const int row = numbering == HexNumbering::Rows ? across : along;
    char place[64];
    std::snprintf(place, sizeof place, "1,%d,%d,%02d%02d,%c,%d,%d,", sector, hex, column, row,
                  'A' + (row - 1) / 8 * 4 + (column - 1) / 8, column, row);
    std::string expected = place;
    if (line.size() == 7 && isWhole(line[1])) {
        int planets = 0;
        std::string cells;
        for (std::size_t planet = 0; planet < 3; ++planet) {
            const bool present = line[2 + 2 * planet] != "0";
            planets += present;
            cells += present ? "," + line[1 + 2 * planet] + "," + line[2 + 2 * planet] : ",,";
        }
        return expected + "system," + std::to_string(planets) + cells + ",";
    }
    std::string terrain = line[1];
    for (std::size_t index = 2; index < line.size(); ++index) terrain += " " + line[index];
    return expected + "terrain,0,,,,,,," + terrain;
}

// A hex of three planets, one of one and a terrain hex, each row against its own line of the
// listing, under both numberings.
TEST(DataExport, AHexRowIsWhatItsListingLineSays) {
    testing::ListingRun run;
    const std::string listing = run.produce(testing::discSettings(9), 0x1A2B3C);
    const ListingParse parse = parseListing(listing);
    ASSERT_TRUE(parse.ok) << parse.error.message;
    struct Found {
        const char* what;
        int sector = 0;
        std::vector<std::string> line;
    };
    Found found[] = {{"three planets", 0, {}}, {"one planet", 0, {}}, {"Heat Zone", 0, {}}};
    int sector = 0;
    for (const std::string& text : testing::splitListing(listing).lines) {
        const std::vector<std::string> line = words(text);
        if (line.size() > 3 && line[2] == "Sector") sector = std::stoi(line[3]);
        if (line.empty() || !isWhole(line[0]) || text.find("Page") != std::string::npos) continue;
        const bool system = line.size() == 7 && isWhole(line[1]);
        Found* match = nullptr;
        if (system && line[6] != "0") match = &found[0];
        if (system && line[4] == "0") match = &found[1];
        if (line == std::vector<std::string>{line[0], "Heat", "Zone"}) match = &found[2];
        if (match != nullptr && match->line.empty()) *match = {match->what, sector, line};
    }
    for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
        std::string csv;
        appendQuadrantCsv(csv, parse.map, numbering);
        const std::vector<std::string> rows = csvLines(csv);
        for (const Found& hex : found) {
            ASSERT_FALSE(hex.line.empty()) << "the listing has no hex of " << hex.what;
            const std::size_t row =
                static_cast<std::size_t>(hex.sector - 1) * hexesPerSector + std::stoul(hex.line[0]);
            ASSERT_LT(row, rows.size());
            EXPECT_EQ(rows[row], expectedRow(hex.sector, hex.line, numbering)) << hex.what;
        }
    }
}

// A text field is quoted where it holds a comma, a quote or a line break, and stands as
// it is otherwise; Python's csv module reads each back as it was.
TEST(DataExport, CsvQuotesTheFieldsThatNeedItAsRfc4180Says) {
    const std::string python = testing::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    testing::ListingRun run;
    const ListingParse parse = parseListing(run.produce(testing::discSettings(1), 0x1A2B3C));
    ASSERT_TRUE(parse.ok) << parse.error.message;
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"-2.5", "-2.5"},
        {"", ""},
        {" blanks around ", " blanks around "},
        {"semi;colon & tab\t", "semi;colon & tab\t"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
    };
    testing::TempFolder folder;
    for (const auto& item : cases) {
        const QuadrantMap map = withTexts(parse.map, item.text, item.text);
        std::string csv;
        appendQuadrantCsv(csv, map, HexNumbering::Rows);
        const std::string field = item.field;
        EXPECT_NE(csv.find("\r\n" + field + ",1,1,0101,A,1,1,"), std::string::npos) << item.text;
        EXPECT_NE(csv.find(",system,1," + field + ","), std::string::npos) << item.text;
        const std::string file = folder.file("quadrant.csv");
        testing::writeWholeFile(file, csv);
        const std::string check =
            "import csv,sys\n"
            "rows=list(csv.DictReader(open(sys.argv[1],newline='')))\n"
            "assert len(rows)==1024,len(rows)\n"
            "assert all(r['quadrant']==sys.argv[2] for r in rows)\n"
            "assert all(r['planet1Value']==sys.argv[2] for r in rows if r['kind']=='system')\n"
            "print('ok')\n";
        const testing::RunResult result =
            testing::runCommand({python, "-c", check, file, item.text}, folder.path);
        EXPECT_EQ(result.output, "ok\n") << item.text << ": " << result.errors;
    }
}

// A report line: its label, then blanks, a dot leader or "=", then the number's text.
bool listingSays(const std::vector<std::string>& lines, const std::string& label, const std::string& number) {
    for (const std::string& line : lines) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, label.size(), label) != 0) continue;
        std::size_t at = line.find_first_not_of(" .=", start + label.size());
        if (at == start + label.size() || at == std::string::npos) continue;
        if (line.compare(at, number.size(), number) == 0 &&
            line.find_first_not_of(' ', at + number.size()) == std::string::npos) {
            return true;
        }
    }
    return false;
}

// The JSON's counts, each named for what it counts, against the report's totals of a run of
// nine sectors, and its labels as the listing's lines give them, for both destinations.
TEST(DataExport, JsonCountsAreTheReportsTotalsWithTheReportsLabels) {
    const std::string python = testing::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    for (const Destination destination : {Destination::DiscFile, Destination::Printer}) {
        testing::ListingSettings settings = testing::discSettings(9);
        settings.destination = destination;
        testing::ListingRun run;
        const std::string listing = run.produce(settings, 0x13579B);
        const ListingParse parse = parseListing(listing);
        ASSERT_TRUE(parse.ok) << parse.error.message;
        std::string json;
        appendQuadrantJson(json, parse.map, HexNumbering::Rows);
        testing::TempFolder folder;
        testing::writeWholeFile(folder.file("quadrant.json"), json);
        // Each count as "where<TAB>name<TAB>label<TAB>number"; the sectors' counts are
        // checked against their own hexes there.
        const std::string script =
            "import json\n"
            "d=json.load(open('quadrant.json'))\n"
            "assert type(d['formatVersion']) is int\n"
            "print('version', 'formatVersion', '', d['formatVersion'], sep='\\t')\n"
            "t=d['totals']\n"
            "for k,l in t['labels'].items(): print('totals', k, l, t[k], sep='\\t')\n"
            "for k,l in t['terrainLabels'].items(): print('terrain', k, l, t['terrainHexes'][k], sep='\\t')\n"
            "for s in d['sectors']:\n"
            "  h=[x['planets'] for x in s['hexes'] if x['kind']=='system']\n"
            "  assert [s['systems'],s['systemsWithSecondPlanet'],s['systemsWithThirdPlanet']]=="
            "[len(h),sum(p>=2 for p in h),sum(p>=3 for p in h)]\n"
            "  for k,l in s['labels'].items(): print('sector', k, l, s[k], sep='\\t')\n"
            "for k in s['labels']: assert sum(s[k] for s in d['sectors'])==t[k]\n";
        const testing::RunResult result = testing::runCommand({python, "-c", script}, folder.path);
        ASSERT_EQ(result.exitStatus, 0) << result.errors;

        const QuadrantTallies& tallies = run.run.tallies;
        const std::map<std::string, float> totals{{"systems", tallies.totalSingleSystems},
                                                  {"systemsWithSecondPlanet", tallies.totalBinarySystems},
                                                  {"systemsWithThirdPlanet", tallies.totalTripleSystems},
                                                  {"moons", tallies.totalSatellites},
                                                  {"planetValueSum", tallies.quadrantValue}};
        const std::vector<std::string> lines = testing::splitListing(listing).lines;
        std::map<std::string, int> seen;
        std::istringstream printed(result.output);
        for (std::string line; std::getline(printed, line);) {
            std::vector<std::string> cells;
            for (std::size_t at = 0;;) {
                const std::size_t end = line.find('\t', at);
                cells.push_back(line.substr(at, end - at));
                if (end == std::string::npos) break;
                at = end + 1;
            }
            ASSERT_EQ(cells.size(), 4u) << line;
            const std::string& where = cells[0];
            const std::string& name = cells[1];
            const float number = std::stof(cells[3]);
            ++seen[where];
            if (where == "version") {
                EXPECT_EQ(number, static_cast<float>(exportFormatVersion));
                continue;
            }
            if (where == "totals") {
                ASSERT_EQ(totals.count(name), 1u) << name;
                EXPECT_EQ(number, totals.at(name)) << name;
            } else if (where == "terrain") {
                std::size_t index = 0;
                while (index < terrainClassCount &&
                       terrainRow(static_cast<TerrainClass>(index)).displayName != name) {
                    ++index;
                }
                ASSERT_LT(index, terrainClassCount) << name;
                EXPECT_EQ(number, tallies.terrainCount[index]) << name;
            }
            EXPECT_TRUE(listingSays(lines, cells[2], numberText(number)))
                << where << " " << name << ": " << line;
        }
        EXPECT_EQ(seen, (std::map<std::string, int>{
                            {"version", 1}, {"totals", 5}, {"terrain", 16}, {"sector", 9 * 3}}));
    }
}

}  // namespace
}  // namespace korvanth
