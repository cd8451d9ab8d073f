// The printed pages as one list: their order and titles, what each shows, and which a
// choice of pages keeps.
#include "map/page_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/overview_writer.h"
#include "map/sector_layout.h"

namespace korvanth {
namespace {

QuadrantMap mapOfSectors(const std::vector<int>& numbers) {
    QuadrantMap map;
    map.quadrantNumber.text = "4";
    for (const int number : numbers) {
        map.sectors.emplace_back();
        map.sectors.back().sectorNumber = number;
    }
    return map;
}

TEST(PageList, EveryPageInPrintedOrderWithItsTitle) {
    const std::vector<PrintPage> pages = printPages(mapOfSectors({1, 2}));
    ASSERT_EQ(pages.size(), 2u + 2 * 17);
    EXPECT_EQ(pages[0].title, "Quadrant 4 \xC2\xB7 Overview");
    EXPECT_EQ(pages[1].title, "Quadrant 4 \xC2\xB7 Totals");
    EXPECT_EQ(pages[2].title, "Quadrant 4 \xC2\xB7 Sector 1");
    EXPECT_EQ(pages[3].title, "Quadrant 4 \xC2\xB7 Sector 1 \xC2\xB7 Subsector A");
    EXPECT_EQ(pages[18].title, "Quadrant 4 \xC2\xB7 Sector 1 \xC2\xB7 Subsector P");
    EXPECT_EQ(pages[19].title, "Quadrant 4 \xC2\xB7 Sector 2");
    EXPECT_EQ(pages[19].label, "Sector 2");
    EXPECT_EQ(pages[19].sectorIndex, 1u);
    EXPECT_EQ(pages[25].subsector, 5);
}

// Each page's picture, at its scale, stays within the width both papers leave.
TEST(PageList, EveryPictureFitsThePrintedWidth) {
    for (const PrintPage& page : printPages(mapOfSectors({3}))) {
        SCOPED_TRACE(page.title);
        if (page.kind == PageKind::Totals) continue;
        EXPECT_LE(pagePictureBox(page).width * pagePictureScale(page), printWidth + 1e-9);
        EXPECT_LE(pagePictureBox(page).width * pagePictureScale(page),
                  letterPaper.width - 2 * pageMargin + 1e-9);
    }
}

TEST(PageList, AChoiceKeepsItsPagesInPrintedOrder) {
    const QuadrantMap map = mapOfSectors({1, 2, 5});
    struct Case {
        std::string choice;
        std::vector<std::string> labels;
    };
    const std::string dot = " \xC2\xB7 ";
    const std::vector<Case> cases{
        {"2", {"Sector 2"}},
        {"2:F,2", {"Sector 2", "Sector 2" + dot + "Subsector F"}},
        {"totals,overview", {"Overview", "Totals"}},
        {"5:p,1:a", {"Sector 1" + dot + "Subsector A", "Sector 5" + dot + "Subsector P"}},
        {"2,2", {"Sector 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        std::vector<PageChoice> choices;
        std::string fault;
        ASSERT_TRUE(readPageChoices(c.choice, choices, fault)) << fault;
        std::vector<std::string> labels;
        for (const PrintPage& page : printPages(map)) {
            if (pageChosen(choices, page)) labels.push_back(page.label);
        }
        EXPECT_EQ(labels, c.labels);
    }
    // A sector with all its subsectors: its page and the sixteen after it.
    std::vector<PageChoice> choices;
    std::string fault;
    ASSERT_TRUE(readPageChoices("5:*", choices, fault));
    int chosen = 0;
    for (const PrintPage& page : printPages(map)) {
        if (!pageChosen(choices, page)) continue;
        ++chosen;
        EXPECT_EQ(page.sectorNumber, 5);
    }
    EXPECT_EQ(chosen, 17);
    // No choice is every page.
    for (const PrintPage& page : printPages(map)) EXPECT_TRUE(pageChosen({}, page));
}

TEST(PageList, AChoiceOfASectorTheMapHasNotIsFound) {
    const QuadrantMap map = mapOfSectors({1, 2});
    struct Case {
        std::string choice;
        int missing;
    };
    for (const Case& c : std::vector<Case>{{"overview,totals", 0}, {"1,2:*", 0}, {"1,3", 3}, {"9:A", 9}}) {
        SCOPED_TRACE(c.choice);
        std::vector<PageChoice> choices;
        std::string fault;
        ASSERT_TRUE(readPageChoices(c.choice, choices, fault));
        EXPECT_EQ(missingChosenSector(choices, map), c.missing);
    }
}

// A subsector's page is drawn from that subsector's piece alone, clipped to its outline.
TEST(PageList, ASubsectorPageHoldsItsOwnHexesOnly) {
    QuadrantMap map = mapOfSectors({1});
    const DrawingOptions options;
    const QuadrantDrawing drawing = drawQuadrant(map, options);
    const std::vector<PrintPage> pages = printPages(map);
    std::string first;
    appendPageSvg(first, pages[3], a4Paper, map, drawing);
    std::string second;
    appendPageSvg(second, pages[4], letterPaper, map, drawing);
    EXPECT_NE(first.find(">0502<"), std::string::npos);
    EXPECT_EQ(second.find(">0502<"), std::string::npos);
    EXPECT_NE(second.find(">1002<"), std::string::npos);
    EXPECT_NE(first.find("clip-path=\"url(#clip-A)\""), std::string::npos);
    EXPECT_NE(first.find("width=\"210mm\" height=\"297mm\""), std::string::npos);
    EXPECT_NE(second.find("width=\"215.9mm\" height=\"279.4mm\""), std::string::npos);
}

// A whole sector's page is too small for the hexes' labels, which it leaves out; its
// subsector borders and edge numbers stay.
TEST(PageList, ASectorPageLeavesOutTheHexLabels) {
    const QuadrantMap map = mapOfSectors({1});
    const QuadrantDrawing drawing = drawQuadrant(map, DrawingOptions{});
    std::string svg;
    appendPageSvg(svg, printPages(map)[2], a4Paper, map, drawing);
    EXPECT_EQ(svg.find(">0101<"), std::string::npos);
    EXPECT_EQ(svg.find("class=\"hl"), std::string::npos);
    EXPECT_NE(svg.find("class=\"sub\""), std::string::npos);
    EXPECT_NE(svg.find("class=\"edge\""), std::string::npos);
}

// What `svg` holds inside the groups clipped by `clip`, joined.
std::string clippedParts(const std::string& svg, const std::string& clip) {
    const std::string opening = "<g clip-path=\"url(#" + clip + ")\">";
    std::string parts;
    for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at)) {
        at += opening.size();
        int depth = 1;
        std::size_t end = at;
        while (depth > 0) {
            const std::size_t open = svg.find("<g", end);
            const std::size_t close = svg.find("</g>", end);
            if (close == std::string::npos) return parts + "unclosed";
            if (open < close) {
                ++depth;
                end = open + 2;
            } else {
                --depth;
                end = close + 4;
            }
        }
        parts += svg.substr(at, end - at);
    }
    return parts;
}

// What reaches past a subsector's outline is cut at it; the hexes inside are drawn
// unclipped, since a PDF states a clip again for every shape under it.
TEST(PageList, ASubsectorPageClipsOnlyWhatCrossesItsOutline) {
    QuadrantMap map = mapOfSectors({1});
    map.sectors[0].hexes[0].kind = HexKind::System;
    map.sectors[0].hexes[0].planetCount = 1;
    map.sectors[0].hexes[0].planets[0].planetValue = {"42", 42};
    map.sectors[0].hexes[1].terrainClass = static_cast<TerrainClass>(3);
    const QuadrantDrawing drawing = drawQuadrant(map, DrawingOptions{});
    std::string svg;
    appendPageSvg(svg, printPages(map)[3], a4Paper, map, drawing);
    const std::string clipped = clippedParts(svg, "clip-A");
    struct Case {
        std::string piece;
        bool clipped;
    };
    for (const Case& c : std::vector<Case>{{"class=\"t0\"", true},
                                           {"class=\"grid\"", true},
                                           {"class=\"grid e\"", true},
                                           {"class=\"sub\"", true},
                                           {">0101<", false},
                                           {">42<", false},
                                           {"class=\"t3\"", false},
                                           {"class=\"sys\"", false}}) {
        SCOPED_TRACE(c.piece);
        ASSERT_NE(svg.find(c.piece), std::string::npos);
        EXPECT_EQ(clipped.find(c.piece) != std::string::npos, c.clipped);
    }
    // Of the frame only the borders: the key and its letters lie outside the outline,
    // and the edge numbers are not shown on a subsector's page.
    for (const std::string piece : {"class=\"edge", "class=\"sl\"", "class=\"key\""}) {
        EXPECT_EQ(svg.find(piece), std::string::npos) << piece;
    }
}

// Every marker, pattern and clip a printed page refers to is defined in it, in colour
// and in black and white (a system's ring and the patterns of black and white were once
// left out); and the printed overview carries no links, which cairo's PDF writer
// leaves half written.
TEST(PageList, EveryPageDefinesWhatItRefersTo) {
    QuadrantMap map = mapOfSectors({1});
    MapHex& system = map.sectors[0].hexes[0];
    system.kind = HexKind::System;
    system.planetCount = 1;
    system.planets[0].planetValue = {"42", 42};
    for (std::size_t index = 1; index < terrainClassCount; ++index)
        map.sectors[0].hexes[index].terrainClass = static_cast<TerrainClass>(index);
    for (const PictureInk ink : {PictureInk::Colour, PictureInk::Mono}) {
        const QuadrantDrawing drawing =
            drawQuadrant(map, DrawingOptions{HexNumbering::Rows, HexLabels::Both, ink});
        for (const PrintPage& page : printPages(map)) {
            SCOPED_TRACE(page.title + (ink == PictureInk::Mono ? " in black and white" : " in colour"));
            std::string svg;
            appendPageSvg(svg, page, a4Paper, map, drawing);
            for (std::size_t at = svg.find("url(#"); at != std::string::npos;
                 at = svg.find("url(#", at + 1)) {
                const std::size_t start = at + 5;
                const std::string id = svg.substr(start, svg.find(')', start) - start);
                // The style sheet names a symbol for empty space, which has none and no
                // shape that asks for one, and in black and white the colour symbols,
                // which its own rules override.
                if (id == "mark-0" || (ink == PictureInk::Mono && id.starts_with("mark-"))) continue;
                EXPECT_NE(svg.find("id=\"" + id + "\""), std::string::npos) << id;
            }
            if (page.kind == PageKind::Sector) {
                EXPECT_NE(svg.find("url(#ring)"), std::string::npos);
            }
            EXPECT_EQ(svg.find("<a "), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace korvanth
