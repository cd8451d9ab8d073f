// The real-time clock: read once to seed the random source, and waited on in pauses.
#pragma once

#include "common/run_state.h"

namespace korvanth {

/// The local time of day; hundredths are the sub-second part cut, never rounded up.
TimeOfDay readTimeOfDay();

/// Sleeps for the time given; true when a signal asking the program to end cut the
/// sleep short (any other signal does not).
bool sleepFor(int milliseconds);

}  // namespace korvanth
