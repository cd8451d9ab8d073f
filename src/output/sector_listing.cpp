#include "output/sector_listing.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "generation/system_roller.h"
#include "generation/terrain_roller.h"
#include "layout/listing_layout.h"
#include "output/console_print.h"
#include "output/print_statement.h"

namespace korvanth {

namespace {

constexpr float sectorPauseSteps = 2500;
constexpr std::string_view printerStandbyLine =
    "               Standby, Generating and Printing Quadrant/Sector";

void summaryLine(OutputChannel& channel, std::string_view label, float count) {
    tabTo(channel, labelColumn);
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

// A hex line laid out in one buffer, to be printed whole: room for the longest, a
// terrain line with the wormhole's name, with some to spare.
struct LaidOutLine {
    std::array<char, 128> bytes;
    std::size_t size = 0;
};

bool append(LaidOutLine& line, std::string_view text) {
    if (text.size() > line.bytes.size() - line.size) return false;
    std::memcpy(line.bytes.data() + line.size, text.data(), text.size());
    line.size += text.size();
    return true;
}

bool appendShortNumber(LaidOutLine& line, float value, bool inField) {
    if (line.bytes.size() - line.size < shortNumberRoom) return false;
    const char* end = shortNumberText(value, inField, line.bytes.data() + line.size);
    if (end == nullptr) return false;
    line.size = static_cast<std::size_t>(end - line.bytes.data());
    return true;
}

// Nearly every hex line is printed whole from its layout; one with a number beyond the
// short ones, or one the print rules could act on (a printer line reaching its last
// column), is printed item by item.
bool printHexLineWhole(OutputChannel& channel, LaidOutLine& line) {
    return append(line, lineEnd) && printLaidOutLine(channel, std::string_view(line.bytes.data(), line.size));
}

void showPrinterStandby(Console& console) {
    for (int line = 0; line < 3; ++line) writeConsoleLine(console, "");
    writeConsoleLine(console, printerStandbyLine);
}

}  // namespace

void writePageHeader(RunState& run, OutputChannel& channel) {
    ListingCounters& listing = run.listing;
    listing.pageNumber = listing.pageNumber + 1;
    tabTo(channel, labelColumn);
    printText(channel, quadrantLabel);
    printNumber(channel, run.settings.quadrantNumber);
    printText(channel, sectorLabel);
    printNumber(channel, listing.sectorNumber);
    printText(channel, destinationLayout(run.settings.destination).pageLabel);
    printNumber(channel, listing.pageNumber);
    endPrintLine(channel);
    printEmptyLines(channel, emptyLinesAfterPageTitle);
    tabTo(channel, systemColumn);
    for (std::string_view label : columnHeaderLabels) printText(channel, label);
    endPrintLine(channel);
    printEmptyLines(channel, emptyLinesAfterColumnHeader);
}

void beginSector(RunState& run, OutputChannel& channel) {
    printEmptyLines(channel, emptyLinesBeforeSector);
    writePageHeader(run, channel);
}

void startNewPage(RunState& run, OutputChannel& channel) {
    printEmptyLines(channel, emptyLinesOfPageBreak);
    writePageHeader(run, channel);
    run.listing.pageLineCount = 0;
}

void prepareHexLine(RunState& run, OutputChannel& channel) {
    run.listing.pageLineCount = run.listing.pageLineCount + 1;
    if (run.listing.pageLineCount >= run.settings.pageLength) startNewPage(run, channel);
}

void writeSystemLine(OutputChannel& channel, float hexNumber, const SystemRecord& record) {
    LaidOutLine line;
    bool laidOut = append(line, indentTo(systemColumn)) && appendShortNumber(line, hexNumber, true);
    for (const Planet& planet : record.planets) {
        laidOut = laidOut && appendShortNumber(line, planet.planetValue, true) &&
                  appendShortNumber(line, planet.moonCount, true);
    }
    if (laidOut && printHexLineWhole(channel, line)) return;
    tabTo(channel, systemColumn);
    beginNumericField(channel);
    printNumber(channel, hexNumber);
    for (const Planet& planet : record.planets) {
        printNumber(channel, planet.planetValue);
        printNumber(channel, planet.moonCount);
    }
    endPrintLine(channel);
}

void writeTerrainLine(OutputChannel& channel, float hexNumber, TerrainClass terrainClass,
                      Destination destination) {
    const std::string_view name = terrainLineText(terrainClass, destination);
    LaidOutLine line;
    if (append(line, indentTo(terrainColumn)) && appendShortNumber(line, hexNumber, false) &&
        append(line, blanks(terrainNameGap)) && append(line, name) && printHexLineWhole(channel, line)) {
        return;
    }
    tabTo(channel, terrainColumn);
    printNumber(channel, hexNumber);
    printText(channel, blanks(terrainNameGap));
    printText(channel, name);
    endPrintLine(channel);
}

void endSector(RunState& run, OutputChannel& channel) {
    QuadrantTallies& tallies = run.tallies;
    printEmptyLines(channel, emptyLinesBeforeSummary);
    const std::array<float, 3> counts{tallies.sectorSingleSystems, tallies.sectorBinarySystems,
                                      tallies.sectorTripleSystems};
    const DestinationLayout& layout = destinationLayout(run.settings.destination);
    for (std::size_t row = 0; row < counts.size(); ++row)
        summaryLine(channel, layout.summaryLabels[row], counts[row]);
    printEmptyLines(channel, emptyLinesAfterSummary);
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
                writeTerrainLine(channel, listing.hexNumber, rollTerrain(random, destination, run.tallies),
                                 destination);
            }
        }
        endSector(run, channel);
    }
}

}  // namespace korvanth
