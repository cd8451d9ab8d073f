// The one way the tests start a program: its command, folder, standard input,
// environment, frozen clock and file size limit in a Launch; its standard output and
// standard error caught in files of its own; and a bounded wait for it to end.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace korvanth::testing {

using namespace std::chrono_literals;

/// Polls until the condition holds; false when it still fails after the timeout. A
/// condition that starts programs of its own is better polled less often.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5000ms,
                      std::chrono::milliseconds interval = 2ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
}

/// The path of the program of this name on the PATH, or "" when there is none.
inline std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
            return candidate;
        }
    }
    return {};
}

/// The text in single quotes for sh, any quote inside it escaped.
inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char character : text) {
        if (character == '\'') {
            quoted += "'\\''";
        } else {
            quoted += character;
        }
    }
    return quoted + "'";
}

inline std::string fakeTimeLibrary() {
    for (const char* candidate :
         {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
          "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

/// Whether this build runs under AddressSanitizer, whose shadow memory needs an
/// unlimited address space.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitized = true;
#else
inline constexpr bool addressSanitized = false;
#endif

struct Launch {
    std::vector<std::string> command;  // a name without a slash is looked up on the PATH
    std::filesystem::path folder = ".";
    std::string input;                      // standard input, all of it or, kept open, its start
    bool keepInputOpen = false;             // a pipe that the test goes on writing with type()
    std::optional<std::string> inputFile;   // standard input from this file instead
    std::optional<std::string> outputFile;  // standard output into this file (a FIFO, say) instead
    std::vector<std::string> environment;   // NAME=value over the test's own and the launch's; NAME: unset
    std::optional<std::string> clock;       // faketime's frozen start
    long fileSizeLimit = -1;                // bytes
    long addressSpaceLimit = -1;            // bytes; a sanitized program cannot start under one
    std::vector<int> closedDescriptors;     // closed in the program's process before it starts
};

/// The name of an environment entry with its "=", whether the entry sets or unsets it.
inline std::string entryName(const std::string& entry) { return entry.substr(0, entry.find('=')) + "="; }

/// What the launch changes in the test's environment, each name once: a later entry
/// of a name replaces an earlier one.
inline std::vector<std::string> launchEnvironment(const Launch& launch) {
    // Times read in UTC; a sanitized program neither objects to a preload before its
    // runtime nor counts as leaks what an exit in the middle leaves behind.
    std::vector<std::string> entries{"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const std::string library = launch.clock ? fakeTimeLibrary() : "";
    if (!library.empty()) {
        entries.push_back("LD_PRELOAD=" + library);
        entries.push_back("FAKETIME=" + *launch.clock);
        entries.push_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
    }
    for (const std::string& entry : launch.environment) {
        std::erase_if(entries, [&](const std::string& old) { return entryName(old) == entryName(entry); });
        entries.push_back(entry);
    }
    return entries;
}

/// The launch's command for sh, with its environment (not its folder, input or limits).
inline std::string shellCommand(const Launch& launch) {
    std::string line = "env";
    const std::vector<std::string> entries = launchEnvironment(launch);
    for (const std::string& entry : entries) {
        if (entry.find('=') == std::string::npos) line += " -u " + shellQuoted(entry);
    }
    for (const std::string& entry : entries) {
        if (entry.find('=') != std::string::npos) line += " " + shellQuoted(entry);
    }
    for (const std::string& word : launch.command) line += " " + shellQuoted(word);
    return line;
}

struct ProcessEnd {
    int exitStatus = -1;  // -1 when it did not exit by itself
    int signal = 0;
    bool timedOut = false;
};

/// The system call a process waits in (its number, as <sys/syscall.h> names them), or
/// -1 when it is running or gone.
inline long systemCallOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return in >> number ? number : -1;
}

/// Whether a process of another parent has ended: it is gone, or a zombie that its
/// parent (or whoever took it over) has not reaped yet.
inline bool hasEnded(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int index = 0; index < 3 && in >> field; ++index) {
    }
    return !in || field == "Z";
}

/// One started program; it is killed when the test lets go of it still running.
struct Process {
    TempFolder streams;  // its standard input, output and error
    pid_t pid = -1;
    int input = -1;
    ProcessEnd end;
    bool ended = false;

    explicit Process(const Launch& launch) {
        // Everything is made ready before the fork: the child only opens, moves and execs.
        std::string program = launch.command.at(0);
        if (program.find('/') == std::string::npos) program = findOnPath(program);
        std::vector<char*> arguments;
        for (const std::string& word : launch.command) arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
        for (const std::string& entry : launchEnvironment(launch)) {
            std::erase_if(environment,
                          [&](const std::string& old) { return old.starts_with(entryName(entry)); });
            if (entry.find('=') != std::string::npos) environment.push_back(entry);
        }
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment) environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);

        int inputEnds[2] = {-1, -1};
        if (launch.inputFile) {
            inputEnds[0] = ::open(launch.inputFile->c_str(), O_RDONLY | O_CLOEXEC);
        } else if (launch.keepInputOpen) {
            if (::pipe2(inputEnds, O_CLOEXEC) != 0) return;
        } else {
            writeWholeFile(streams.file("in"), launch.input);
            inputEnds[0] = ::open(streams.file("in").c_str(), O_RDONLY | O_CLOEXEC);
        }
        const int output = launch.outputFile ? ::open(launch.outputFile->c_str(), O_WRONLY | O_CLOEXEC)
                                             : ::open(streams.file("out").c_str(),
                                                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int errors =
            ::open(streams.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::string folder = launch.folder.string();
        pid = ::fork();
        if (pid == 0) {
            if (::chdir(folder.c_str()) != 0) _exit(126);
            ::dup2(inputEnds[0], STDIN_FILENO);
            ::dup2(output, STDOUT_FILENO);
            ::dup2(errors, STDERR_FILENO);
            if (launch.fileSizeLimit >= 0) {
                const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit),
                                   static_cast<rlim_t>(launch.fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (launch.addressSpaceLimit >= 0) {
                const rlimit limit{static_cast<rlim_t>(launch.addressSpaceLimit),
                                   static_cast<rlim_t>(launch.addressSpaceLimit)};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            for (int fd : launch.closedDescriptors) ::close(fd);
            ::execve(program.c_str(), arguments.data(), environmentPointers.data());
            _exit(127);
        }
        ::close(inputEnds[0]);
        ::close(output);
        ::close(errors);
        input = inputEnds[1];
        if (input >= 0) type(launch.input);
    }
    ~Process() {
        closeInput();
        if (!ended && pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    void type(std::string_view text) const {
        [[maybe_unused]] const ssize_t written = ::write(input, text.data(), text.size());
    }
    void closeInput() {
        if (input >= 0) ::close(input);
        input = -1;
    }

    std::string output() const { return readWholeFile(streams.file("out")); }
    std::string errors() const { return readWholeFile(streams.file("err")); }

    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = 30000ms) const {
        return waitUntil([&] { return output().find(text) != std::string::npos; }, timeout);
    }

    /// Whether it has not ended yet.
    bool running() {
        int status = 0;
        if (!ended && pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) noteEnd(status);
        return !ended;
    }

    /// Waits for the end; after the timeout the process is killed and that is said.
    const ProcessEnd& wait(std::chrono::milliseconds timeout = 30000ms) {
        if (ended || pid <= 0) return end;
        int status = 0;
        if (!waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            end.timedOut = true;
        }
        noteEnd(status);
        return end;
    }

    void noteEnd(int status) {
        ended = true;
        if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    }
};

struct RunResult : ProcessEnd {
    std::string output;
    std::string errors;
};

/// Runs the launch to its end, with its input closed after what it was given.
inline RunResult run(const Launch& launch, std::chrono::milliseconds timeout = 120000ms) {
    Process process(launch);
    process.closeInput();
    RunResult result;
    static_cast<ProcessEnd&>(result) = process.wait(timeout);
    result.output = process.output();
    result.errors = process.errors();
    return result;
}

/// A command in `folder`, with nothing on its input and the test's own environment.
inline RunResult runCommand(std::vector<std::string> command, const std::filesystem::path& folder) {
    Launch launch;
    launch.command = std::move(command);
    launch.folder = folder;
    return run(launch);
}

}  // namespace korvanth::testing
