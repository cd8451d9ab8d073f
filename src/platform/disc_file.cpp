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

WriteAllResult writeAll(int fd, std::string_view bytes) {
    WriteAllResult result;
    while (result.written < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + result.written, bytes.size() - result.written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = errno;
            return result;
        }
        if (count == 0) {
            return result;
        }
        result.written += static_cast<std::size_t>(count);
    }
    return result;
}

int closeFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

}  // namespace korvanth
