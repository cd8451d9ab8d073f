// ncurses is loaded only when the screen is started: a dialog on pipes and a scripted
// run never map it, and the screen on a terminal does. The dynamic loader's own record
// of the files it loads (LD_DEBUG=files) says which.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_launch.h"
#include "support/tmux_session.h"

namespace korvanth {
namespace {

using testing::Launch;
using testing::TempFolder;

const std::string terminalLibrary = "libncurses.so";

// The loader's records of every process of the run, which it writes to PREFIX.PID.
std::string loaderRecords(const TempFolder& records) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(records.path))
        text += testing::readWholeFile(entry.path().string());
    return text;
}

std::vector<std::string> loaderEnvironment(const TempFolder& records) {
    return {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + records.file("loader")};
}

TEST(TerminalLibrary, IsNotLoadedOnPipesNorInAScriptedRun) {
    const std::vector<std::vector<std::string>> argumentLists = {{}, {"--seed", "12:00:00", "--output", "-"}};
    for (const std::vector<std::string>& arguments : argumentLists) {
        TempFolder folder;
        TempFolder records;
        Launch launch = testing::korvanthLaunch(folder, "\nd\nquad.dat\n\n\n\n\nN\n");
        launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
        launch.environment = loaderEnvironment(records);
        const testing::RunResult result = testing::run(launch);
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        const std::string loaded = loaderRecords(records);
        EXPECT_NE(loaded.find("libc.so"), std::string::npos) << "the loader wrote no record";
        EXPECT_EQ(loaded.find(terminalLibrary), std::string::npos) << loaded;
    }
}

TEST(TerminalLibrary, IsLoadedWhenTheScreenStarts) {
    if (!testing::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    TempFolder records;
    std::string command = "cd " + testing::shellQuoted(folder.path.string()) + " && env TERM=tmux-256color";
    for (const std::string& entry : loaderEnvironment(records)) command += " " + testing::shellQuoted(entry);
    testing::TmuxSession session(command + " " + testing::shellQuoted(KORVANTH_BINARY));
    ASSERT_TRUE(session.started);
    ASSERT_TRUE(session.waitForText("Enter Quadrant Number", std::chrono::milliseconds(10000)))
        << session.capture();
    EXPECT_NE(loaderRecords(records).find(terminalLibrary), std::string::npos);
    session.sendKeys({"C-c"});
}

}  // namespace
}  // namespace korvanth
