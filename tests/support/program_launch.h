// The two programs under test as the process launcher starts them.
#pragma once

#include <string>
#include <vector>

#include "support/process_launcher.h"
#include "support/temp_folder.h"

namespace korvanth::testing {

/// The clock the program is frozen at: its seed gives the listings the tests expect.
inline const std::string noonClock = "2024-01-01 12:00:00.002";

/// korvanth in `folder` at noon, its replies the lines of `input`.
inline Launch korvanthLaunch(const TempFolder& folder, const std::string& input = "") {
    Launch launch;
    launch.command = {KORVANTH_BINARY};
    launch.folder = folder.path;
    launch.input = input;
    launch.clock = noonClock;
    return launch;
}

/// korvanth-map with these arguments in `folder`, to its end.
inline RunResult runMap(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    std::vector<std::string> command{KORVANTH_MAP_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, folder);
}

}  // namespace korvanth::testing
