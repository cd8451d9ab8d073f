// A helper process that reads a FIFO for a while and then stops reading, as a printer
// or a pipe's reader that has stalled.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace korvanth::testing {

/// Opens the FIFO for reading, keeps the first `take` bytes it reads in the file `kept`,
/// and then reads no more until it is killed.
struct StalledReader {
    pid_t pid = -1;
    std::string keptFile;

    StalledReader(const std::string& fifo, std::size_t take, const std::string& kept) : keptFile(kept) {
        pid = fork();
        if (pid != 0) return;
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        std::string taken;
        char buffer[4096];
        while (fd >= 0 && taken.size() < take) {
            const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, take - taken.size()));
            if (got <= 0) break;
            taken.append(buffer, static_cast<std::size_t>(got));
        }
        writeWholeFile(keptFile + ".part", taken);
        std::filesystem::rename(keptFile + ".part", keptFile);
        for (;;) ::pause();
    }
    ~StalledReader() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    StalledReader(const StalledReader&) = delete;
    StalledReader& operator=(const StalledReader&) = delete;

    bool hasStalled() const { return std::filesystem::exists(keptFile); }
};

}  // namespace korvanth::testing
