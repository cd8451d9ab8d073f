// The printed pages of a quadrant, described once: which pages there are, their titles,
// which picture each shows, which piece of it and at what scale, and the totals' tables.
// The index page prints them, and korvanth-map's PDF is made of them, each page drawn as
// a picture of its own on the paper chosen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/map_model.h"
#include "map/quadrant_drawing.h"
#include "map/sector_layout.h"

namespace korvanth {

// The printed pages, in millimetres per picture unit. Every page fits within the margins
// of both A4 (190 by 277 mm) and US Letter (196 by 259 mm): 190 by 259 at most, title
// and legend included.
inline constexpr double subsectorScale = 0.625;  // a hex 25 mm across: labels 8.5 pt, values 9.5 pt
inline constexpr double sectorScale = 0.16;      // the whole sector, its edge numbers 8 pt
inline constexpr double printWidth = 190;
inline constexpr double pageMargin = 10;

enum class PageKind { Overview, Totals, Sector, Subsector };

struct PrintPage {
    PageKind kind = PageKind::Overview;
    std::size_t sectorIndex = 0;  // in the map's sectors, for a sector's pages
    int sectorNumber = 0;
    int subsector = -1;  // 0 to 15 on a subsector's page
    std::string label;   // "Sector 2 · Subsector F", the page's name within its quadrant
    std::string title;   // "Quadrant 1 · Sector 2 · Subsector F"
};

/// Every page, in the order they are printed: the overview, the totals (not on a player's
/// map, which has none), then for each sector its whole page and its sixteen subsectors A
/// to P.
std::vector<PrintPage> printPages(const QuadrantMap& map);

/// The box of its picture a page shows, in the picture's units (none for the totals).
Box pagePictureBox(const PrintPage& page);

/// Millimetres per picture unit of a page's picture.
double pagePictureScale(const PrintPage& page);

/// Whether the page shows the legend below its picture.
bool pageHasLegend(const PrintPage& page);

/// The legend as the pages show it, in its own units.
Box printedLegendBox();

/// One table of the totals: an optional heading above it, its header row, its rows, and
/// whether its last row sums up the others.
struct TotalsTable {
    std::string_view heading;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    bool lastRowSums = false;
};

/// The totals of the report as tables: systems by sector, moons and value, terrain.
std::vector<TotalsTable> totalsTables(const QuadrantMap& map);

struct Paper {
    std::string_view name;
    double width = 0;  // millimetres
    double height = 0;
};

inline constexpr Paper a4Paper{"a4", 210, 297};
inline constexpr Paper letterPaper{"letter", 215.9, 279.4};

/// How much of a page a document holds: all of it, or the page apart from its legend and
/// the legend alone in its place, for a PDF that holds the legend once for many pages.
enum class PageLayer { Whole, WithoutLegend, LegendAlone };

/// One page as an SVG document of its own, `paper` wide and high in millimetres: its
/// title, and its picture and legend or its tables, drawn from `drawing`; or one layer of it.
void appendPageSvg(std::string& out, const PrintPage& page, const Paper& paper, const QuadrantMap& map,
                   const QuadrantDrawing& drawing, PageLayer layer = PageLayer::Whole);

/// Some of the pages: "overview", "totals", "N" (sector N's whole page), "N:L" (its
/// subsector L, A to P) and "N:*" (its page and all sixteen), joined by commas.
struct PageChoice {
    PageKind kind = PageKind::Overview;
    int sectorNumber = 0;
    int subsector = -1;  // -1: the sector's whole page; allSubsectors: it and every subsector
};
inline constexpr int allSubsectors = -2;

/// Reads a choice of pages; false, with what was wrong, when it is not one.
bool readPageChoices(std::string_view text, std::vector<PageChoice>& choices, std::string& fault);

/// Whether `page` is among `choices`; every page is when there are none.
bool pageChosen(const std::vector<PageChoice>& choices, const PrintPage& page);

/// A sector that `choices` names and the map has not, or 0 when there is none.
int missingChosenSector(const std::vector<PageChoice>& choices, const QuadrantMap& map);

}  // namespace korvanth
