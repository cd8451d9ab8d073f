#include "platform/disc_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"

namespace korvanth {

namespace {

// A name such as /dev/tty must never become the program's controlling terminal.
constexpr int writeFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

// A FIFO tells nobody when its reader comes, so a writer looks again this often.
constexpr int readerLookMilliseconds = 20;

bool isFifo(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

}  // namespace

// Opened non-blocking, the open never waits in the kernel where a signal could be missed.
// Only a FIFO keeps that: a device such as a printer port would refuse writes at once
// instead of waiting, and say nothing when it is ready again.
FileOpenResult openForWriting(const std::string& path, int flags) {
    for (;;) {
        const int fd = ::open(path.c_str(), writeFlags | flags | O_NONBLOCK, 0666);
        if (fd >= 0) {
            struct stat status {};
            if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            }
            return {fd, 0};
        }
        const int error = errno;
        if (error != EINTR && (error != ENXIO || !isFifo(path))) return {-1, error};
        if (pendingSignal() != 0) return {-1, EINTR};
        waitUntilReady(-1, 0, readerLookMilliseconds);
    }
}

FileOpenResult openExistingForWriting(const std::string& path) { return openForWriting(path, 0); }

FileOpenResult createForWriting(const std::string& path) { return openForWriting(path, O_CREAT); }

bool hasLengthToCut(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

int truncateToEmpty(int fd) { return ::ftruncate(fd, 0) == 0 ? 0 : errno; }

int seekToStart(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

}  // namespace korvanth
