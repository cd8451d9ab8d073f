// The built program on the streams a careless caller may hand it: closed standard
// descriptors, and reply lines without end, under a limited address space.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "support/golden_texts.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

using namespace std::chrono_literals;
using testing::korvanthLaunch;
using testing::Launch;
using testing::Process;
using testing::quadrantPrompt;
using testing::RunResult;
using testing::TempFolder;

// Far more than the program needs (it runs in 8 MiB), far less than the lines below.
constexpr long addressSpace = 48L << 20;
constexpr std::size_t hugeLineBytes = 64u << 20;

// The figure in kB that /proc/PID/status gives for `field` ("VmHWM:"), or -1.
long statusFigure(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    long value = -1;
    while (status >> name) {
        if (name == field && status >> value) return value;
    }
    return -1;
}

// The bytes the process has read so far, from /proc/PID/io.
long long bytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") return value;
    }
    return 0;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// libfaketime keeps a descriptor open in the program, which would fill the closed one:
// these runs take the real clock, so the hexes are unknown but the shape of the listing
// (its lines, its headers) is not.
TEST(StreamLimits, ClosedStandardDescriptorsNeverBecomeADestination) {
    testing::ListingRun engine;
    testing::ListingSettings printerSettings = testing::discSettings(3);
    printerSettings.destination = Destination::Printer;
    const std::vector<std::string> printerListing = linesOf(engine.produce(printerSettings));
    const std::vector<std::string> discListing = linesOf(engine.produce(testing::discSettings(3)));
    struct Case {
        const char* name;
        std::vector<int> closed;
        std::string input;
        bool printer;
    };
    // Every sector after the first shows its standby line while the printer is open.
    for (const Case& c : {Case{"printer, standard output closed", {1}, "\np\n3\n\n\nN\n", true},
                          Case{"printer, standard output and error closed", {1, 2}, "\np\n3\n\n\nN\n", true},
                          Case{"disc, standard output closed", {1}, "\nd\nq.dat\n3\n\n\n\nN\n", false}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Launch launch = korvanthLaunch(folder, c.input);
        launch.clock.reset();
        launch.closedDescriptors = c.closed;
        launch.environment = {"KORVANTH_PRINTER=" + folder.file("printer.txt")};
        const RunResult result = testing::run(launch);
        EXPECT_EQ(result.exitStatus, 0);
        const std::string written = testing::readWholeFile(folder.file(c.printer ? "printer.txt" : "q.dat"));
        EXPECT_EQ(written.find("Standby"), std::string::npos) << "screen text in the listing";
        const std::vector<std::string> lines = linesOf(written);
        const std::vector<std::string>& expected = c.printer ? printerListing : discListing;
        ASSERT_EQ(lines.size(), expected.size());
        // Three empty lines, the title line, an empty line, the column header, an empty line.
        for (std::size_t line = 0; line < 7; ++line) EXPECT_EQ(lines[line], expected[line]) << line;
    }
}

// `--output -` names standard output; one the program was started without is /dev/null
// by then, and a listing sent there would be lost behind a success.
TEST(StreamLimits, ListingOntoAClosedStandardOutputIsRefused) {
    struct Case {
        const char* name;
        std::vector<int> closed;
        int status;
        std::string errors;
    };
    const std::string notReady = "korvanth: Disk not ready in module VARLO    at address 1A2F:0162\n";
    for (const Case& c : {Case{"standard output closed", {1}, 1, notReady},
                          Case{"standard output and error closed", {1, 2}, 1, ""},
                          Case{"standard input closed", {0}, 0, ""}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Launch launch = korvanthLaunch(folder);
        launch.clock.reset();  // libfaketime's own descriptor would fill the closed one
        launch.command.insert(launch.command.end(),
                              {"--seed", "12:00:00", "--sectors", "1", "--output", "-"});
        launch.closedDescriptors = c.closed;
        const RunResult result = testing::run(launch);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.errors, c.errors);
        if (c.status == 0) {
            EXPECT_TRUE(result.output.starts_with("\r\n\r\n\r\n")) << "the listing";
        } else {
            EXPECT_EQ(result.output, "") << "nothing reaches the test's own standard output";
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 0) << "no file made";
    }
}

TEST(StreamLimits, ClosedStandardInputIsTheEndOfInput) {
    TempFolder folder;
    Launch launch = korvanthLaunch(folder);
    launch.closedDescriptors = {0};
    const RunResult result = testing::run(launch);
    EXPECT_EQ(result.exitStatus, 1);
    const std::string report = testing::reportLine(FatalError::InputPastEndOfFile, CodeLocation::ConsoleRead);
    EXPECT_TRUE(result.output.ends_with(quadrantPrompt + report)) << result.output;
}

// A reply line of 64 MiB keeps what the reply rules read of it: its first 255
// characters, and a Ctrl+C wherever it stands.
TEST(StreamLimits, HugeReplyLineIsReadInBoundedMemory) {
    struct Case {
        const char* name;
        char filler;
        std::string lineEnd;
        std::string rest;
        int status;
        std::string shown;  // what follows the first prompt
    };
    const std::string digits(255, '7');
    for (const Case& c :
         {Case{"digits", '7', "\r\n", "\nd\n\n1\n\n\n\nN\n", 0,
               digits + "\r\n\r\nOverflow\r\nRedo from start\r\n" + quadrantPrompt + "\r\n"},
          Case{"broken off at its end", 'x', "\x03\n", "", 130, std::string(255, 'x') + "*Break*"}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string inputFile = folder.file("replies");
        {
            std::ofstream input(inputFile, std::ios::binary);
            const std::string block(1 << 20, c.filler);
            for (std::size_t written = 0; written < hugeLineBytes; written += block.size()) input << block;
            input << c.lineEnd << c.rest;
        }
        Launch launch = korvanthLaunch(folder);
        launch.inputFile = inputFile;
        if (!testing::addressSanitized) launch.addressSpaceLimit = addressSpace;
        const RunResult result = testing::run(launch);
        EXPECT_EQ(result.signal, 0) << "no abort";
        EXPECT_EQ(result.exitStatus, c.status);
        const std::size_t prompt = result.output.find(quadrantPrompt);
        ASSERT_NE(prompt, std::string::npos) << result.output;
        EXPECT_EQ(result.output.substr(prompt + quadrantPrompt.size(), c.shown.size()), c.shown);
    }
}

// `korvanth </dev/zero`: a line that never ends is read on, in the same little memory,
// until a signal ends the program.
TEST(StreamLimits, EndlessInputIsReadInBoundedMemory) {
    TempFolder folder;
    Launch launch = korvanthLaunch(folder);
    launch.inputFile = "/dev/zero";
    if (!testing::addressSanitized) launch.addressSpaceLimit = addressSpace;
    Process program(launch);
    constexpr long long enough = 1LL << 30;
    ASSERT_TRUE(
        testing::waitUntil([&] { return bytesRead(program.pid) > enough || !program.running(); }, 30s));
    ASSERT_TRUE(program.running()) << "ended with status " << program.end.exitStatus;
    const long peakKilobytes = statusFigure(program.pid, "VmHWM:");
    EXPECT_GT(peakKilobytes, 0);
    EXPECT_LT(peakKilobytes, 128L << 10) << "a gibibyte read, a little memory kept";
    ::kill(program.pid, SIGTERM);
    EXPECT_EQ(program.wait().exitStatus, 143);
    EXPECT_TRUE(program.output().ends_with(quadrantPrompt));
}

}  // namespace
}  // namespace korvanth
