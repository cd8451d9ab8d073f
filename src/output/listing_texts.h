// The fixed texts of the listing and the report, in the two destinations' wording.
#pragma once

#include <array>
#include <string_view>

#include "common/run_state.h"

namespace korvanth {

struct DestinationTexts {
    std::string_view pageLabel;
    std::string_view firstSummaryLabel;
    std::string_view satellitesLabel;
    std::array<std::string_view, terrainClassCount> terrainLabels;
};

const DestinationTexts& destinationTexts(Destination destination);

inline constexpr std::string_view quadrantLabel = "Quadrant  ";
inline constexpr std::string_view sectorLabel = "     Sector  ";
inline constexpr std::array<std::string_view, 7> columnHeaderLabels{
    "Hex Number", " Planet #1", " Moons #1", " Planet #2", " Moons #2", "  Planet #3", " Moons #3"};
inline constexpr std::string_view binarySummaryLabel = "Binary Systems   ";
inline constexpr std::string_view tripleSummaryLabel = "Triple Systems   ";
inline constexpr std::string_view terrainNameSeparator = "        ";
inline constexpr std::string_view systemLineField = "#########";
inline constexpr std::string_view printerStandbyLine =
    "               Standby, Generating and Printing Quadrant/Sector";

inline constexpr std::string_view reportTitle = "     REPORT FOR QUADRANT ";
inline constexpr std::string_view totalSingleLabel = "Total Single Systems are            ";
inline constexpr std::string_view totalBinaryLabel = "Total Binary Systems are             ";
inline constexpr std::string_view totalTripleLabel = "Total Trinary Systems are            ";
inline constexpr std::string_view quadrantValueLabel = "Approximate Value of Quadrent is   ";
inline constexpr std::string_view terrainClassesHeading = "Total Of Terrain Classes Are";

}  // namespace korvanth
