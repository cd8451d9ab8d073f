#include "layout/listing_layout.h"

#include <cstddef>
#include <limits>
#include <string>

#include "common/terrain_table.h"

namespace korvanth {

namespace {

constexpr std::string_view binarySummaryLabel = "Binary Systems   ";
constexpr std::string_view tripleSummaryLabel = "Triple Systems   ";
constexpr std::string_view totalSingleLabel = "Total Single Systems are            ";
constexpr std::string_view totalBinaryLabel = "Total Binary Systems are             ";
constexpr std::string_view totalTripleLabel = "Total Trinary Systems are            ";
constexpr std::string_view quadrantValueLabel = "Approximate Value of Quadrent is   ";

constexpr DestinationLayout discLayout{
    .pageLabel = "          Page   ",
    .summaryLabels = {"Single Systems   ", binarySummaryLabel, tripleSummaryLabel},
    .totalLabels = {totalSingleLabel, totalBinaryLabel, totalTripleLabel,
                    "Total Satellites in Quadrant are   ", quadrantValueLabel},
    .reportTitleColumn = labelColumn,
    .terrainLabelWidth = 32,
};

// The printer's report title starts at the left margin.
constexpr DestinationLayout printerLayout{
    .pageLabel = "        Page   ",
    .summaryLabels = {"Single Systems    ", binarySummaryLabel, tripleSummaryLabel},
    .totalLabels = {totalSingleLabel, totalBinaryLabel, totalTripleLabel,
                    "Total Satellites in Quadrant are  ", quadrantValueLabel},
    .reportTitleColumn = 1,
    .terrainLabelWidth = 35,
};

// A terrain label stands indented within its report line, and its count follows the "=".
constexpr int terrainLabelIndent = 3;
constexpr std::string_view terrainLabelEnd = "=   ";

std::string composeReportLabel(const TerrainRow& row, Destination destination) {
    const std::size_t end =
        static_cast<std::size_t>(terrainLabelIndent + destinationLayout(destination).terrainLabelWidth);
    std::string label(blanks(terrainLabelIndent));
    label += textFor(row.reportName, destination);
    if (destination == Destination::Printer && row.printerLeaderGap > 0) {
        label += blanks(row.printerLeaderGap);
        label.resize(end - 1, '.');
        label += ' ';
    } else {
        label.resize(end, ' ');
    }
    label += terrainLabelEnd;
    return label;
}

std::string composeLineText(const TerrainRow& row, Destination destination) {
    std::string text(blanks(row.lineIndent));
    text += textFor(row.lineName, destination);
    return text;
}

// Every class's texts for both destinations, made once from the terrain table.
struct TerrainTexts {
    std::array<std::string, terrainClassCount> lineTexts;
    std::array<std::string, terrainClassCount> reportLabels;
};

TerrainTexts composeTexts(Destination destination) {
    TerrainTexts texts;
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        const TerrainRow& row = terrainRow(static_cast<TerrainClass>(index));
        texts.lineTexts[index] = composeLineText(row, destination);
        texts.reportLabels[index] = composeReportLabel(row, destination);
    }
    return texts;
}

// The longest line is a system line whose three planet values are as wide as a float
// makes them: "%" and every digit of the largest float.
constexpr std::size_t widestValueField = 1 + std::numeric_limits<float>::max_exponent10 + 1;
constexpr std::size_t longestLine =
    indentTo(systemColumn).size() + fieldWidth + 3 * (widestValueField + fieldWidth);
// Each piece of a printer line that reaches column 80 ends with a line end of its own.
constexpr std::size_t longestLineBytes = longestLine + 2 * (longestLine / printerLineWidth + 1);

constexpr int pageHeaderLines = 1 + emptyLinesAfterPageTitle + 1 + emptyLinesAfterColumnHeader;
constexpr int mostPagesOfASector = hexesPerSector / (pageFeederPageLines - 1) + 1;
constexpr int mostLinesOfASector =
    emptyLinesBeforeSector + hexesPerSector + mostPagesOfASector * (emptyLinesOfPageBreak + pageHeaderLines) +
    emptyLinesBeforeSummary + static_cast<int>(discLayout.summaryLabels.size()) + emptyLinesAfterSummary;
constexpr int reportLines = emptyLinesBeforeReport + 1 + emptyLinesAfterReportTitle +
                            static_cast<int>(discLayout.totalLabels.size()) + emptyLinesBeforeTerrainHeading +
                            1 + emptyLinesAfterTerrainHeading + static_cast<int>(terrainClassCount);

// Made when first asked for, not as the program starts: the programs are ready for
// memory running out only once main has begun.
const TerrainTexts& terrainTexts(Destination destination) {
    static const TerrainTexts disc = composeTexts(Destination::DiscFile);
    static const TerrainTexts printer = composeTexts(Destination::Printer);
    return destination == Destination::Printer ? printer : disc;
}

}  // namespace

std::string_view terrainLineText(TerrainClass terrainClass, Destination destination) {
    return terrainTexts(destination).lineTexts[static_cast<std::size_t>(terrainClass)];
}

std::string_view terrainReportLabel(TerrainClass terrainClass, Destination destination) {
    return terrainTexts(destination).reportLabels[static_cast<std::size_t>(terrainClass)];
}

const DestinationLayout& destinationLayout(Destination destination) {
    return destination == Destination::Printer ? printerLayout : discLayout;
}

std::size_t largestListingBytes() {
    return static_cast<std::size_t>(maxSectors * mostLinesOfASector + reportLines) * longestLineBytes;
}

}  // namespace korvanth
