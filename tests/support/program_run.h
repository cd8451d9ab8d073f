// Runs the built program as a user would on redirected streams: replies from a file
// on standard input, standard output captured, the clock frozen at a chosen time.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace korvanth::testing {

inline std::string fakeTimeLibrary() {
    for (const char* candidate :
         {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
          "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

struct ProgramRun {
    std::vector<std::string> arguments;  // after the program's name
    std::string input;
    std::string inputPath;                          // standard input from this file instead of `input`
    std::vector<std::string> environment;           // NAME=value, added to the test's own
    std::string clock = "2024-01-01 12:00:00.002";  // empty: the real clock, without libfaketime
    long fileSizeLimit = -1;
    long addressSpaceLimit = -1;         // bytes; an AddressSanitizer build cannot start under one
    std::vector<int> closedDescriptors;  // closed before the program starts
    int timeoutSeconds = 120;
};

/// Whether this build runs under AddressSanitizer, whose shadow memory needs an
/// unlimited address space.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitized = true;
#else
inline constexpr bool addressSanitized = false;
#endif

/// In the program's process, after its streams are in place: the limits and the closed
/// descriptors the run asks for.
inline void applyLimits(const ProgramRun& run) {
    if (run.fileSizeLimit >= 0) {
        rlimit limit{static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (run.addressSpaceLimit >= 0) {
        rlimit limit{static_cast<rlim_t>(run.addressSpaceLimit), static_cast<rlim_t>(run.addressSpaceLimit)};
        setrlimit(RLIMIT_AS, &limit);
    }
    for (int fd : run.closedDescriptors) close(fd);
}

/// In the program's process, last: becomes the program with the run's arguments.
[[noreturn]] inline void execProgram(const std::string& binary, const ProgramRun& run) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : run.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

struct ProgramResult {
    std::string output;
    std::string errors;   // standard error
    int exitStatus = -1;  // -1 when it did not exit by itself
    int signal = 0;
    bool timedOut = false;
};

/// Runs the program in `folder` and waits for it, killing it after the timeout.
inline ProgramResult runProgram(const std::string& binary, const TempFolder& folder, const ProgramRun& run) {
    const std::string inputFile = run.inputPath.empty() ? folder.file(".stdin") : run.inputPath;
    const std::string outputFile = folder.file(".stdout");
    const std::string errorFile = folder.file(".stderr");
    if (run.inputPath.empty()) writeWholeFile(inputFile, run.input);
    const std::string library = run.clock.empty() ? std::string() : fakeTimeLibrary();
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path.c_str()) != 0) _exit(126);
        int in = open(inputFile.c_str(), O_RDONLY);
        int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        setenv("TZ", "UTC", 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        if (!library.empty()) {
            setenv("LD_PRELOAD", library.c_str(), 1);
            setenv("FAKETIME", run.clock.c_str(), 1);
            setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
        }
        for (const std::string& entry : run.environment) putenv(const_cast<char*>(entry.c_str()));
        applyLimits(run);
        execProgram(binary, run);
    }
    ProgramResult result;
    int status = 0;
    for (int waited = 0;; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        if (waited >= run.timeoutSeconds * 100) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
        timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.output = readWholeFile(outputFile);
    result.errors = readWholeFile(errorFile);
    return result;
}

}  // namespace korvanth::testing
