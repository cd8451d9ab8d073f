// korvanth-map stopped by a signal, given more than any listing, or short of memory:
// it ends with the signal's status or a clear message, never an abort, and leaves
// neither a staging folder nor a partial output folder behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layout/listing_layout.h"
#include "map/listing_parser.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::folderContents;
using testing::Launch;
using testing::Process;
using testing::TempFolder;

std::string nineSectorListing() {
    testing::ListingRun run;
    return run.produce(testing::discSettings(9), 0x2468AC);
}

Launch mapLaunch(const TempFolder& folder, const std::vector<std::string>& arguments) {
    Launch launch;
    launch.command = {KORVANTH_MAP_BINARY};
    launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
    launch.folder = folder.path;
    return launch;
}

// Hidden entries are the staging folders; nothing else of the tests is hidden.
bool holdsHiddenEntry(const fs::path& folder) {
    for (const std::string& name : folderContents(folder)) {
        if (name.starts_with(".")) return true;
    }
    return false;
}

// The files in the staging folder inside `folder`, or -1 when there is none.
int stagedFiles(const fs::path& folder) {
    for (const std::string& name : folderContents(folder)) {
        if (name.starts_with(".")) return static_cast<int>(folderContents(folder / name).size());
    }
    return -1;
}

struct SignalCase {
    int signalNumber;
    int status;
};
const std::vector<SignalCase> endingSignals{{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}};

// A listing read from a FIFO whose writer has given half of it and waits: the signal
// ends the wait.
TEST(MapLimits, SignalEndsTheWaitForAListingThatDoesNotCome) {
    const std::string listing = nineSectorListing();
    for (const SignalCase& s : endingSignals) {
        SCOPED_TRACE(s.signalNumber);
        TempFolder folder;
        const std::string fifo = folder.file("listing.fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        Process map(mapLaunch(folder, {"-o", "out", "listing.fifo"}));
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, listing.data(), 30000), 30000);
        ASSERT_TRUE(testing::waitUntil([&] {
            const long call = testing::systemCallOf(map.pid);
            int waiting = 0;
            return (call == SYS_read || call == SYS_ppoll || call == SYS_poll) &&
                   ::ioctl(writer, FIONREAD, &waiting) == 0 && waiting == 0;
        }));
        ::kill(map.pid, s.signalNumber);
        EXPECT_EQ(map.wait(10s).exitStatus, s.status);
        EXPECT_EQ(map.errors(), "") << "a signal is not a failure to report";
        ::close(writer);
        EXPECT_EQ(folderContents(folder.path), (std::vector<std::string>{"listing.fifo"}));
    }
}

// The signal comes at chosen moments of the writing: once the staging folder holds no
// file yet, one file, two and so on up to all of them, or after the end. The staging
// folder never stays, and the output folder holds all of its old files or all new ones.
TEST(MapLimits, SignalAtAnyMomentLeavesNoStagingFolderAndNoHalfOutput) {
    TempFolder folder;
    testing::writeWholeFile(folder.file("q.dat"), nineSectorListing());
    ASSERT_EQ(testing::runMap({"--csv", "--json", "-o", "new", "q.dat"}, folder.path).exitStatus, 0);
    std::vector<std::string> newFiles = folderContents(folder.path / "new");
    newFiles.push_back("notes.txt");
    std::sort(newFiles.begin(), newFiles.end());
    const std::vector<std::string> oldFiles{"index.html", "notes.txt"};
    const std::string newIndex = testing::readWholeFile(folder.file("new/index.html"));
    const fs::path out = folder.path / "out";
    int interrupted = 0;
    for (int round = 0; round < 40; ++round) {
        const SignalCase& s = endingSignals[static_cast<std::size_t>(round) % endingSignals.size()];
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(out);
        fs::create_directory(out);
        testing::writeWholeFile((out / "notes.txt").string(), "the game master's notes");
        testing::writeWholeFile((out / "index.html").string(), "old index");
        Process map(mapLaunch(folder, {"--csv", "--json", "-o", "out", "q.dat"}));
        const int moment = round % 14;
        testing::waitUntil([&] { return stagedFiles(out) >= moment || !map.running(); }, 10s, 0ms);
        if (map.running()) ::kill(map.pid, s.signalNumber);
        const testing::ProcessEnd& end = map.wait(10s);
        ASSERT_TRUE(end.exitStatus == 0 || end.exitStatus == s.status) << end.exitStatus << " " << end.signal;
        interrupted += end.exitStatus == s.status;
        EXPECT_FALSE(holdsHiddenEntry(out));
        EXPECT_FALSE(holdsHiddenEntry(folder.path));
        const std::vector<std::string> files = folderContents(out);
        const std::string index = testing::readWholeFile((out / "index.html").string());
        EXPECT_TRUE((files == oldFiles && index == "old index") || (files == newFiles && index == newIndex))
            << files.size() << " files";
        EXPECT_EQ(testing::readWholeFile((out / "notes.txt").string()), "the game master's notes");
    }
    EXPECT_GT(interrupted, 0) << "no signal came before the end";
}

// /dev/zero and a file of three gigabytes: refused as no listings at all, quickly and
// with the bound, instead of read into memory until it runs out.
TEST(MapLimits, InputLargerThanTheListingsOfAFileIsRefused) {
    TempFolder folder;
    const std::string huge = folder.file("huge.dat");
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
        ::close(fd);
    }
    const std::string bound = " is larger than 16 of the largest listings korvanth writes (" +
                              std::to_string(largestListingBytes() * maxListingsInAFile) +
                              " bytes at most)\n";
    for (const std::string& input : {std::string("/dev/zero"), huge}) {
        SCOPED_TRACE(input);
        Launch launch = mapLaunch(folder, {"-o", "out", input});
        if (!testing::addressSanitized) launch.addressSpaceLimit = 256L << 20;
        const testing::RunResult result = testing::run(launch, 60s);
        EXPECT_EQ(result.signal, 0) << "no abort";
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.errors, "korvanth-map: " + input + bound);
        EXPECT_FALSE(fs::exists(folder.path / "out"));
    }
}

TEST(MapLimits, TheBoundHoldsTheLargestListings) {
    // Nine sectors of the page feeder's pages with values as wide as they come, on the
    // printer, which also breaks the long lines: within the bound, and not far within.
    testing::ListingSettings settings = testing::discSettings(9, static_cast<float>(pageFeederPageLines));
    settings.destination = Destination::Printer;
    settings.lowestValue = 3.4e38f;
    settings.highestValue = 3.4e38f;
    testing::ListingRun run;
    const std::size_t largest = run.produce(settings).size();
    EXPECT_LE(largest, largestListingBytes());
    EXPECT_GT(largest * 4, largestListingBytes());
}

// Address spaces from too small to start up to enough: wherever memory runs out, the
// conversion says so and exits with 1, and the output folder keeps its old files.
TEST(MapLimits, RunningOutOfMemoryIsReportedWithExitOne) {
    if (testing::addressSanitized)
        GTEST_SKIP() << "the sanitizer's shadow memory needs the whole address space";
    TempFolder folder;
    testing::writeWholeFile(folder.file("q.dat"), nineSectorListing());
    int outOfMemory = 0;
    int converted = 0;
    for (long limit = 4L << 20; limit <= 16L << 20; limit += 128L << 10) {
        SCOPED_TRACE(limit);
        const fs::path out = folder.path / "out";
        fs::remove_all(out);
        fs::create_directory(out);
        testing::writeWholeFile((out / "notes.txt").string(), "the game master's notes");
        Launch launch = mapLaunch(folder, {"--csv", "--json", "-o", "out", "q.dat"});
        launch.addressSpaceLimit = limit;
        const testing::RunResult result = testing::run(launch, 60s);
        ASSERT_EQ(result.signal, 0) << "no abort: " << result.errors;
        // Too little for the loader to start the program at all, which it says in its own words.
        if (result.errors.find("error while loading shared libraries") != std::string::npos ||
            result.errors.find("cannot allocate TLS data structures") != std::string::npos)
            continue;
        EXPECT_FALSE(holdsHiddenEntry(out));
        EXPECT_FALSE(holdsHiddenEntry(folder.path));
        if (result.exitStatus == 1) {
            ++outOfMemory;
            EXPECT_EQ(result.errors, "korvanth-map: out of memory\n");
            EXPECT_EQ(folderContents(out), (std::vector<std::string>{"notes.txt"}));
        } else {
            ASSERT_EQ(result.exitStatus, 0) << result.errors;
            ++converted;
            // The notes, index.html, overview.svg, nine sector pictures and both exports.
            EXPECT_EQ(folderContents(out).size(), 14u);
        }
    }
    EXPECT_GT(outOfMemory, 0);
    EXPECT_GT(converted, 0);
}

}  // namespace
}  // namespace korvanth
