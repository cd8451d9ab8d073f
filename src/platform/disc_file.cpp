#include "platform/disc_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvanth {

namespace {

// A name such as /dev/tty must never become the program's controlling terminal.
constexpr int writeFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

FileOpenResult openWith(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        return {-1, errno};
    }
    return {fd, 0};
}

}  // namespace

FileOpenResult openExistingForWriting(const std::string& path) { return openWith(path, writeFlags); }

FileOpenResult createForWriting(const std::string& path) { return openWith(path, writeFlags | O_CREAT); }

bool isRegularFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int truncateToEmpty(int fd) { return ::ftruncate(fd, 0) == 0 ? 0 : errno; }

int seekToStart(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

}  // namespace korvanth
