#include "platform/descriptor_io.h"

#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/signals.h"

namespace korvanth {

namespace {

// What a pipe that polls ready is sure to take, or give, without blocking.
constexpr std::size_t readyPiece = PIPE_BUF;

bool mustWait(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

Waiting waitingFor(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return Waiting::BeforeEachPiece;
    const bool devNull = S_ISCHR(status.st_mode) && major(status.st_rdev) == 1 && minor(status.st_rdev) == 3;
    return S_ISREG(status.st_mode) || devNull ? Waiting::WhenRefused : Waiting::BeforeEachPiece;
}

WriteAllResult writeAll(int fd, std::string_view bytes, Waiting waiting) {
    WriteAllResult result;
    const auto stopped = [&result] {
        result.error = EINTR;
        return result;
    };
    while (result.written < bytes.size()) {
        std::size_t piece = bytes.size() - result.written;
        if (waiting == Waiting::BeforeEachPiece) {
            if (!waitUntilReady(fd, POLLOUT)) return stopped();
            piece = std::min(piece, readyPiece);
        }
        const ssize_t count = ::write(fd, bytes.data() + result.written, piece);
        if (count > 0) {
            result.written += static_cast<std::size_t>(count);
            // A blocking write that a signal cut short would only block again.
            if (static_cast<std::size_t>(count) < piece && pendingSignal() != 0) return stopped();
            continue;
        }
        if (count == 0) return result;
        const int error = errno;
        if (mustWait(error)) {
            if (!waitUntilReady(fd, POLLOUT)) return stopped();
        } else if (error == EINTR) {
            if (pendingSignal() != 0) return stopped();
        } else {
            result.error = error;
            return result;
        }
    }
    return result;
}

int readToEnd(int fd, std::string& bytes, Waiting waiting, std::size_t limit) {
    char buffer[1 << 16];
    for (;;) {
        if (waiting == Waiting::BeforeEachPiece && !waitUntilReady(fd, POLLIN)) return EINTR;
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            if (static_cast<std::size_t>(count) > limit - std::min(limit, bytes.size())) return EFBIG;
            bytes.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count == 0) return 0;
        const int error = errno;
        if (mustWait(error)) {
            if (!waitUntilReady(fd, POLLIN)) return EINTR;
        } else if (error == EINTR) {
            if (pendingSignal() != 0) return EINTR;
        } else {
            return error;
        }
    }
}

}  // namespace korvanth
