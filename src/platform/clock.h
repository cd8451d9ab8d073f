// The real-time clock, read once to seed the random source.
#pragma once

#include "common/run_state.h"

namespace korvanth {

/// The local time of day; hundredths are the sub-second part cut, never rounded up.
TimeOfDay readTimeOfDay();

}  // namespace korvanth
