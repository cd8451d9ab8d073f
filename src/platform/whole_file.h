// Reading an input whole: a file by its path, or standard input, bounded so that an
// endless or huge input is refused instead of filling memory.
#pragma once

#include <cstddef>
#include <string>

namespace korvanth {

/// Appends the file at `path` whole to `bytes`: 0, EFBIG when it holds more than `limit`
/// bytes (a regular file so large is refused before it is read), EISDIR for a folder,
/// EINTR when a signal that ends the program stopped a wait, or the errno of the
/// failure. A FIFO without a writer does not hold the open; the reads wait for one.
int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

/// The same for standard input, which stays open.
int readWholeStandardInput(std::size_t limit, std::string& bytes);

}  // namespace korvanth
