#include "platform/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/descriptor_io.h"
#include "platform/disc_file.h"
#include "platform/signals.h"

extern char** environ;

namespace korvanth {

namespace {

// Built when a printer is looked for, not before main: an allocation that fails before
// the program has set up its out-of-memory report could only abort.
std::vector<std::string> deviceCandidates() { return {"/dev/lp0", "/dev/usb/lp0"}; }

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
    const FileOpenResult opened = openForWriting(path, isFile ? O_APPEND | O_CREAT : 0);
    device.fd = opened.fd;
    device.isFile = opened.fd >= 0 && ::fstat(opened.fd, &status) == 0 && S_ISREG(status.st_mode);
    return opened.error;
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
    // Non-blocking, so that the write loop waits for a slow spooler where a signal
    // reaches the wait; the spooler's own end stays as it is.
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    device.fd = ends[1];
    device.spooler = child;
    return 0;
}

// Once a signal has ended the program, the spooler gets this long to finish by itself,
// and then again after it is asked to stop, before it is made to.
constexpr int spoolerMomentMilliseconds = 500;

bool endsWithin(int handle, int milliseconds) {
    pollfd ended{handle, POLLIN, 0};
    return handle >= 0 && ::poll(&ended, 1, milliseconds) > 0;
}

pid_t reap(pid_t child, int& status) {
    pid_t waited;
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        // Only without a pidfd: a signal that ends the program ends the spooler too.
        if (pendingSignal() != 0) ::kill(child, SIGKILL);
    }
    return waited;
}

// A pidfd for the child where the system has them; -1 elsewhere, and the wait is then
// waitpid's alone.
int openProcessHandle(pid_t child) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#else
    static_cast<void>(child);
    return -1;
#endif
}

// The spooler's verdict, its exit status; EINTR when a signal ended the program while
// it worked. It is reaped either way: a spooler left stalled would stay behind for ever.
int awaitSpooler(pid_t child) {
    int status = 0;
    // A pidfd makes the wait one that a signal cannot slip past.
    const int handle = openProcessHandle(child);
    if (handle >= 0 ? !waitUntilReady(handle, POLLIN) : pendingSignal() != 0) {
        for (int signalNumber : {0, SIGTERM, SIGKILL}) {
            if (signalNumber != 0) ::kill(child, signalNumber);
            if (endsWithin(handle, spoolerMomentMilliseconds)) break;
        }
    }
    if (handle >= 0) ::close(handle);
    const pid_t waited = reap(child, status);
    if (pendingSignal() != 0) return EINTR;
    return waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EPIPE;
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
    return choosePrinter(std::getenv("KORVANTH_PRINTER"), deviceCandidates(),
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
        device.isFile = false;
    }
    if (device.spooler > 0) {
        const int verdict = awaitSpooler(device.spooler);
        device.spooler = -1;
        if (verdict == EINTR || error == 0) error = verdict;
    }
    return error;
}

}  // namespace korvanth
