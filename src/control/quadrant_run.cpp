#include "control/quadrant_run.h"

#include <string_view>

#include "generation/system_roller.h"
#include "generation/terrain_roller.h"
#include "layout/listing_layout.h"
#include "output/console_print.h"
#include "output/quadrant_report.h"
#include "output/sector_listing.h"

namespace korvanth {

namespace {

constexpr float sectorPauseSteps = 2500;
constexpr std::string_view printerStandbyLine =
    "               Standby, Generating and Printing Quadrant/Sector";

void showPrinterStandby(Console& console) {
    for (int line = 0; line < 3; ++line) writeConsoleLine(console, "");
    writeConsoleLine(console, printerStandbyLine);
}

// The pause after each sector is a short idle count, not a timed wait.
void sectorPause() {
    // The empty statement keeps the compiler from dropping the count, without sending
    // the counter through memory on every step.
    for (float step = 1; step <= sectorPauseSteps; step = step + 1) __asm__ __volatile__("");
}

}  // namespace

void runQuadrant(RunState& run, RandomSource& random, OutputChannel& channel, Console& console) {
    ListingCounters& listing = run.listing;
    const float sectorCount = run.settings.sectorCount;
    const float hexCount = hexesPerSector;
    const Destination destination = channel.destination;
    for (listing.sectorNumber = 1; listing.sectorNumber <= sectorCount;
         listing.sectorNumber = listing.sectorNumber + 1) {
        if (destination == Destination::Printer) {
            writeOutPrinter(channel);
            showPrinterStandby(console);
        }
        beginSector(run, channel);
        for (listing.hexNumber = 1; listing.hexNumber <= hexCount;
             listing.hexNumber = listing.hexNumber + 1) {
            if (rollHexForSystem(random)) {
                writeSystemLine(run, channel, rollSystem(random, run).record);
            } else {
                writeTerrainLine(run, channel, rollTerrain(random, destination, run.tallies));
            }
        }
        endSector(run, channel);
        // As the title's, the pause is for the screen: on plain streams nobody sees it.
        if (console.mode == ConsoleMode::Screen) sectorPause();
    }
    writeReport(run, channel);
    closeChannel(channel);
}

}  // namespace korvanth
