// Descriptors 0, 1 and 2 belong to standard input, output and error whatever the
// caller left open: a file opened while one of them is closed would take its number,
// and text meant for the screen would land in it.
#pragma once

#include <array>
#include <optional>

namespace korvanth {

/// Which of the three, by number, the program was started with closed.
struct ClosedAtStart {
    std::array<bool, 3> closed{};
};

/// Opens /dev/null on each of the three that is closed and says which they were;
/// nothing when that fails.
std::optional<ClosedAtStart> fillClosedStandardDescriptors();

}  // namespace korvanth
