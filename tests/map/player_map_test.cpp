// What every writer makes of a player's map: a hex that player has not explored is a plain
// "unexplored" fill with its labels and nothing else, with no row, cell or value of its
// own; the legend says so; there are no summaries, totals or seed.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/overview_writer.h"
#include "map/page_list.h"
#include "map/picture_style.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"
#include "support/listing_run.h"
#include "support/process_launcher.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

using Place = std::pair<int, int>;  // sector number, hex number

QuadrantMap twoSectors() {
    testing::ListingSettings settings = testing::discSettings(2);
    // Values of seven digits, which no coordinate or count of a picture can be taken for.
    settings.lowestValue = 1234567;
    settings.highestValue = 7654321;
    testing::ListingRun run;
    const ListingParse parse = parseListing(run.produce(settings, 0x2468AC));
    EXPECT_TRUE(parse.ok) << parse.error.message;
    return parse.map;
}

// In each sector its first hex, its first system and its first hex of a terrain other than
// empty space.
std::set<Place> someOfEachKind(const QuadrantMap& map) {
    std::set<Place> places;
    for (const MapSector& sector : map.sectors) {
        places.insert({sector.sectorNumber, 1});
        bool system = false;
        bool terrain = false;
        for (int hex = 1; hex <= hexesPerSector; ++hex) {
            const MapHex& held = sector.hexes[static_cast<std::size_t>(hex - 1)];
            const bool isSystem = held.kind == HexKind::System;
            const bool isTerrain = !isSystem && held.terrainClass != TerrainClass::EmptySpace;
            if ((isSystem && !system) || (isTerrain && !terrain)) places.insert({sector.sectorNumber, hex});
            system = system || isSystem;
            terrain = terrain || isTerrain;
        }
        EXPECT_TRUE(system && terrain) << "sector " << sector.sectorNumber;
    }
    return places;
}

// The map as a player sees it who has explored `explored`, as playerMap gives it.
QuadrantMap seenOnly(const QuadrantMap& map, const std::set<Place>& explored) {
    QuadrantMap seen;
    seen.quadrantNumber = map.quadrantNumber;
    seen.playerView = true;
    seen.sectors.resize(map.sectors.size());
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        seen.sectors[index].sectorNumber = map.sectors[index].sectorNumber;
        for (int hex = 1; hex <= hexesPerSector; ++hex) {
            MapHex& shown = seen.sectors[index].hexes[static_cast<std::size_t>(hex - 1)];
            if (explored.count({seen.sectors[index].sectorNumber, hex}) != 0) {
                shown = map.sectors[index].hexes[static_cast<std::size_t>(hex - 1)];
            } else {
                shown.kind = HexKind::Unexplored;
            }
        }
    }
    return seen;
}

std::size_t occurrences(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// How many hexes the paths of class `className` outline: each is a closed subpath.
std::size_t hexesOfClass(std::string_view svg, std::string_view className) {
    const std::string opening = "<path class=\"" + std::string(className) + "\" d=\"";
    std::size_t count = 0;
    for (std::size_t at = svg.find(opening); at != std::string_view::npos; at = svg.find(opening, at + 1)) {
        const std::size_t start = at + opening.size();
        count += occurrences(svg.substr(start, svg.find('"', start) - start), "z");
    }
    return count;
}

// Every planet value of the map's systems in `places`, or outside them.
std::set<std::string> valuesOf(const QuadrantMap& map, const std::set<Place>& places, bool inside) {
    std::set<std::string> values;
    for (const MapSector& sector : map.sectors) {
        for (int hex = 1; hex <= hexesPerSector; ++hex) {
            const MapHex& held = sector.hexes[static_cast<std::size_t>(hex - 1)];
            if (held.kind != HexKind::System || (places.count({sector.sectorNumber, hex}) != 0) != inside)
                continue;
            for (int planet = 0; planet < held.planetCount; ++planet)
                values.insert(held.planets[static_cast<std::size_t>(planet)].planetValue.text);
        }
    }
    return values;
}

std::string sectorPicture(const QuadrantMap& map, std::size_t index, const DrawingOptions& options) {
    std::string svg;
    appendSectorSvg(svg, map, map.sectors[index], options);
    return svg;
}

std::string overviewPicture(const QuadrantMap& map, const DrawingOptions& options) {
    std::string svg;
    appendOverviewSvg(svg, map, drawQuadrant(map, options).overview, options.ink);
    return svg;
}

std::string styleRule(void (*append)(std::string&)) {
    std::string rule;
    append(rule);
    return rule;
}

TEST(PlayerMap, AnUnexploredHexIsAPlainFillWhateverItHolds) {
    const QuadrantMap whole = twoSectors();
    const std::set<Place> explored = someOfEachKind(whole);
    const QuadrantMap seen = seenOnly(whole, explored);
    const std::set<std::string> shown = valuesOf(whole, explored, true);
    // A value shown somewhere may be that of a hex unexplored as well.
    std::set<std::string> hidden;
    for (const std::string& value : valuesOf(whole, explored, false)) {
        if (shown.count(value) == 0) hidden.insert(value);
    }
    ASSERT_FALSE(hidden.empty());
    struct Case {
        HexNumbering numbering;
        PictureInk ink;
    };
    for (const Case& c :
         {Case{HexNumbering::Rows, PictureInk::Colour}, Case{HexNumbering::Columns, PictureInk::Mono}}) {
        const DrawingOptions options{c.numbering, HexLabels::Both, c.ink};
        SCOPED_TRACE(c.ink == PictureInk::Mono ? "mono" : "colour");
        std::size_t unexplored = 0;
        std::string pictures;
        for (std::size_t index = 0; index < seen.sectors.size(); ++index) {
            const std::string svg = sectorPicture(seen, index, options);
            std::size_t expected = 0;
            for (int hex = 1; hex <= hexesPerSector; ++hex)
                expected += explored.count({seen.sectors[index].sectorNumber, hex}) == 0;
            // And the legend's sample of one.
            EXPECT_EQ(hexesOfClass(svg, "unexplored"), expected + 1);
            unexplored += expected;
            pictures += svg;
            // The map's own picture of the whole listing has no such fill or rule.
            EXPECT_EQ(sectorPicture(whole, index, options).find("unexplored"), std::string::npos);
        }
        EXPECT_NE(pictures.find(styleRule(appendUnexploredStyle)), std::string::npos);
        EXPECT_EQ(pictures.find(styleRule(appendUnexploredMonoStyle)) != std::string::npos,
                  c.ink == PictureInk::Mono);
        for (const std::string& value : shown) EXPECT_NE(pictures.find(value), std::string::npos) << value;
        for (const std::string& value : hidden) EXPECT_EQ(pictures.find(value), std::string::npos) << value;

        const std::string overview = overviewPicture(seen, options);
        EXPECT_EQ(hexesOfClass(overview, "unexplored"), unexplored);
        EXPECT_NE(overview.find(styleRule(appendUnexploredStyle)), std::string::npos);
        EXPECT_EQ(overviewPicture(whole, options).find("unexplored"), std::string::npos);
    }
}

// What a sector's picture says beside its map: the summary's counts, and the legend's
// entries.
TEST(PlayerMap, ThePictureHasNoSummaryAndItsLegendSaysUnexplored) {
    const QuadrantMap whole = twoSectors();
    const QuadrantMap seen = seenOnly(whole, someOfEachKind(whole));
    const std::string unexploredLabel = ">" + legendEntryName(unexploredLegendEntry) + "</text>";
    struct Case {
        const QuadrantMap* map;
        HexNumbering numbering;
        std::string summary;
        bool unexploredInLegend;
    };
    const MapSector& first = whole.sectors.front();
    const std::vector<Case> cases{
        {&whole, HexNumbering::Rows,
         first.singleSystems.text + " systems, " + first.binarySystems.text + " with a second planet, " +
             first.tripleSystems.text + " with a third \xC2\xB7 hexes numbered row by row from the top left",
         false},
        {&seen, HexNumbering::Rows, "Hexes numbered row by row from the top left", true},
        {&seen, HexNumbering::Columns, "Hexes numbered column by column from the top left", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        const std::string svg = sectorPicture(*c.map, 0, {c.numbering, HexLabels::Both, PictureInk::Colour});
        EXPECT_NE(svg.find("<text class=\"s\" x=\"20\" y=\"56\">" + c.summary + "</text>"),
                  std::string::npos);
        EXPECT_EQ(svg.find(unexploredLabel) != std::string::npos, c.unexploredInLegend);
    }
}

TEST(PlayerMap, PrintsNoTotalsPageAndEveryLegendSaysUnexplored) {
    const QuadrantMap whole = twoSectors();
    const QuadrantMap seen = seenOnly(whole, someOfEachKind(whole));
    std::vector<std::string> wholeLabels;
    for (const PrintPage& page : printPages(whole)) {
        if (page.kind != PageKind::Totals) wholeLabels.push_back(page.label);
    }
    std::vector<std::string> seenLabels;
    const DrawingOptions options;
    const QuadrantDrawing drawing = drawQuadrant(seen, options);
    const std::string unexploredLabel = ">" + legendEntryName(unexploredLegendEntry) + "</text>";
    for (const PrintPage& page : printPages(seen)) {
        seenLabels.push_back(page.label);
        SCOPED_TRACE(page.label);
        for (const PageLayer layer : {PageLayer::Whole, PageLayer::WithoutLegend, PageLayer::LegendAlone}) {
            std::string svg;
            appendPageSvg(svg, page, a4Paper, seen, drawing, layer);
            EXPECT_NE(svg.find(styleRule(appendUnexploredStyle)), std::string::npos);
            EXPECT_EQ(svg.find(unexploredLabel) != std::string::npos,
                      pageHasLegend(page) && layer != PageLayer::WithoutLegend);
        }
    }
    EXPECT_EQ(seenLabels, wholeLabels);
}

// The CSV's rows and the JSON's hexes, as (sector, hex), and the JSON's keys.
TEST(PlayerMap, ExportsOnlyTheExploredHexesAndNoCounts) {
    const QuadrantMap whole = twoSectors();
    const std::set<Place> explored = someOfEachKind(whole);
    const QuadrantMap seen = seenOnly(whole, explored);

    std::string csv;
    appendQuadrantCsv(csv, seen, HexNumbering::Rows);
    std::istringstream rows(csv);
    std::string line;
    std::getline(rows, line);
    EXPECT_EQ(line.rfind("quadrant,sector,hex,", 0), 0u);
    std::set<Place> csvPlaces;
    while (std::getline(rows, line)) {
        std::istringstream cells(line);
        std::string quadrant;
        std::string sector;
        std::string hex;
        std::getline(cells, quadrant, ',');
        std::getline(cells, sector, ',');
        std::getline(cells, hex, ',');
        csvPlaces.insert({std::stoi(sector), std::stoi(hex)});
    }
    EXPECT_EQ(csvPlaces, explored);

    const std::string python = testing::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    std::string json;
    appendQuadrantJson(json, seen, HexNumbering::Rows);
    testing::TempFolder folder;
    testing::writeWholeFile(folder.file("quadrant.json"), json);
    const std::string script =
        "import json\n"
        "d=json.load(open('quadrant.json'))\n"
        "print(*d.keys())\n"
        "for s in d['sectors']:\n"
        "  print(*s.keys())\n"
        "  for h in s['hexes']: print(s['sector'], h['hex'], h['kind'])\n";
    const testing::RunResult result = testing::runCommand({python, "-c", script}, folder.path);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    std::istringstream printed(result.output);
    std::getline(printed, line);
    EXPECT_EQ(line, "formatVersion quadrant destination numbering sectors");
    std::set<Place> jsonPlaces;
    while (std::getline(printed, line)) {
        if (line == "sector hexes") continue;
        std::istringstream fields(line);
        Place place;
        std::string kind;
        ASSERT_TRUE(fields >> place.first >> place.second >> kind) << line;
        EXPECT_NE(kind, "unexplored");
        jsonPlaces.insert(place);
    }
    EXPECT_EQ(jsonPlaces, explored);
}

// The data the viewer reads of a hex: its cell, "u" for a hex not explored.
std::vector<std::string> viewerCells(const std::string& page) {
    std::vector<std::string> cells;
    constexpr std::string_view opening = "\"cells\":\"";
    for (std::size_t at = page.find(opening); at != std::string::npos; at = page.find(opening, at)) {
        at += opening.size();
        cells.push_back(page.substr(at, page.find('"', at) - at));
    }
    return cells;
}

TEST(PlayerMap, TheIndexPageSaysWhoseMapItIsAndHoldsNoTotalsOrSeed) {
    const QuadrantMap whole = twoSectors();
    const std::set<Place> explored = someOfEachKind(whole);
    const QuadrantMap seen = seenOnly(whole, explored);
    const SeedNote seed{"made at seed 12:00:00.00", "korvanth --seed 12:00:00", "#seed=12:00:00"};
    const DrawingOptions options;
    const std::string dot = " \xC2\xB7 ";
    struct Case {
        const QuadrantMap* map;
        std::string player;
        std::string title;
    };
    const std::vector<Case> cases{
        {&whole, "", "Quadrant 1"},
        {&seen, "Bo", "Quadrant 1" + dot + "Bo's map"},
        {&seen, "<Al & \"Jo\">", "Quadrant 1" + dot + "&lt;Al &amp; &quot;Jo&quot;&gt;'s map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const bool playerView = c.map->playerView;
        const std::string page =
            indexHtml(*c.map, options, drawQuadrant(*c.map, options), seed, {{}, nullptr, c.player});
        EXPECT_NE(page.find("<title>" + c.title + "</title>"), std::string::npos);
        EXPECT_NE(page.find("<h1>" + c.title + "</h1>"), std::string::npos);
        EXPECT_EQ(page.find("<details id=\"totals\">") != std::string::npos, !playerView);
        EXPECT_EQ(page.find("Value of the quadrant") != std::string::npos, !playerView);
        EXPECT_EQ(page.find(seed.command) != std::string::npos, !playerView);
        EXPECT_EQ(page.find("Unexplored</li>") != std::string::npos, playerView);
        EXPECT_EQ(page.find(styleRule(appendUnexploredStyle)) != std::string::npos, playerView);
        const std::vector<std::string> cells = viewerCells(page);
        ASSERT_EQ(cells.size(), c.map->sectors.size());
        for (std::size_t index = 0; index < cells.size(); ++index) {
            const MapSector& sector = c.map->sectors[index];
            ASSERT_EQ(cells[index].size(), static_cast<std::size_t>(hexesPerSector));
            for (int hex = 1; hex <= hexesPerSector; ++hex) {
                const bool unexplored = playerView && explored.count({sector.sectorNumber, hex}) == 0;
                EXPECT_EQ(cells[index][static_cast<std::size_t>(hex - 1)] == 'u', unexplored)
                    << "sector " << sector.sectorNumber << " hex " << hex;
            }
        }
    }
}

}  // namespace
}  // namespace korvanth
