#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_io.h"

namespace korvanth {

namespace {

int readOpened(int fd, std::size_t limit, std::string& bytes) {
    struct stat status {};
    ::fstat(fd, &status);
    if (S_ISDIR(status.st_mode)) return EISDIR;
    const bool regular = S_ISREG(status.st_mode);
    if (regular && static_cast<std::size_t>(status.st_size) > limit) return EFBIG;
    if (status.st_size > 0) bytes.reserve(bytes.size() + static_cast<std::size_t>(status.st_size));
    return readToEnd(fd, bytes, regular ? Waiting::WhenRefused : Waiting::BeforeEachPiece, limit);
}

}  // namespace

int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
    // Opened non-blocking, a FIFO without a writer does not hold the open; the reads
    // then wait for one where a signal reaches the wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int failure = readOpened(fd, limit, bytes);
    ::close(fd);
    return failure;
}

int readWholeStandardInput(std::size_t limit, std::string& bytes) {
    return readOpened(STDIN_FILENO, limit, bytes);
}

}  // namespace korvanth
