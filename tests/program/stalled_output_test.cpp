// The built program writing where nobody reads: FIFOs and pipes whose reader stalls or
// never comes, and a spooler that stops. A signal must end the program in order at
// once, with the exit status of the signal and no failure report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_launch.h"
#include "support/stalled_reader.h"

namespace korvanth {
namespace {

using namespace std::chrono_literals;
using testing::Launch;
using testing::Process;
using testing::StalledReader;
using testing::TempFolder;

// Whether the program waits for a device, in one of the calls it may wait in: before
// and after the waits were made so that a signal ends them.
bool waitsForADevice(pid_t pid) {
    const long call = testing::systemCallOf(pid);
    return call == SYS_write || call == SYS_openat || call == SYS_wait4 || call == SYS_ppoll ||
           call == SYS_poll;
}

// korvanth in `folder`, its replies typed at once, the pipe kept open.
Launch typedLaunch(const TempFolder& folder, const std::string& input) {
    Launch launch = testing::korvanthLaunch(folder, input);
    launch.keepInputOpen = true;
    return launch;
}

struct SignalCase {
    int signalNumber;
    int status;
};
const std::vector<SignalCase> endingSignals{{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}};

std::string manyWrongReplies() {
    std::string replies;
    for (int reply = 0; reply < 3000; ++reply) replies += "x\n";
    return replies;
}

// Each way of writing where the reader takes a little and then stops: the program fills
// the pipe and waits; the signal must end that wait.
TEST(StalledOutput, SignalEndsAWriteThatWaitsForAStalledReader) {
    struct Case {
        const char* name;
        std::string input;
        bool printer;
        bool standardOutput;
    };
    const std::vector<Case> cases{
        {"printer FIFO", "\np\n\n\n\nN\n", true, false},
        {"disc file FIFO", "\nd\nstalled.fifo\n\n\n\n\nN\n", false, false},
        {"standard output", manyWrongReplies(), false, true},
    };
    for (const Case& c : cases) {
        for (const SignalCase& s : endingSignals) {
            SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(s.signalNumber));
            TempFolder folder;
            const std::string fifo = folder.file("stalled.fifo");
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            const StalledReader reader(fifo, 1000, folder.file("kept"));
            Launch launch = typedLaunch(folder, c.input);
            if (c.printer) launch.environment = {"KORVANTH_PRINTER=" + fifo};
            if (c.standardOutput) launch.outputFile = fifo;
            Process program(launch);
            ASSERT_TRUE(
                testing::waitUntil([&] { return reader.hasStalled() && waitsForADevice(program.pid); }, 60s));
            ::kill(program.pid, s.signalNumber);
            EXPECT_EQ(program.wait(10s).exitStatus, s.status);
            if (!c.standardOutput) {
                EXPECT_TRUE(program.output().ends_with("Quadrant/Sector\r\n")) << "no report after a signal";
            }
        }
    }
}

// A FIFO without a reader: the open itself waits, and a signal must end it without a
// failure report.
TEST(StalledOutput, SignalEndsAnOpenThatWaitsForAReader) {
    struct Case {
        const char* name;
        std::string input;
        bool printer;
        std::string shownLast;
    };
    const std::vector<Case> cases{
        {"disc file", "\nd\nlonely.fifo\n\n\n\n\nN\n", false,
         "     Save Filename <QUAD.DAT>  lonely.fifo\r\n"},
        {"printer", "\np\n\n\n\nN\n", true, "Standby, Generating and Printing Quadrant/Sector\r\n"},
    };
    for (const Case& c : cases) {
        for (const SignalCase& s : endingSignals) {
            SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(s.signalNumber));
            TempFolder folder;
            const std::string fifo = folder.file("lonely.fifo");
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            Launch launch = typedLaunch(folder, c.input);
            if (c.printer) launch.environment = {"KORVANTH_PRINTER=" + fifo};
            Process program(launch);
            ASSERT_TRUE(testing::waitUntil(
                [&] { return program.output().ends_with(c.shownLast) && waitsForADevice(program.pid); },
                60s));
            ::kill(program.pid, s.signalNumber);
            EXPECT_EQ(program.wait(10s).exitStatus, s.status);
            EXPECT_TRUE(program.output().ends_with(c.shownLast)) << program.output();
        }
    }
}

// The spooler `lp` stands in as a script: one that never reads what it is given, and one
// that reads it all but never ends. Either way the signal ends the program's wait, and
// the spooler does not stay behind.
TEST(StalledOutput, SignalEndsTheWaitForAStalledSpooler) {
    struct Case {
        const char* name;
        const char* script;
    };
    for (const Case& c : {Case{"never reads", "echo $$ >lp.pid\nexec sleep 1000\n"},
                          Case{"never ends", "cat >lp.out\necho $$ >lp.pid\nexec sleep 1000\n"}}) {
        SCOPED_TRACE(c.name);
        if (std::filesystem::exists("/dev/lp0") || std::filesystem::exists("/dev/usb/lp0")) {
            GTEST_SKIP() << "this machine has a printer, which comes before the spooler";
        }
        TempFolder folder;
        const std::string bin = folder.file("bin");
        std::filesystem::create_directory(bin);
        testing::writeWholeFile(bin + "/lp", std::string("#!/bin/sh\n") + c.script);
        ::chmod((bin + "/lp").c_str(), 0755);
        Launch launch = typedLaunch(folder, "\np\n\n\n\nN\n");
        launch.environment = {"KORVANTH_PRINTER", "PATH=" + bin + ":/usr/bin:/bin"};
        Process program(launch);
        ASSERT_TRUE(testing::waitUntil(
            [&] { return std::filesystem::exists(folder.file("lp.pid")) && waitsForADevice(program.pid); },
            60s));
        const pid_t spooler = std::stoi(testing::readWholeFile(folder.file("lp.pid")));
        ::kill(program.pid, SIGTERM);
        EXPECT_EQ(program.wait(10s).exitStatus, 143);
        EXPECT_TRUE(testing::waitUntil([&] { return ::kill(spooler, 0) != 0; }, 10s))
            << "the spooler stayed behind";
        ::kill(spooler, SIGKILL);
    }
}

}  // namespace
}  // namespace korvanth
