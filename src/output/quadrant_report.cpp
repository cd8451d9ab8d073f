#include "output/quadrant_report.h"

#include <array>
#include <cstddef>

#include "layout/listing_layout.h"
#include "output/channel_print.h"

namespace korvanth {

namespace {

void labelledLine(OutputChannel& channel, std::string_view label, float number) {
    tabTo(channel, labelColumn);
    printText(channel, label);
    printNumber(channel, number);
    endLine(channel);
}

}  // namespace

void writeReport(const RunState& run, OutputChannel& channel) {
    const Destination destination = channel.destination;
    const DestinationLayout& layout = destinationLayout(destination);
    const QuadrantTallies& tallies = run.tallies;

    printEmptyLines(channel, emptyLinesBeforeReport);
    tabTo(channel, layout.reportTitleColumn);
    printText(channel, reportTitle);
    printNumber(channel, run.settings.quadrantNumber);
    endLine(channel);
    printEmptyLines(channel, emptyLinesAfterReportTitle);
    const std::array<float, 5> totals{tallies.totalSingleSystems, tallies.totalBinarySystems,
                                      tallies.totalTripleSystems, tallies.totalSatellites,
                                      tallies.quadrantValue};
    for (std::size_t row = 0; row < totals.size(); ++row) {
        labelledLine(channel, layout.totalLabels[row], totals[row]);
    }
    printEmptyLines(channel, emptyLinesBeforeTerrainHeading);
    tabTo(channel, labelColumn);
    printText(channel, terrainHeading);
    endLine(channel);
    printEmptyLines(channel, emptyLinesAfterTerrainHeading);
    for (std::size_t row = 0; row < terrainClassCount; ++row) {
        labelledLine(channel, terrainReportLabel(static_cast<TerrainClass>(row), destination),
                     tallies.terrainCount[row]);
    }
}

}  // namespace korvanth
