// How long a full nine-sector quadrant takes to generate and write, against the floor
// of writing the same bytes in 64 KiB blocks to the same file system; and how long its
// generating and formatting take alone.
// Usage: quadrant_bench [benchmark options] [FOLDER=NAME]...: one pair of benchmarks for
// each folder, named after its file system; by default the temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/quadrant_run.h"
#include "generation/random_source.h"
#include "output/output_channel.h"
#include "platform/console.h"
#include "support/scripted_devices.h"

namespace {

using namespace korvanth;

std::string folderIn(const std::filesystem::path& base) {
    std::string pattern = (base / "korvanth-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

RunSettings defaultSettings() {
    RunSettings settings;
    settings.quadrantNumber = 1;
    settings.sectorCount = 9;
    settings.lowestValue = 23;
    settings.highestValue = 73;
    settings.pageLength = 55;
    return settings;
}

void writeQuadrant(const std::string& fileName) {
    RunState run;
    run.settings = defaultSettings();
    RandomSource random{0x58E500};
    testing::ScriptedDevices devices;
    OutputChannel channel{devices};
    Console console{devices};
    console.outFd = -1;
    openChannel(channel, Destination::DiscFile, fileName);
    runQuadrant(run, random, channel, console);
}

// Each run writes a new file, as a user's first run does: rewriting one that was just
// emptied makes some file systems (ext4) write it back at once on close.
void removeUntimed(benchmark::State& state, const std::string& file) {
    state.PauseTiming();
    ::unlink(file.c_str());
    state.ResumeTiming();
}

void quadrantTo(benchmark::State& state, const std::filesystem::path& base) {
    const std::string folder = folderIn(base);
    const std::string file = folder + "/quad.dat";
    for (auto _ : state) {
        removeUntimed(state, file);
        writeQuadrant(file);
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(file));
    std::filesystem::remove_all(folder);
}

void copyFloorTo(benchmark::State& state, const std::filesystem::path& base) {
    const std::string folder = folderIn(base);
    const std::string listing = folder + "/quad.dat";
    writeQuadrant(listing);
    std::ifstream in(listing, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string copy = folder + "/copy.dat";
    for (auto _ : state) {
        removeUntimed(state, copy);
        int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (std::size_t at = 0; at < bytes.size(); at += 65536) {
            std::size_t size = std::min<std::size_t>(65536, bytes.size() - at);
            benchmark::DoNotOptimize(::write(fd, bytes.data() + at, size));
        }
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    std::filesystem::remove_all(folder);
}

// The quadrant's own work, generating and formatting, with the file work taken away:
// its writes go to /dev/null, which takes them without copying a byte.
void generatingAlone(benchmark::State& state) {
    for (auto _ : state) writeQuadrant("/dev/null");
}

void registerFor(const std::filesystem::path& folder, const std::string& name) {
    benchmark::RegisterBenchmark(("Quadrant/" + name).c_str(), quadrantTo, folder)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CopyFloor/" + name).c_str(), copyFloorTo, folder)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("GeneratingAlone", generatingAlone)->Unit(benchmark::kMillisecond);
    if (argc == 1) registerFor(std::filesystem::temp_directory_path(), "temp");
    for (int at = 1; at < argc; ++at) {
        const std::string folder = argv[at];
        const std::size_t equals = folder.find('=');
        if (equals == std::string::npos) {
            registerFor(folder, folder);
        } else {
            registerFor(folder.substr(0, equals), folder.substr(equals + 1));
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
