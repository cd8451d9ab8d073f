#include "output/quadrant_report.h"

#include "output/listing_texts.h"
#include "output/print_statement.h"

namespace korvanth {

namespace {

void labelledLine(OutputChannel& channel, std::string_view label, float number) {
    tabTo(channel, 15);
    printText(channel, label);
    printNumber(channel, number);
    endPrintLine(channel);
}

}  // namespace

void writeReport(const RunState& run, OutputChannel& channel) {
    const Destination destination = run.settings.destination;
    const DestinationTexts& texts = destinationTexts(destination);
    const QuadrantTallies& tallies = run.tallies;

    printEmptyLine(channel);
    // The printer's title starts at the left margin; the disc's at column 15.
    if (destination == Destination::DiscFile) tabTo(channel, 15);
    printText(channel, reportTitle);
    printNumber(channel, run.settings.quadrantNumber);
    endPrintLine(channel);
    printEmptyLine(channel);
    printEmptyLine(channel);
    labelledLine(channel, totalSingleLabel, tallies.totalSingleSystems);
    labelledLine(channel, totalBinaryLabel, tallies.totalBinarySystems);
    labelledLine(channel, totalTripleLabel, tallies.totalTripleSystems);
    labelledLine(channel, texts.satellitesLabel, tallies.totalSatellites);
    labelledLine(channel, quadrantValueLabel, tallies.quadrantValue);
    printEmptyLine(channel);
    tabTo(channel, 15);
    printText(channel, terrainClassesHeading);
    endPrintLine(channel);
    printEmptyLine(channel);
    for (std::size_t row = 0; row < terrainClassCount; ++row) {
        labelledLine(channel, texts.terrainLabels[row], tallies.terrainCount[row]);
    }
    if (destination == Destination::DiscFile) closeChannel(channel);
}

}  // namespace korvanth
