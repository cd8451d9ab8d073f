// The built program under address-space limits from too small to start up to enough:
// wherever memory runs out, it ends with the out-of-memory report and exit 1, keeping
// the whole lines it had written, and never aborts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "support/program_launch.h"

namespace korvanth {
namespace {

using namespace std::chrono_literals;
using testing::Launch;
using testing::RunResult;
using testing::TempFolder;

constexpr long coarseStep = 256L << 10;
constexpr long fineStep = 4L << 10;  // a page
constexpr long largestLimit = 64L << 20;

const std::string replies = "\nd\nv.dat\n\n\n\n\nN\n";

// The dynamic loader and the C library's own start-up, before the program's first
// statement: each says it in its own way and exits with 127, which is theirs, not the
// program's, to choose.
bool runtimeCouldNotStart(const RunResult& result) {
    return result.exitStatus == 127 &&
           (result.errors.find("error while loading shared libraries") != std::string::npos ||
            result.errors.find("cannot allocate TLS") != std::string::npos);
}

struct SweepCounts {
    int notStarted = 0;
    int outOfMemory = 0;
    int succeeded = 0;
};

struct Mode {
    const char* name;
    std::function<Launch(const TempFolder&)> launch;
    // What an out-of-memory end shows on standard output and standard error.
    std::function<void(const RunResult&)> checkReport;
};

// One run under `limit`: its outcome counted and its listing checked against the
// whole one; true when it succeeded.
bool runUnder(const Mode& mode, long limit, const std::string& listing, SweepCounts& counts) {
    SCOPED_TRACE(limit);
    TempFolder folder;
    Launch launch = mode.launch(folder);
    launch.addressSpaceLimit = limit;
    const RunResult result = testing::run(launch, 60s);
    EXPECT_EQ(result.signal, 0) << "no abort: " << result.errors;
    if (runtimeCouldNotStart(result)) {
        ++counts.notStarted;
        return false;
    }
    const std::string written =
        std::filesystem::exists(folder.file("v.dat")) ? testing::readWholeFile(folder.file("v.dat")) : "";
    if (result.exitStatus == 0) {
        ++counts.succeeded;
        EXPECT_EQ(written, listing);
        return true;
    }
    EXPECT_EQ(result.exitStatus, 1) << result.errors;
    ++counts.outOfMemory;
    mode.checkReport(result);
    EXPECT_TRUE(listing.starts_with(written)) << "a prefix of the listing, " << written.size() << " bytes";
    EXPECT_TRUE(written.empty() || written.ends_with("\r\n")) << "of whole lines";
    return false;
}

// Coarse steps up to the first limit it succeeds under, then fine steps from the last
// one it could not start under up to there.
SweepCounts sweep(const Mode& mode, const std::string& listing) {
    SweepCounts counts;
    long lastNotStarted = 0;
    long firstSuccess = 0;
    for (long limit = 1L << 20; limit <= largestLimit && firstSuccess == 0; limit += coarseStep) {
        const int notStartedBefore = counts.notStarted;
        if (runUnder(mode, limit, listing, counts)) firstSuccess = limit;
        if (counts.notStarted > notStartedBefore) lastNotStarted = limit;
    }
    EXPECT_GT(firstSuccess, 0) << "it never had enough";
    for (long limit = lastNotStarted + fineStep; limit < firstSuccess; limit += fineStep)
        runUnder(mode, limit, listing, counts);
    return counts;
}

std::string wholeListing() {
    TempFolder folder;
    Launch launch = testing::korvanthLaunch(folder);
    launch.clock.reset();
    launch.command.insert(launch.command.end(), {"--seed", "12:00:00", "--output", "v.dat", "--quiet"});
    const RunResult result = testing::run(launch);
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    return testing::readWholeFile(folder.file("v.dat"));
}

TEST(OutOfMemory, EveryLimitEndsInSuccessOrTheReport) {
    if (testing::addressSanitized)
        GTEST_SKIP() << "the sanitizer's shadow memory needs the whole address space";
    const std::string listing = wholeListing();
    ASSERT_FALSE(listing.empty());
    const std::string onStandardError = "korvanth: Out of memory\n";
    const Mode modes[] = {
        {"scripted run",
         [](const TempFolder& folder) {
             Launch launch = testing::korvanthLaunch(folder);
             launch.clock.reset();
             launch.command.insert(launch.command.end(),
                                   {"--seed", "12:00:00", "--output", "v.dat", "--quiet"});
             return launch;
         },
         [&](const RunResult& result) {
             EXPECT_EQ(result.errors, onStandardError);
             EXPECT_EQ(result.output, "");
         }},
        {"dialog on plain streams",
         [](const TempFolder& folder) {
             Launch launch = testing::korvanthLaunch(folder, replies);
             launch.clock.reset();
             launch.command.insert(launch.command.end(), {"--seed", "12:00:00"});
             return launch;
         },
         [&](const RunResult& result) {
             // Before the dialog starts the report has no screen yet, and goes to
             // standard error; in the dialog it ends what the screen shows.
             if (result.output.empty()) {
                 EXPECT_EQ(result.errors, onStandardError);
             } else {
                 EXPECT_TRUE(result.output.ends_with("\r\nOut of memory\r\n")) << result.output;
                 EXPECT_EQ(result.errors, "");
             }
         }},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        const SweepCounts counts = sweep(mode, listing);
        std::printf("%s: %d limits too small to start, %d out of memory, %d succeeded\n", mode.name,
                    counts.notStarted, counts.outOfMemory, counts.succeeded);
        EXPECT_GT(counts.outOfMemory, 0);
    }
}

}  // namespace
}  // namespace korvanth
