#include "platform/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "common/digit_text.h"
#include "platform/descriptor_io.h"

namespace korvanth {

namespace {

bool openTemporaryFile(MemoryFile& file) {
    const char* folder = std::getenv("TMPDIR");
    std::string name =
        std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/korvanth-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    file.fd = fd;
    file.path = name;
    file.named = true;
    return true;
}

}  // namespace

bool openMemoryFile(MemoryFile& file) {
    closeMemoryFile(file);
#ifdef MFD_CLOEXEC
    const int fd = ::memfd_create("korvanth", MFD_CLOEXEC);
    if (fd >= 0) {
        file.fd = fd;
        file.path = "/proc/self/fd/" + wholeNumberText(fd);
        file.named = false;
        // A system without /proc cannot open it by that name.
        if (::access(file.path.c_str(), W_OK) == 0) return true;
        closeMemoryFile(file);
    }
#endif
    return openTemporaryFile(file);
}

bool readMemoryFile(const MemoryFile& file, std::string& bytes) {
    bytes.clear();
    if (file.fd < 0) return false;
    // A descriptor of its own, so that the read starts at the file's start whatever the
    // writers' positions.
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const int error = readToEnd(fd, bytes);
    ::close(fd);
    return error == 0;
}

void closeMemoryFile(MemoryFile& file) {
    if (file.fd >= 0) ::close(file.fd);
    if (file.named) ::unlink(file.path.c_str());
    file = MemoryFile{};
}

}  // namespace korvanth
