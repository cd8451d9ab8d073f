#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace korvanth {

std::optional<ClosedAtStart> fillClosedStandardDescriptors() {
    ClosedAtStart start;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lower ones are open by now, so the lowest free number is this one.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0) ::close(opened);
            return std::nullopt;
        }
        start.closed[static_cast<std::size_t>(fd)] = true;
    }
    return start;
}

}  // namespace korvanth
