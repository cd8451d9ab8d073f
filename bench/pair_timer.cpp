// Times two commands side by side: each is started directly (no shell), with its own
// standard input and output, the two alternate pair after pair, and the figure is the
// median of the pairs' ratios, which a machine shared with other work disturbs far less
// than a ratio of two separate means.
//
// Usage: pair_timer [--runs N] [--warmup N] [--goal G] COMMAND ::: COMMAND
// COMMAND: NAME [--stdin FILE] [--stdout FILE] [--env NAME=VALUE]... [--remove PATH]...
//          -- PROGRAM ARGUMENT...
// --remove: a file or folder taken away before every run, so that each run writes anew.
// Every command gets the environment its --env options make, and nothing else; its
// standard error goes to /dev/null. Beside the times it prints each command's minor page
// faults (the median over its runs, from wait4's resource use) and its system calls (one
// more run under `strace -f -c`, when strace is installed).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Command {
    std::string name;
    std::string input = "/dev/null";
    std::string output = "/dev/null";
    std::vector<std::string> environment;
    std::vector<std::string> removed;
    std::vector<std::string> arguments;
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "pair_timer: %s\nusage: pair_timer [--runs N] [--warmup N] [--goal G] COMMAND ::: COMMAND\n"
                 "COMMAND: NAME [--stdin FILE] [--stdout FILE] [--env NAME=VALUE]... [--remove PATH]... "
                 "-- PROGRAM ARGUMENT...\n",
                 why);
    std::exit(2);
}

// Reads one command from args[at], up to ":::" or the end; returns where it stopped.
std::size_t readCommand(const std::vector<std::string>& args, std::size_t at, Command& command) {
    if (at >= args.size()) usage("a command is missing");
    command.name = args[at++];
    auto value = [&](const char* option) -> const std::string& {
        if (at + 1 >= args.size()) usage(option);
        ++at;
        return args[at++];
    };
    while (at < args.size() && args[at] != "--") {
        const std::string& option = args[at];
        if (option == "--stdin") {
            command.input = value("--stdin needs a file");
        } else if (option == "--stdout") {
            command.output = value("--stdout needs a file");
        } else if (option == "--env") {
            command.environment.push_back(value("--env needs NAME=VALUE"));
        } else if (option == "--remove") {
            command.removed.push_back(value("--remove needs a path"));
        } else {
            usage(("unknown option " + option).c_str());
        }
    }
    if (at >= args.size()) usage("a command needs -- and its program");
    ++at;
    while (at < args.size() && args[at] != ":::") command.arguments.push_back(args[at++]);
    if (command.arguments.empty()) usage("a command needs its program");
    return at;
}

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct RunResult {
    double seconds;
    long minorFaults;
};

RunResult runOnce(const Command& command, const std::vector<std::string>& tracer = {}) {
    for (const std::string& path : command.removed) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::vector<char*> argv;
    for (const std::string& argument : tracer) argv.push_back(const_cast<char*>(argument.c_str()));
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : command.environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child, as a shell's redirections are: part of the command's time.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, command.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // What a command says on standard error would bury the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = now();
    pid_t child = -1;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "pair_timer: cannot start %s: %s\n", argv[0], std::strerror(error));
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
    }
    const double seconds = now() - start;
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "pair_timer: %s ended by signal %d\n", command.name.c_str(), WTERMSIG(status));
        std::exit(1);
    }
    return {seconds, usage.ru_minflt};
}

// The system calls of one run, from strace's summary ("... calls errors total"); -1
// without strace.
long systemCalls(const Command& command) {
    const char* strace = "/usr/bin/strace";
    if (access(strace, X_OK) != 0) return -1;
    char report[] = "/tmp/pair-timer-calls-XXXXXX";
    const int fd = mkstemp(report);
    if (fd < 0) return -1;
    close(fd);
    runOnce(command, {strace, "-f", "-c", "-o", report, "--"});
    long calls = -1;
    if (FILE* in = std::fopen(report, "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, in) != nullptr) {
            std::vector<std::string> fields;
            for (char* field = std::strtok(line, " \t\n"); field != nullptr;
                 field = std::strtok(nullptr, " \t\n")) {
                fields.emplace_back(field);
            }
            if (fields.size() >= 5 && fields.back() == "total") calls = std::atol(fields[3].c_str());
        }
        std::fclose(in);
    }
    unlink(report);
    return calls;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int runs = 200;
    int warmup = 10;
    double goal = 0;
    std::size_t at = 0;
    while (at < args.size() && args[at].rfind("--", 0) == 0) {
        if (at + 1 >= args.size()) usage("an option needs its value");
        if (args[at] == "--runs") {
            runs = std::atoi(args[at + 1].c_str());
        } else if (args[at] == "--warmup") {
            warmup = std::atoi(args[at + 1].c_str());
        } else if (args[at] == "--goal") {
            goal = std::atof(args[at + 1].c_str());
        } else {
            usage(("unknown option " + args[at]).c_str());
        }
        at += 2;
    }
    if (runs < 1) usage("--runs must be at least 1");
    Command first;
    Command second;
    at = readCommand(args, at, first);
    if (at >= args.size()) usage("the second command is missing");
    readCommand(args, at + 1, second);

    for (int run = 0; run < warmup; ++run) {
        runOnce(first);
        runOnce(second);
    }
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    std::vector<double> ratios;
    std::vector<double> firstFaults;
    std::vector<double> secondFaults;
    for (int run = 0; run < runs; ++run) {
        // Turn about, so that neither always runs with the caches the other left.
        RunResult a{};
        RunResult b{};
        if (run % 2 == 0) {
            a = runOnce(first);
            b = runOnce(second);
        } else {
            b = runOnce(second);
            a = runOnce(first);
        }
        firstTimes.push_back(a.seconds);
        secondTimes.push_back(b.seconds);
        firstFaults.push_back(static_cast<double>(a.minorFaults));
        secondFaults.push_back(static_cast<double>(b.minorFaults));
        ratios.push_back(a.seconds / b.seconds);
    }
    const long firstCalls = systemCalls(first);
    const long secondCalls = systemCalls(second);
    std::printf("  %-14s median %7.3f ms, %5.0f minor faults, %4ld system calls\n", first.name.c_str(),
                median(firstTimes) * 1e3, median(firstFaults), firstCalls);
    std::printf("  %-14s median %7.3f ms, %5.0f minor faults, %4ld system calls\n", second.name.c_str(),
                median(secondTimes) * 1e3, median(secondFaults), secondCalls);
    const double ratio = median(ratios);
    std::printf("  ratio %s / %s: %.2f (median of %d pairs, middle half %.2f to %.2f)", first.name.c_str(),
                second.name.c_str(), ratio, runs, quantile(ratios, 0.25), quantile(ratios, 0.75));
    if (goal > 0) std::printf("; goal at most %.2f: %s", goal, ratio <= goal ? "met" : "NOT MET");
    std::printf("\n");
    return 0;
}
