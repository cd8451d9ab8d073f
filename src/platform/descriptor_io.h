// Reading and writing a descriptor whole: the one write loop and the one read loop that
// every writer and reader of the program goes through, so that what an interrupted or
// partial call means is decided in one place.
//
// A signal that ends the program ends only waiting: bytes that a descriptor takes (or
// gives) at once still go, but as soon as the loop would have to wait, it stops with
// EINTR. A wait is made safe against a signal that comes just before it in one of two
// ways: the descriptor was opened non-blocking (the program's own pipes and FIFOs), so a
// full pipe says EAGAIN and the loop waits in waitUntilReady; or, for a descriptor the
// program did not open (standard output, standard input), the loop waits until the
// descriptor is ready before each call and moves no more than a ready pipe takes whole.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace korvanth {

enum class Waiting {
    WhenRefused,      // call at once; wait when a non-blocking descriptor refuses
    BeforeEachPiece,  // wait until ready before each call (a blocking pipe or terminal)
};

struct WriteAllResult {
    std::size_t written = 0;
    int error = 0;  // errno; 0 with written short of the size: the file took no more
};

/// How a descriptor that the program did not open is written: at once when it never
/// makes a writer wait (a regular file, /dev/null), else waiting before each piece.
Waiting waitingFor(int fd);

/// Writes all bytes, going on after partial writes until the file refuses; the error is
/// EINTR when a signal that ends the program stopped the loop from waiting.
WriteAllResult writeAll(int fd, std::string_view bytes, Waiting waiting = Waiting::WhenRefused);

/// Appends everything up to the end of input to `bytes`; 0, EFBIG when more than `limit`
/// bytes come, EINTR when a signal that ends the program stopped the loop from waiting,
/// or the errno of the failure.
int readToEnd(int fd, std::string& bytes, Waiting waiting = Waiting::WhenRefused,
              std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace korvanth
