#include "output/quadrant_report.h"

#include <array>
#include <cstddef>

#include "layout/listing_layout.h"
#include "output/channel_print.h"
#include "output/line_printer.h"

namespace korvanth {

namespace {

void labelledLine(OutputChannel& channel, std::string_view label, float number) {
    printLine(channel, std::array{tabItem(labelColumn), textItem(label), valueItem(number)});
}

}  // namespace

void writeReport(const RunState& run, OutputChannel& channel) {
    const Destination destination = channel.destination;
    const DestinationLayout& layout = destinationLayout(destination);
    const QuadrantTallies& tallies = run.tallies;

    printEmptyLines(channel, emptyLinesBeforeReport);
    printLine(channel, std::array{tabItem(layout.reportTitleColumn), textItem(reportTitle),
                                  valueItem(run.settings.quadrantNumber)});
    printEmptyLines(channel, emptyLinesAfterReportTitle);
    const std::array<float, 5> totals{tallies.totalSingleSystems, tallies.totalBinarySystems,
                                      tallies.totalTripleSystems, tallies.totalSatellites,
                                      tallies.quadrantValue};
    for (std::size_t row = 0; row < totals.size(); ++row) {
        labelledLine(channel, layout.totalLabels[row], totals[row]);
    }
    printEmptyLines(channel, emptyLinesBeforeTerrainHeading);
    printLine(channel, std::array{tabItem(labelColumn), textItem(terrainHeading)});
    printEmptyLines(channel, emptyLinesAfterTerrainHeading);
    for (std::size_t row = 0; row < terrainClassCount; ++row) {
        labelledLine(channel, terrainReportLabel(static_cast<TerrainClass>(row), destination),
                     tallies.terrainCount[row]);
    }
}

}  // namespace korvanth
