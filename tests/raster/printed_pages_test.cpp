// The PDF: its pages and their titles, paper, outline, the smallest word on it, and its
// text as a viewer searches it, as poppler's and qpdf's tools read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "common/terrain_table.h"
#include "map/listing_parser.h"
#include "map/page_list.h"
#include "map/sector_layout.h"
#include "raster/raster_writer.h"
#include "raster_support.h"
#include "support/sample_campaign.h"
#include "support/tmux_session.h"

// The tests that draw pages in this process load fontconfig, whose configuration and
// font cache stay until the process ends, as it means them to: not our leak.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace korvanth {
namespace {

using testing::ListingFolder;
using testing::toolOutput;

const std::string dot = " \xC2\xB7 ";

bool toolsInstalled() {
    return !testing::findOnPath("pdftotext").empty() && !testing::findOnPath("pdfinfo").empty() &&
           !testing::findOnPath("qpdf").empty() && !testing::findOnPath("python3").empty();
}

#define REQUIRE_PDF_TOOLS() \
    if (!toolsInstalled()) GTEST_SKIP() << "poppler-utils, qpdf or python3 is not installed"

// The first line of each page's text: its title.
std::vector<std::string> pageTitles(const std::string& pdf) {
    std::vector<std::string> titles;
    const std::string text = toolOutput({"pdftotext", "-layout", pdf, "-"});
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\f', at), text.size());
        const std::string page = text.substr(at, end - at);
        std::string title = page.substr(0, page.find('\n'));
        title.erase(0, title.find_first_not_of(' '));
        title.erase(title.find_last_not_of(' ') + 1);
        titles.push_back(title);
        at = end + 1;
    }
    return titles;
}

// The outline as lines "DEPTH TITLE -> PAGE", in the order a viewer shows it.
std::vector<std::string> outlineLines(const std::string& pdf) {
    const std::string json = toolOutput({"qpdf", "--json", "--json-key=outlines", pdf});
    const std::string script =
        "import json,sys\n"
        "def walk(items, depth):\n"
        "    for item in items:\n"
        "        print('%d %s -> %d' % (depth, item['title'], item['destpageposfrom1']))\n"
        "        walk(item['kids'], depth + 1)\n"
        "walk(json.loads(sys.argv[1])['outlines'], 0)\n";
    return testing::splitLines(toolOutput({"python3", "-c", script, json}));
}

std::vector<std::string> wordsOfPage(const std::string& pdf, int page) {
    const std::string number = std::to_string(page);
    return testing::matchesOf(toolOutput({"pdftotext", "-f", number, "-l", number, "-bbox", pdf, "-"}),
                              "<word [^>]*>([^<]*)</word>");
}

TEST(PrintedPages, EveryPageOutlinedTitledAndReadable) {
    REQUIRE_PDF_TOOLS();
    const ListingFolder listing(2);
    ASSERT_EQ(testing::convertListing(listing, {"--pdf"}).exitStatus, 0);
    const std::string pdf = listing.outFile("quadrant.pdf");
    const std::vector<std::string> titles = pageTitles(pdf);
    ASSERT_EQ(titles.size(), 2u + 2 * 17);
    std::vector<std::string> expected{"Quadrant 1" + dot + "Overview", "Quadrant 1" + dot + "Totals"};
    std::vector<std::string> outline{"0 Overview -> 1", "0 Totals -> 2"};
    for (int sector = 1; sector <= 2; ++sector) {
        const std::string name = "Sector " + std::to_string(sector);
        expected.push_back("Quadrant 1" + dot + name);
        outline.push_back("0 " + name + " -> " + std::to_string(expected.size()));
        for (char letter = 'A'; letter <= 'P'; ++letter) {
            expected.push_back("Quadrant 1" + dot + name + dot + "Subsector " + letter);
            outline.push_back("1 Subsector " + std::string(1, letter) + " -> " +
                              std::to_string(expected.size()));
        }
    }
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(outlineLines(pdf), outline);
    EXPECT_NE(toolOutput({"pdfinfo", pdf}).find("Title:           Quadrant 1\n"), std::string::npos);
    // Sound throughout: every object the file names is in it (a link on a page once left
    // one out), so that qpdf finds nothing to warn of.
    EXPECT_EQ(testing::runCommand({"qpdf", "--check", pdf}, ".").exitStatus, 0);

    // The totals page holds the report's totals, each terrain class with its count.
    const ListingsParse parsed = parseListings(testing::readWholeFile(listing.folder.file("q.dat")));
    ASSERT_TRUE(parsed.ok);
    const ReportTotals& totals = parsed.runs.front().totals;
    const std::string totalsPage = toolOutput({"pdftotext", "-layout", "-f", "2", "-l", "2", pdf, "-"});
    EXPECT_NE(totalsPage.find("Value of the quadrant"), std::string::npos);
    EXPECT_NE(totalsPage.find(" " + totals.quadrantValue.text + "\n"), std::string::npos) << totalsPage;
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        const std::string name(terrainRow(static_cast<TerrainClass>(index)).displayName);
        EXPECT_TRUE(
            std::regex_search(totalsPage, std::regex(name + " +" + totals.terrainCounts[index].text + "\n")))
            << name;
    }

    // No word is smaller than 8 pt, as the word boxes measure it.
    const std::string boxes = toolOutput({"pdftotext", "-bbox", pdf, "-"});
    const std::vector<std::string> tops =
        testing::matchesOf(boxes, "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"");
    const std::vector<std::string> bottoms = testing::matchesOf(
        boxes, "<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\"");
    ASSERT_EQ(tops.size(), bottoms.size());
    ASSERT_GT(tops.size(), 5000u);
    double smallest = 1000;
    for (std::size_t index = 0; index < tops.size(); ++index)
        smallest = std::min(smallest, std::stod(bottoms[index]) - std::stod(tops[index]));
    EXPECT_GE(smallest, 8.0);

    // Hex 0502 (column 5, row 2) is one word on sector 1's subsector A, the page after the
    // sector's own, and on no other subsector's page of it.
    const std::vector<std::string> subsectorA = wordsOfPage(pdf, 4);
    EXPECT_EQ(std::count(subsectorA.begin(), subsectorA.end(), "0502"), 1);
    for (const int page : {3, 5, 8}) {
        const std::vector<std::string> words = wordsOfPage(pdf, page);
        EXPECT_EQ(std::count(words.begin(), words.end(), "0502"), 0) << "page " << page;
    }
}

// The PDF of some pages of q.dat, each page drawn whole or with its legend drawn once
// for all pages of its kind, as korvanth-map draws them.
std::string pdfOfPages(const ListingFolder& listing, const std::vector<std::size_t>& chosen, bool legendOnce,
                       const DrawingOptions& options = {}) {
    const ListingsParse parsed = parseListings(testing::readWholeFile(listing.folder.file("q.dat")));
    EXPECT_TRUE(parsed.ok);
    const QuadrantMap& map = parsed.runs.front();
    const QuadrantDrawing drawing = drawQuadrant(map, options);
    const std::vector<PrintPage> pages = printPages(map);
    std::string reason;
    EXPECT_TRUE(loadRasterWriters(reason)) << reason;
    std::string bytes;
    std::string error;
    PdfBook book;
    EXPECT_TRUE(beginPdf(book, a4Paper, "Quadrant", bytes, error)) << error;
    int stamps[4] = {-1, -1, -1, -1};
    for (const std::size_t index : chosen) {
        const PrintPage& page = pages[index];
        std::string svg;
        if (!legendOnce || !pageHasLegend(page)) {
            appendPageSvg(svg, page, a4Paper, map, drawing);
            EXPECT_TRUE(addPdfPage(book, svg, -1, page.label, error)) << error;
            continue;
        }
        int& stamp = stamps[static_cast<int>(page.kind)];
        if (stamp < 0) {
            appendPageSvg(svg, page, a4Paper, map, drawing, PageLayer::LegendAlone);
            stamp = addPdfStamp(book, svg, error);
            EXPECT_GE(stamp, 0) << error;
            svg.clear();
        }
        appendPageSvg(svg, page, a4Paper, map, drawing, PageLayer::WithoutLegend);
        EXPECT_TRUE(addPdfPage(book, svg, stamp, page.label, error)) << error;
    }
    EXPECT_TRUE(endPdf(book, error)) << error;
    const std::string path = listing.folder.file(legendOnce ? "once.pdf" : "whole.pdf");
    testing::writeWholeFile(path, bytes);
    return path;
}

// The smallest word's height in points, as its box measures it.
double smallestWord(const std::string& pdf) {
    const std::string boxes = toolOutput({"pdftotext", "-bbox", pdf, "-"});
    const std::vector<std::string> tops =
        testing::matchesOf(boxes, "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"");
    const std::vector<std::string> bottoms = testing::matchesOf(
        boxes, "<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\"");
    EXPECT_EQ(tops.size(), bottoms.size());
    double smallest = 1000;
    for (std::size_t index = 0; index < std::min(tops.size(), bottoms.size()); ++index)
        smallest = std::min(smallest, std::stod(bottoms[index]) - std::stod(tops[index]));
    return smallest;
}

// A campaign's names and route labels print on the subsector page of their hexes, as
// large as the hexes' labels; the whole sector's page, too small for the labels, leaves
// them out with the labels.
TEST(PrintedPages, ACampaignsWordsPrintOnTheirSubsectorsPage) {
    REQUIRE_PDF_TOOLS();
    const ListingFolder listing(2);
    const Campaign campaign = testing::sampleCampaign();
    DrawingOptions options;
    options.campaign = &campaign;
    // The overview, sector 1, its subsectors A and B, sector 2 and its subsector A.
    const std::string pdf = pdfOfPages(listing, {0, 2, 3, 4, 19, 20}, true, options);
    const struct {
        int page;
        std::vector<std::string> words;  // each once on the page
        std::vector<std::string> absent;
    } cases[] = {
        {1, {}, {"Vega", "Rigel", "Supply", "hexes"}},
        {2, {}, {"Vega", "Supply", "hexes"}},
        {3, {"Vega", "Supply", "hexes"}, {"Rigel"}},
        // The long route's label in sector 1 stands in the middle of what the map shows
        // of it, in subsector C.
        {4, {}, {"Vega", "Rigel", "Supply", "hexes"}},
        {5, {}, {"Rigel", "hexes"}},
        {6, {"Rigel", "hexes"}, {"Vega", "Supply"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.page);
        const std::vector<std::string> words = wordsOfPage(pdf, test.page);
        for (const std::string& word : test.words)
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word;
        for (const std::string& word : test.absent)
            EXPECT_EQ(std::count(words.begin(), words.end(), word), 0) << word;
    }
    EXPECT_GE(smallestWord(pdf), 8.0);
}

// The page of a subsector of a whole map's PDF: the overview and the totals, then each
// sector's page followed by its subsectors'.
int subsectorPage(HexPlace place, HexNumbering numbering) {
    const HexPosition at = hexPosition(place.hexNumber, numbering);
    for (int index = 0; index < subsectorCount; ++index) {
        const HexBlock block = subsectorBlock(index);
        if (at.column >= block.firstColumn && at.column <= block.lastColumn && at.row >= block.firstRow &&
            at.row <= block.lastRow)
            return 3 + (place.sector - 1) * (1 + subsectorCount) + 1 + index;
    }
    ADD_FAILURE() << "hex " << place.hexNumber << " is in no subsector";
    return 0;
}

// The words of a page on the line of the first `word` on it, left to right, each
// followed by a space: what stands together there, whatever pdftotext reads between.
std::string lineWith(const std::string& pdf, int page, const std::string& word) {
    const std::string number = std::to_string(page);
    const std::string boxes = toolOutput({"pdftotext", "-f", number, "-l", number, "-bbox", pdf, "-"});
    struct Placed {
        double left;
        double bottom;
        std::string text;
    };
    std::vector<Placed> words;
    const std::regex pattern(
        "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)<");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), pattern); it != std::sregex_iterator();
         ++it)
        words.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str()), (*it)[3].str()});
    const auto found =
        std::find_if(words.begin(), words.end(), [&](const Placed& placed) { return placed.text == word; });
    if (found == words.end()) return "";
    const double bottom = found->bottom;
    std::vector<Placed> line;
    std::copy_if(words.begin(), words.end(), std::back_inserter(line),
                 [&](const Placed& placed) { return std::abs(placed.bottom - bottom) < 0.3; });
    std::sort(line.begin(), line.end(), [](const Placed& a, const Placed& b) { return a.left < b.left; });
    std::string text;
    for (const Placed& placed : line) text += placed.text + " ";
    return text;
}

// Whether page `page` of `pdf` shows ink (anything darker than near white) within the box
// of points from `left` to `right` and `top` to `bottom`, drawn by poppler at a pixel a point
// into `image`.pgm.
bool inkWithin(const std::string& pdf, int page, double left, double top, double right, double bottom,
               const std::string& image) {
    const std::string number = std::to_string(page);
    const auto whole = [](double points) { return std::to_string(static_cast<int>(points)); };
    toolOutput({"pdftoppm", "-f", number, "-l", number, "-r", "72", "-gray", "-singlefile", "-x", whole(left),
                "-y", whole(top), "-W", whole(right - left + 1), "-H", whole(bottom - top + 1), pdf, image});
    const std::string pgm = testing::readWholeFile(image + ".pgm");
    // A binary PGM: "P5", width, height and 255, each followed by white space, then the pixels.
    std::size_t at = 0;
    for (int field = 0; field < 4; ++field) {
        at = pgm.find_first_of(" \n", at);
        if (at == std::string::npos) return false;
        ++at;
    }
    return std::any_of(pgm.begin() + static_cast<std::ptrdiff_t>(at), pgm.end(),
                       [](char grey) { return static_cast<unsigned char>(grey) < 160; });
}

// A campaign converted with --pdf, under either numbering: each hex's name once and whole
// on its subsector's page and never on its sector's, the route's label with its length in both
// sectors, and the players' key in every page's legend, all of it readable.
TEST(PrintedPages, AConvertedCampaignPrintsNamesRouteAndPlayers) {
    REQUIRE_PDF_TOOLS();
    const testing::CampaignListing listing;
    for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
        const bool rows = numbering == HexNumbering::Rows;
        SCOPED_TRACE(rows ? "rows" : "columns");
        const std::string out = rows ? "rows" : "columns";
        const testing::RunResult result = listing.convert(out, {"--pdf", "--numbering", out});
        ASSERT_EQ(result.exitStatus, 0) << result.errors;
        const std::string pdf = listing.outFile(out, "quadrant.pdf");
        EXPECT_EQ(testing::runCommand({"qpdf", "--check", pdf}, ".").exitStatus, 0);
        for (const testing::NamedHex& hex : listing.named) {
            SCOPED_TRACE(hex.name);
            const int page = subsectorPage(hex.place, numbering);
            const std::vector<std::string> words = wordsOfPage(pdf, page);
            const std::vector<std::string> sectorWords = wordsOfPage(pdf, 3 + (hex.place.sector - 1) * 17);
            for (const std::string& word : testing::matchesOf(hex.name, "([^ ]+)")) {
                EXPECT_EQ(std::count(words.begin(), words.end(), word), 1) << word << " on page " << page;
                EXPECT_EQ(std::count(sectorWords.begin(), sectorWords.end(), word), 0) << word;
            }
        }
        const int length = hexDistance(listing.named[0].place, listing.named[2].place, numbering);
        ASSERT_GT(length, 1);
        const std::string route = listing.routeLabel + dot + std::to_string(length) + " hexes ";
        for (const int sector : {1, 2}) {
            int pages = 0;
            for (int page = 4 + (sector - 1) * 17; page < 4 + (sector - 1) * 17 + subsectorCount; ++page)
                pages += lineWith(pdf, page, "hexes").find(route) != std::string::npos ? 1 : 0;
            EXPECT_EQ(pages, 1) << "pages of sector " << sector << " with \"" << route << "\"";
        }
        for (const int page : {3, 4, 25}) {
            const std::vector<std::string> words = wordsOfPage(pdf, page);
            for (const std::string key : {"Players", "Ada", "Bo"})
                EXPECT_EQ(std::count(words.begin(), words.end(), key), 1) << key << " on page " << page;
        }
        EXPECT_GE(smallestWord(pdf), 8.0);
        if (rows) {
            // The name at the map's left edge (under rows numbering) is drawn whole, into the
            // margin left of the map, where a page's picture would cut it: pdftotext reads a word
            // that is cut all the same.
            const std::string boxes = toolOutput({"pdftotext", "-f", "4", "-l", "4", "-bbox", pdf, "-"});
            const std::vector<std::string> box = testing::matchesOf(
                boxes,
                "(<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">Westmost<)");
            ASSERT_EQ(box.size(), 1u);
            const std::vector<std::string> numbers = testing::matchesOf(box.front(), "\"([0-9.]+)\"");
            ASSERT_EQ(numbers.size(), 4u);
            const double pointsPerMillimetre = 72 / 25.4;
            const double mapLeftEdge = pageMargin * pointsPerMillimetre;
            ASSERT_LT(std::stod(numbers[0]), mapLeftEdge - 2);
            EXPECT_TRUE(inkWithin(pdf, 4, std::stod(numbers[0]), std::stod(numbers[1]), mapLeftEdge - 1,
                                  std::stod(numbers[3]), listing.fixture.folder.file("edge")));
        }
    }
}

// A player's PDF has no totals: no page and no entry in its outline, one page fewer than
// the game master's.
TEST(PrintedPages, APlayersMapPrintsNoTotals) {
    REQUIRE_PDF_TOOLS();
    const testing::CampaignListing listing;
    ASSERT_EQ(listing.convert("gm", {"--pdf"}).exitStatus, 0);
    ASSERT_EQ(listing.convert("bo", {"--pdf", "--player", "Bo"}).exitStatus, 0);
    const auto pageCount = [](const std::string& pdf) {
        const std::vector<std::string> found =
            testing::matchesOf(toolOutput({"pdfinfo", pdf}), "Pages: +([0-9]+)");
        return found.empty() ? 0 : std::stoi(found.front());
    };
    const std::string gm = listing.outFile("gm", "quadrant.pdf");
    const std::string bo = listing.outFile("bo", "quadrant.pdf");
    EXPECT_EQ(pageCount(bo), pageCount(gm) - 1);
    const auto totalsEntries = [](const std::vector<std::string>& outline) {
        return std::count_if(outline.begin(), outline.end(), [](const std::string& line) {
            return line.find("Totals") != std::string::npos;
        });
    };
    EXPECT_EQ(totalsEntries(outlineLines(gm)), 1);
    EXPECT_EQ(totalsEntries(outlineLines(bo)), 0);
    EXPECT_EQ(pageTitles(bo).at(1), "Quadrant 3" + dot + "Sector 1");
    EXPECT_EQ(testing::runCommand({"qpdf", "--check", bo}, ".").exitStatus, 0);
}

// A legend drawn once and shown on many pages reads, word for word and place for place,
// as one drawn on each page; the PDF holds it once for each kind of page, as text, and
// holds no image.
TEST(PrintedPages, ALegendDrawnOnceReadsAsOneDrawnOnEveryPage) {
    REQUIRE_PDF_TOOLS();
    const ListingFolder listing(1);
    const std::vector<std::size_t> chosen{0, 2, 3, 4, 10};  // overview, sector 1, subsectors A, B, H
    const std::string whole = pdfOfPages(listing, chosen, false);
    const std::string once = pdfOfPages(listing, chosen, true);
    for (int page = 1; page <= static_cast<int>(chosen.size()); ++page) {
        SCOPED_TRACE(page);
        const std::string number = std::to_string(page);
        const auto boxes = [&](const std::string& pdf) {
            return testing::matchesOf(
                toolOutput({"pdftotext", "-f", number, "-l", number, "-bbox", pdf, "-"}),
                "(<word [^>]*>[^<]*)</word>");
        };
        std::vector<std::string> expected = boxes(whole);
        std::vector<std::string> found = boxes(once);
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        const auto legend = [](const std::string& word) { return word.ends_with(">Legend:"); };
        EXPECT_EQ(std::any_of(found.begin(), found.end(), legend), page > 1);
    }
    const std::string plain = listing.folder.file("plain.pdf");
    EXPECT_EQ(testing::runCommand({"qpdf", "--qdf", "--object-streams=disable", once, plain}, ".").exitStatus,
              0);
    const std::string objects = testing::readWholeFile(plain);
    const auto count = [&](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = objects.find(text); at != std::string::npos; at = objects.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("/Subtype /Form"), 2u);
    EXPECT_EQ(count("/Subtype /Image"), 0u);
}

TEST(PrintedPages, PaperIsTheOneAskedFor) {
    REQUIRE_PDF_TOOLS();
    const ListingFolder listing(1);
    struct Case {
        std::vector<std::string> options;
        std::string size;
    };
    for (const Case& c : std::vector<Case>{{{"--pdf"}, "595.276 x 841.89 pts (A4)"},
                                           {{"--pdf", "--paper", "a4"}, "595.276 x 841.89 pts (A4)"},
                                           {{"--pdf", "--paper", "letter"}, "612 x 792 pts (letter)"}}) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(testing::convertListing(listing, c.options).exitStatus, 0);
        const std::string info =
            toolOutput({"pdfinfo", "-f", "1", "-l", "19", listing.outFile("quadrant.pdf")});
        const std::vector<std::string> sizes = testing::matchesOf(info, "Page +[0-9]+ size: +([^\n]*)");
        ASSERT_EQ(sizes.size(), 19u);
        for (const std::string& size : sizes) EXPECT_EQ(size, c.size);
    }
}

TEST(PrintedPages, AChoiceOfPagesPrintsThoseInPrintedOrder) {
    REQUIRE_PDF_TOOLS();
    const ListingFolder listing(3);
    const std::string quadrant = "Quadrant 1" + dot;
    struct Case {
        std::string pages;
        std::vector<std::string> titles;
        std::vector<std::string> outline;
    };
    const std::vector<Case> cases{
        {"2,2:F",
         {quadrant + "Sector 2", quadrant + "Sector 2" + dot + "Subsector F"},
         {"0 Sector 2 -> 1", "1 Subsector F -> 2"}},
        {"3:B,totals",
         {quadrant + "Totals", quadrant + "Sector 3" + dot + "Subsector B"},
         {"0 Totals -> 1", "0 Sector 3 -> 2", "1 Subsector B -> 2"}},
        {"overview", {quadrant + "Overview"}, {"0 Overview -> 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        ASSERT_EQ(testing::convertListing(listing, {"--pdf", "--pages", c.pages}).exitStatus, 0);
        EXPECT_EQ(pageTitles(listing.outFile("quadrant.pdf")), c.titles);
        EXPECT_EQ(outlineLines(listing.outFile("quadrant.pdf")), c.outline);
    }
    ASSERT_EQ(testing::convertListing(listing, {"--pdf", "--pages", "1:*"}).exitStatus, 0);
    const std::vector<std::string> titles = pageTitles(listing.outFile("quadrant.pdf"));
    ASSERT_EQ(titles.size(), 17u);
    EXPECT_EQ(titles.front(), quadrant + "Sector 1");
    EXPECT_EQ(titles.back(), quadrant + "Sector 1" + dot + "Subsector P");
}

// On standard error that is no terminal, the conversion shows no progress: only the
// line that says what was written where.
TEST(PrintedPages, NoProgressWhereStandardErrorIsNoTerminal) {
    const ListingFolder listing(1);
    const testing::RunResult result = testing::runMap(
        {"--pdf", "--pages", "1:*", "--png", "--hex-pixels", "10", "--no-seed", "-o", "out", "q.dat"},
        listing.folder.path);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "korvanth-map: 1 sector of quadrant 1 -> out/index.html\n");
}

// On a terminal it counts the pages as it goes, and clears the count for the line that
// says what was written where.
TEST(PrintedPages, ProgressOnATerminalIsClearedAtTheEnd) {
    if (!testing::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const ListingFolder listing(3);
    const testing::TmuxSession session("cd " + testing::shellQuoted(listing.folder.path.string()) + " && " +
                                       testing::shellQuoted(KORVANTH_MAP_BINARY) + " --pdf -o out q.dat");
    ASSERT_TRUE(session.started);
    EXPECT_TRUE(session.waitForText(" of 53 images and pages", std::chrono::milliseconds(60000)));
    EXPECT_EQ(session.exitStatus(std::chrono::milliseconds(60000)), 0);
    const std::string screen = session.capture();
    EXPECT_NE(screen.find("korvanth-map: 3 sectors of quadrant 1 -> out/index.html"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("images and pages"), std::string::npos) << screen;
}

// A page of a sector the listing has not is a wrong command line: nothing is written.
TEST(PrintedPages, AChoiceOfASectorTheListingHasNotIsRefused) {
    const ListingFolder listing(2);
    const testing::RunResult result = testing::convertListing(listing, {"--pdf", "--pages", "1,5:A"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.errors,
              "korvanth-map: --pages names sector 5, which the listing has not (see korvanth-map --help)\n");
    EXPECT_FALSE(std::filesystem::exists(listing.out()));
}

}  // namespace
}  // namespace korvanth
