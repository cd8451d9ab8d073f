// How long a full nine-sector quadrant takes to generate and write, against the floor
// of writing the same bytes in 64 KiB blocks to the same file system; and how long its
// generating and formatting take alone. For the web page's figures (bench/web_bench.mjs)
// the same work as the page's engine does it, with no file system: generating into
// memory, and reading a nine-sector listing back and drawing its index page.
// Usage: quadrant_bench [benchmark options] [FOLDER=NAME]...: one pair of benchmarks for
// each folder, named after its file system; by default the temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/command_line.h"
#include "control/quadrant_run.h"
#include "generation/random_source.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/quadrant_drawing.h"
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

// The seed bench/web_bench.mjs gives the page's engine, for the same listing on both sides.
constexpr std::string_view webSeed = "12:00:00.00";

// The quadrant into `fileName`, or with none into `fd`, as a listing to standard output
// is; of the web figures' seed when asked.
void writeQuadrant(const std::string& fileName, int fd = -1, bool webSeeded = false) {
    RunState run;
    run.settings = defaultSettings();
    RandomSource random{0x58E500};
    if (webSeeded) seedFromTimeOfDay(random, *parseTimeOfDay(webSeed));
    testing::ScriptedDevices devices;
    OutputChannel channel{devices};
    Console console{devices};
    console.outFd = -1;
    if (fd < 0) {
        openChannel(channel, Destination::DiscFile, fileName);
    } else {
        openChannelToStandardOutput(channel);
        channel.disc.fd = fd;
    }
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

// The page's engine writes its listing into a file in the module's memory and reads it
// back: here into a file that lives in memory alone (memfd), written over in place, as
// the module's memory is used again from run to run, and read back the same way.
void generatingIntoMemory(benchmark::State& state) {
    const int file = ::memfd_create("quadrant", MFD_CLOEXEC);
    std::string listing;
    for (auto _ : state) {
        ::lseek(file, 0, SEEK_SET);
        writeQuadrant("", ::dup(file), true);  // the run closes what it wrote into
        listing.resize(static_cast<std::size_t>(::lseek(file, 0, SEEK_CUR)));
        benchmark::DoNotOptimize(::pread(file, listing.data(), listing.size(), 0));
    }
    ::close(file);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(listing.size()));
}

// What the page does with a listing it opens: reads it back and draws korvanth-map's
// index page of it, in memory (korvanthReadListing, then the index page's export).
void readingAndDrawing(benchmark::State& state) {
    const std::string folder = folderIn(std::filesystem::temp_directory_path());
    const std::string file = folder + "/quad.dat";
    writeQuadrant(file, -1, true);
    std::ifstream in(file, std::ios::binary);
    const std::string listing{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove_all(folder);
    for (auto _ : state) {
        const ListingParse parsed = parseListing(listing);
        if (!parsed.ok) state.SkipWithError("the listing does not read back");
        const DrawingOptions looks;
        const std::string page = indexHtml(parsed.map, looks, drawQuadrant(parsed.map, looks));
        benchmark::DoNotOptimize(page.data());
    }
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
    benchmark::RegisterBenchmark("GeneratingIntoMemory", generatingIntoMemory)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadingAndDrawing", readingAndDrawing)->Unit(benchmark::kMillisecond);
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
