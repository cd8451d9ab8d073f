#include "platform/printer_device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/descriptor_io.h"
#include "platform/disc_file.h"

extern char** environ;

namespace korvanth {

namespace {

const std::vector<std::string> deviceCandidates{"/dev/lp0", "/dev/usb/lp0"};

bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Empty entries are skipped: a spooler taken from the current directory would be a
// surprise.
std::string findOnPath(std::string_view searchPath, std::string_view program) {
    while (!searchPath.empty()) {
        std::size_t end = searchPath.find(':');
        std::string_view folder = searchPath.substr(0, end);
        searchPath = end == std::string_view::npos ? std::string_view{} : searchPath.substr(end + 1);
        if (folder.empty()) {
            continue;
        }
        std::string candidate = std::string(folder) + "/" + std::string(program);
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

// A file standing in for the printer collects every run, as paper does.
int openDevice(PrinterDevice& device, const std::string& path) {
    struct stat status {};
    bool isFile = ::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode);
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    if (isFile) {
        flags |= O_APPEND | O_CREAT;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        return errno;
    }
    device.fd = fd;
    return 0;
}

// The spooler's messages would land on the program's screen: they go to /dev/null,
// and its verdict is its exit status.
int startSpooler(PrinterDevice& device, const std::string& program) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return errno;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char name[] = "lp";
    char* arguments[] = {name, nullptr};
    pid_t child = -1;
    int error = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        return error;
    }
    device.fd = ends[1];
    device.spooler = child;
    return 0;
}

}  // namespace

PrinterPlace choosePrinter(const char* named, const std::vector<std::string>& devices,
                           std::string_view searchPath) {
    if (named != nullptr && *named != '\0') {
        return {PrinterPlace::Kind::Device, named};
    }
    for (const std::string& device : devices) {
        if (exists(device)) {
            return {PrinterPlace::Kind::Device, device};
        }
    }
    std::string spooler = findOnPath(searchPath, "lp");
    if (!spooler.empty()) {
        return {PrinterPlace::Kind::Spooler, spooler};
    }
    return {};
}

PrinterPlace findPrinter() {
    const char* searchPath = std::getenv("PATH");
    return choosePrinter(std::getenv("KORVANTH_PRINTER"), deviceCandidates,
                         searchPath == nullptr ? "" : searchPath);
}

int openPrinter(PrinterDevice& device, const PrinterPlace& place) {
    switch (place.kind) {
        case PrinterPlace::Kind::Device:
            return openDevice(device, place.path);
        case PrinterPlace::Kind::Spooler:
            return startSpooler(device, place.path);
        case PrinterPlace::Kind::None:
            break;
    }
    return ENODEV;
}

int writePrinter(PrinterDevice& device, std::string_view bytes) {
    WriteAllResult result = writeAll(device.fd, bytes);
    if (result.error != 0) {
        return result.error;
    }
    // A printer that takes nothing and reports nothing is not ready.
    return result.written < bytes.size() ? EAGAIN : 0;
}

int closePrinter(PrinterDevice& device) {
    int error = 0;
    if (device.fd >= 0) {
        error = closeFile(device.fd);
        device.fd = -1;
    }
    if (device.spooler > 0) {
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(device.spooler, &status, 0);
        } while (waited < 0 && errno == EINTR);
        device.spooler = -1;
        bool succeeded = waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!succeeded && error == 0) {
            error = EPIPE;
        }
    }
    return error;
}

}  // namespace korvanth
