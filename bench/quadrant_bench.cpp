// How long a full nine-sector quadrant takes to generate and write, against the floor
// of writing the same bytes in 64 KiB blocks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "generation/random_source.h"
#include "output/output_channel.h"
#include "output/quadrant_report.h"
#include "output/sector_listing.h"
#include "platform/console.h"

namespace {

using namespace korvanth;

std::string folderIn(const std::filesystem::path& base) {
    std::string pattern = (base / "korvanth-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

RunSettings defaultSettings(const std::string& fileName) {
    RunSettings settings;
    settings.quadrantNumber = 1;
    settings.destination = Destination::DiscFile;
    settings.fileName = fileName;
    settings.sectorCount = 9;
    settings.lowestValue = 23;
    settings.highestValue = 73;
    settings.pageLength = 55;
    return settings;
}

void writeQuadrant(const std::string& fileName) {
    RunState run;
    run.settings = defaultSettings(fileName);
    RandomSource random{0x58E500};
    OutputChannel channel;
    Console console;
    console.outFd = -1;
    openChannel(channel, run.settings);
    runSectors(run, random, channel, console);
    writeReport(run, channel);
}

void quadrantTo(benchmark::State& state, const std::filesystem::path& base) {
    const std::string folder = folderIn(base);
    const std::string file = folder + "/quad.dat";
    for (auto _ : state) writeQuadrant(file);
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(file));
    std::filesystem::remove_all(folder);
}

void QuadrantToFile(benchmark::State& state) { quadrantTo(state, std::filesystem::temp_directory_path()); }

// tmpfs keeps the file in memory: what is left is the program's own work.
void QuadrantToMemory(benchmark::State& state) {
    quadrantTo(state,
               std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path());
}

void CopyFloorToFile(benchmark::State& state) {
    const std::string folder = folderIn(std::filesystem::temp_directory_path());
    const std::string listing = folder + "/quad.dat";
    writeQuadrant(listing);
    std::ifstream in(listing, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string copy = folder + "/copy.dat";
    for (auto _ : state) {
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

}  // namespace

BENCHMARK(QuadrantToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(QuadrantToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyFloorToFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
