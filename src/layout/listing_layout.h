// The format of a listing: where its lines start, what their labels say, and how many
// empty lines stand between them. korvanth writes the sector listing and the quadrant
// report by it, and korvanth-map reads them back by it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/run_state.h"

namespace korvanth {

inline constexpr int hexesPerSector = 1024;
inline constexpr int maxSectors = 9;
/// The printer ends a line by itself when a character lands in this column.
inline constexpr std::size_t printerLineWidth = 80;

// The print columns (counted from 1) that lines are tabbed to.
inline constexpr std::int16_t labelColumn = 15;    // page titles, sector summaries, report lines
inline constexpr std::int16_t systemColumn = 10;   // the column header and system lines
inline constexpr std::int16_t terrainColumn = 18;  // terrain lines

inline constexpr std::array<char, 255> blankCharacters = [] {
    std::array<char, 255> characters{};
    characters.fill(' ');
    return characters;
}();

/// `count` blanks, up to 255.
constexpr std::string_view blanks(int count) {
    return {blankCharacters.data(), static_cast<std::size_t>(count)};
}

/// What a tab to `column` writes at the start of a line.
constexpr std::string_view indentTo(std::int16_t column) { return blanks(column - 1); }

// ---- The sector listing ----------------------------------------------------------------

// A sector starts on a new page after these; a page that is full ends in a page break.
inline constexpr int emptyLinesBeforeSector = 3;
inline constexpr int emptyLinesOfPageBreak = 7;

// The hex lines of a page in the two print styles; a sector's first page holds one less.
inline constexpr int standardPageLines = 55;
inline constexpr int pageFeederPageLines = 50;

// The page header: the title line, then the column header.
inline constexpr std::string_view quadrantLabel = "Quadrant  ";
inline constexpr std::string_view sectorLabel = "     Sector  ";
inline constexpr int emptyLinesAfterPageTitle = 1;
inline constexpr std::array<std::string_view, 7> columnHeaderLabels{
    "Hex Number", " Planet #1", " Moons #1", " Planet #2", " Moons #2", "  Planet #3", " Moons #3"};
inline constexpr int emptyLinesAfterColumnHeader = 1;

/// The places of each number of a system line: the hex number, then value and moons of
/// each planet, one field under each column label.
inline constexpr std::size_t fieldWidth = 9;

/// Blanks between a terrain line's hex number and its name.
inline constexpr int terrainNameGap = 8;

/// The name a terrain line shows after the gap, with the class's own indent before it.
std::string_view terrainLineText(TerrainClass terrainClass, Destination destination);

// The sector summary after the last hex: single, binary and triple systems.
inline constexpr int emptyLinesBeforeSummary = 1;
inline constexpr int emptyLinesAfterSummary = 23;

// ---- The quadrant report ---------------------------------------------------------------

inline constexpr int emptyLinesBeforeReport = 1;
inline constexpr std::string_view reportTitle = "     REPORT FOR QUADRANT ";
inline constexpr int emptyLinesAfterReportTitle = 2;
inline constexpr int emptyLinesBeforeTerrainHeading = 1;
inline constexpr std::string_view terrainHeading = "Total Of Terrain Classes Are";
inline constexpr int emptyLinesAfterTerrainHeading = 1;

/// The label of a class's report line: its name with the padding or leader up to "=".
std::string_view terrainReportLabel(TerrainClass terrainClass, Destination destination);

// ---- What the two destinations write differently ---------------------------------------

struct DestinationLayout {
    std::string_view pageLabel;                     // between the sector and the page number
    std::array<std::string_view, 3> summaryLabels;  // single, binary, triple systems of a sector
    // The report's totals: single, binary and triple systems, satellites, the quadrant's value.
    std::array<std::string_view, 5> totalLabels;
    std::int16_t reportTitleColumn;
    int terrainLabelWidth;  // from the name's first letter to the "="
};

const DestinationLayout& destinationLayout(Destination destination);

/// The most bytes a listing that korvanth writes can hold: nine sectors of the shortest
/// pages, every line as long as the longest line can be. Anything larger is no listing.
std::size_t largestListingBytes();

}  // namespace korvanth
