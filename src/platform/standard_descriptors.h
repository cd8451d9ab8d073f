// Descriptors 0, 1 and 2 belong to standard input, output and error whatever the
// caller left open: a file opened while one of them is closed would take its number,
// and text meant for the screen would land in it.
#pragma once

namespace korvanth {

/// Opens /dev/null on each of the three that is closed; false when that fails.
bool fillClosedStandardDescriptors();

}  // namespace korvanth
