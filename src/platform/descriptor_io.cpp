#include "platform/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace korvanth {

namespace {

// A call that a signal cut short before it moved a byte is simply made again: the
// signals that end the program are acted on where the program can stop cleanly, never
// in the middle of a write.
bool callAgain(ssize_t result) { return result < 0 && errno == EINTR; }

}  // namespace

WriteAllResult writeAll(int fd, std::string_view bytes) {
    WriteAllResult result;
    while (result.written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + result.written, bytes.size() - result.written);
        if (callAgain(count)) continue;
        if (count < 0) {
            result.error = errno;
            return result;
        }
        if (count == 0) return result;
        result.written += static_cast<std::size_t>(count);
    }
    return result;
}

int readToEnd(int fd, std::string& bytes) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (callAgain(count)) continue;
        if (count < 0) return errno;
        if (count == 0) return 0;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace korvanth
