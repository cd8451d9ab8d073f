// The built program started on a pipe that the test keeps feeding, so that it can be
// watched, signalled and answered while it runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace korvanth::testing {

inline ProgramRun withEnvironment(const std::vector<std::string>& environment) {
    ProgramRun run;
    run.environment = environment;
    return run;
}

struct ProgramProcess {
    pid_t pid = -1;
    int input = -1;
    std::string outputFile;
    int status = 0;
    bool ended = false;

    ProgramProcess(const std::string& binary, const TempFolder& folder,
                   const std::vector<std::string>& environment = {})
        : ProgramProcess(binary, folder, withEnvironment(environment)) {}

    /// With the run's arguments, environment and limits; standard input is the test's pipe unless
    /// the run names a file, and `run.input` is typed at once.
    ProgramProcess(const std::string& binary, const TempFolder& folder, const ProgramRun& run) {
        outputFile = folder.file(".stdout");
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        const std::string library = run.clock.empty() ? std::string() : fakeTimeLibrary();
        const std::vector<std::string>& environment = run.environment;
        pid = fork();
        if (pid == 0) {
            if (chdir(folder.path.c_str()) != 0) _exit(126);
            int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = run.inputPath.empty() ? pipeEnds[0] : open(run.inputPath.c_str(), O_RDONLY);
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            close(pipeEnds[1]);
            setenv("TZ", "UTC", 1);
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
            if (!library.empty()) {
                setenv("LD_PRELOAD", library.c_str(), 1);
                setenv("FAKETIME", run.clock.c_str(), 1);
                setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
            }
            for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
            applyLimits(run);
            execProgram(binary, run);
        }
        close(pipeEnds[0]);
        input = pipeEnds[1];
        if (!run.input.empty()) type(run.input);
    }
    ~ProgramProcess() {
        if (input >= 0) close(input);
        if (!ended && pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    void type(const std::string& text) const {
        [[maybe_unused]] ssize_t written = write(input, text.data(), text.size());
    }
    std::string output() const { return readWholeFile(outputFile); }

    /// Polls until the condition holds, for at most `seconds`.
    static bool waitFor(const std::function<bool()>& condition, double seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            timespec pause{0, 2'000'000};
            nanosleep(&pause, nullptr);
        }
        return true;
    }
    bool waitForOutput(const std::string& text, double seconds = 30) const {
        return waitFor([&] { return output().find(text) != std::string::npos; }, seconds);
    }

    /// Whether the program has not ended yet.
    bool running() {
        if (!ended) ended = waitpid(pid, &status, WNOHANG) == pid;
        return !ended;
    }

    /// The exit status, or -1 when the program did not end in time (or died by a signal).
    int exitStatus(double seconds = 30) {
        if (!ended) {
            ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        }
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace korvanth::testing
