#include "output/sector_listing.h"

#include "generation/system_roller.h"
#include "generation/terrain_roller.h"
#include "output/console_print.h"
#include "output/listing_texts.h"
#include "output/print_statement.h"

namespace korvanth {

namespace {

constexpr float hexesPerSector = 1024;
constexpr int linesAfterPageBreak = 7;
constexpr int linesAfterSummary = 23;
constexpr float sectorPauseSteps = 2500;

void emptyLines(OutputChannel& channel, int count) {
    for (int line = 0; line < count; ++line) printEmptyLine(channel);
}

void summaryLine(OutputChannel& channel, std::string_view label, float count) {
    tabTo(channel, 15);
    printText(channel, label);
    printNumber(channel, count);
    endPrintLine(channel);
}

// The pause after each sector is a short idle count, not a timed wait.
void sectorPause() {
    // The empty statement keeps the compiler from dropping the count, without sending
    // the counter through memory on every step.
    for (float step = 1; step <= sectorPauseSteps; step = step + 1) __asm__ __volatile__("");
}

void showPrinterStandby(Console& console) {
    for (int line = 0; line < 3; ++line) writeConsoleLine(console, "");
    writeConsoleLine(console, printerStandbyLine);
}

}  // namespace

void writePageHeader(RunState& run, OutputChannel& channel) {
    ListingCounters& listing = run.listing;
    listing.pageNumber = listing.pageNumber + 1;
    tabTo(channel, 15);
    printText(channel, quadrantLabel);
    printNumber(channel, run.settings.quadrantNumber);
    printText(channel, sectorLabel);
    printNumber(channel, listing.sectorNumber);
    printText(channel, destinationTexts(run.settings.destination).pageLabel);
    printNumber(channel, listing.pageNumber);
    endPrintLine(channel);
    printEmptyLine(channel);
    tabTo(channel, 10);
    for (std::string_view label : columnHeaderLabels) printText(channel, label);
    endPrintLine(channel);
    printEmptyLine(channel);
}

void beginSector(RunState& run, OutputChannel& channel) {
    emptyLines(channel, 3);
    writePageHeader(run, channel);
}

void startNewPage(RunState& run, OutputChannel& channel) {
    emptyLines(channel, linesAfterPageBreak);
    writePageHeader(run, channel);
    run.listing.pageLineCount = 0;
}

void prepareHexLine(RunState& run, OutputChannel& channel) {
    run.listing.pageLineCount = run.listing.pageLineCount + 1;
    if (run.listing.pageLineCount >= run.settings.pageLength) startNewPage(run, channel);
}

void writeSystemLine(OutputChannel& channel, float hexNumber, const SystemRecord& record) {
    tabTo(channel, 10);
    printText(channel, "");
    beginNumericField(channel, systemLineField);
    printNumber(channel, hexNumber);
    for (const Planet& planet : record.planets) {
        printNumber(channel, planet.planetValue);
        printNumber(channel, planet.moonCount);
    }
    endPrintLine(channel);
}

void writeTerrainLine(OutputChannel& channel, float hexNumber, std::string_view listingName) {
    tabTo(channel, 18);
    printNumber(channel, hexNumber);
    printText(channel, terrainNameSeparator);
    printText(channel, listingName);
    endPrintLine(channel);
}

void endSector(RunState& run, OutputChannel& channel) {
    QuadrantTallies& tallies = run.tallies;
    printEmptyLine(channel);
    summaryLine(channel, destinationTexts(run.settings.destination).firstSummaryLabel,
                tallies.sectorSingleSystems);
    summaryLine(channel, binarySummaryLabel, tallies.sectorBinarySystems);
    summaryLine(channel, tripleSummaryLabel, tallies.sectorTripleSystems);
    emptyLines(channel, linesAfterSummary);
    tallies.totalSingleSystems = tallies.totalSingleSystems + tallies.sectorSingleSystems;
    tallies.totalBinarySystems = tallies.totalBinarySystems + tallies.sectorBinarySystems;
    tallies.totalTripleSystems = tallies.totalTripleSystems + tallies.sectorTripleSystems;
    run.listing.pageLineCount = 0;
    tallies.sectorSingleSystems = 0;
    tallies.sectorBinarySystems = 0;
    tallies.sectorTripleSystems = 0;
    sectorPause();
}

void runSectors(RunState& run, RandomSource& random, OutputChannel& channel, Console& console) {
    ListingCounters& listing = run.listing;
    const float sectorCount = run.settings.sectorCount;
    const Destination destination = run.settings.destination;
    for (listing.sectorNumber = 1; listing.sectorNumber <= sectorCount;
         listing.sectorNumber = listing.sectorNumber + 1) {
        if (destination == Destination::Printer) showPrinterStandby(console);
        beginSector(run, channel);
        for (listing.hexNumber = 1; listing.hexNumber <= hexesPerSector;
             listing.hexNumber = listing.hexNumber + 1) {
            prepareHexLine(run, channel);
            if (rollHexForSystem(random)) {
                writeSystemLine(channel, listing.hexNumber, rollSystem(random, run).record);
            } else {
                writeTerrainLine(channel, listing.hexNumber,
                                 rollTerrain(random, destination, run.tallies).listingName);
            }
        }
        endSector(run, channel);
    }
}

}  // namespace korvanth
