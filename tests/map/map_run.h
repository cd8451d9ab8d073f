// Runs korvanth-map (or any program) with arguments in a folder, capturing what it
// writes to standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace korvanth::testing {

struct CommandResult {
    int exitStatus = -1;
    std::string output;
    std::string errors;
};

inline CommandResult runCommand(const std::vector<std::string>& command, const std::string& folder) {
    const std::string outputFile = folder + "/.command-out";
    const std::string errorFile = folder + "/.command-err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    CommandResult result;
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.output = readWholeFile(outputFile);
    result.errors = readWholeFile(errorFile);
    ::unlink(outputFile.c_str());
    ::unlink(errorFile.c_str());
    return result;
}

inline CommandResult runMap(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> command{KORVANTH_MAP_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, folder);
}

/// Whether a program of this name is on the PATH.
inline std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace korvanth::testing
