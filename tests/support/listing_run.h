// Runs the listing and the report of one quadrant into files of a temporary folder.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "common/run_state.h"
#include "control/quadrant_run.h"
#include "generation/random_source.h"
#include "output/output_channel.h"
#include "platform/console.h"
#include "support/scripted_devices.h"
#include "support/temp_folder.h"

namespace korvanth::testing {

/// The answers of a run and where its listing goes.
struct ListingSettings : RunSettings {
    Destination destination = Destination::DiscFile;
};

struct ListingRun {
    TempFolder folder;
    RunState run;
    RandomSource random;
    ScriptedDevices devices;
    OutputChannel channel{devices};
    Console console{devices};
    std::string screenFile = folder.file("screen.txt");
    std::string printerFile = folder.file("printer.txt");

    ListingRun() {
        console.mode = ConsoleMode::Stream;
        console.outFd = ::open(screenFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    ~ListingRun() {
        closeChannel(channel);
        ::close(console.outFd);
    }
    ListingRun(const ListingRun&) = delete;
    ListingRun& operator=(const ListingRun&) = delete;

    /// The whole output of one run with these settings, from the generator state given.
    std::string produce(const ListingSettings& settings, std::uint32_t generatorState = 0x58E500) {
        random.generatorState = generatorState;
        run = RunState{};
        run.settings = settings;
        const std::string discFile = folder.file("quad.dat");
        if (settings.destination == Destination::Printer) devices.printTo(printerFile);
        openChannel(channel, settings.destination, discFile);
        runQuadrant(run, random, channel, console);
        return readWholeFile(settings.destination == Destination::DiscFile ? discFile : printerFile);
    }

    std::string screen() const { return readWholeFile(screenFile); }
};

inline ListingSettings discSettings(float sectorCount, float pageLength = 55) {
    ListingSettings settings;
    settings.quadrantNumber = 1;
    settings.sectorCount = sectorCount;
    settings.lowestValue = 23;
    settings.highestValue = 73;
    settings.pageLength = pageLength;
    return settings;
}

}  // namespace korvanth::testing
