// Thin wrappers over the file calls the disc file and the printer need; each hands
// back the errno of a failure and decides nothing.
#pragma once

#include <string>

namespace korvanth {

struct FileOpenResult {
    int fd = -1;
    int error = 0;  // errno, 0 when fd is open
};

/// Opens `path` for writing with `flags` besides O_WRONLY (mode 0666 less the umask for a
/// new file). A FIFO without a reader is waited for, until a reader comes or a signal
/// that ends the program is noted (then EINTR); a FIFO stays open non-blocking, for the
/// write loop to wait on.
FileOpenResult openForWriting(const std::string& path, int flags);
/// Opens an existing file for writing, position 0, without emptying it.
FileOpenResult openExistingForWriting(const std::string& path);
/// Creates a file (mode 0666 less the umask) and opens it for writing.
FileOpenResult createForWriting(const std::string& path);
/// Whether the open file is a regular file with something in it: the only kind with a
/// length to cut.
bool hasLengthToCut(int fd);
/// Cuts the file to length 0; 0 or errno.
int truncateToEmpty(int fd);
/// Moves the write position to the start; 0 or errno.
int seekToStart(int fd);
/// Closes the descriptor; 0 or errno.
int closeFile(int fd);

}  // namespace korvanth
