// Reading and writing a descriptor whole: the one write loop and the one read loop that
// every writer and reader of the program goes through, so that what an interrupted or
// partial call means is decided in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvanth {

struct WriteAllResult {
    std::size_t written = 0;
    int error = 0;  // errno; 0 with written short of the size: the file took no more
};

/// Writes all bytes, going on after partial writes until the file refuses.
WriteAllResult writeAll(int fd, std::string_view bytes);

/// Appends everything up to the end of input to `bytes`; 0 or the errno of the failure.
int readToEnd(int fd, std::string& bytes);

}  // namespace korvanth
