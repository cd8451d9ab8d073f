#include "control/program_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/scripted_devices.h"

namespace korvanth {
namespace {

using testing::ScriptedDevices;

// Both the keys and standard input run out at the first question, so that each run ends
// there with the report of the keyboard gone.
struct ShortRun {
    ScriptedDevices devices;
    Program program{devices};
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};

    explicit ShortRun(ConsoleMode mode) {
        EXPECT_EQ(::pipe(input), 0);
        EXPECT_EQ(::pipe(output), 0);
        ::close(input[1]);
        program.console.mode = mode;
        program.console.inFd = input[0];
        program.console.outFd = output[1];
    }
    ~ShortRun() {
        for (int fd : {input[0], output[0], output[1]}) ::close(fd);
    }
    ShortRun(const ShortRun&) = delete;
    ShortRun& operator=(const ShortRun&) = delete;
};

TEST(ProgramDriver, SeedsFromTheTimeGivenAndHoldsTheTitleOnAScreenOnly) {
    constexpr TimeOfDay seedTime{13, 7, 42, 99};
    struct Case {
        ConsoleMode mode;
        int pausedMilliseconds;  // the title's, then on a screen the key prompt's
    };
    for (const Case& c : {Case{ConsoleMode::Screen, 2000 + 300}, Case{ConsoleMode::Stream, 0}}) {
        SCOPED_TRACE(c.mode == ConsoleMode::Screen ? "screen" : "stream");
        ShortRun run(c.mode);
        RandomSource expected;
        seedFromTimeOfDay(expected, seedTime);
        EXPECT_EQ(runProgram(run.program, seedTime), 1);
        EXPECT_EQ(run.program.random.generatorState, expected.generatorState);
        EXPECT_EQ(run.devices.pausedMilliseconds, c.pausedMilliseconds);
    }
}

}  // namespace
}  // namespace korvanth
