// One quadrant of a run: every sector rolled hex by hex, each line written as its hex
// is rolled, then the report, and the channel closed. The dialog, the scripted run,
// the tests and the benchmark all run a quadrant through here.
#pragma once

#include "common/run_state.h"
#include "generation/random_source.h"
#include "output/output_channel.h"
#include "platform/console.h"

namespace korvanth {

/// Runs the quadrant of run.settings to the open channel and closes it, so that the
/// listing is whole when it returns; a failure to close it is thrown like any other.
/// On the printer each sector is announced on the console.
void runQuadrant(RunState& run, RandomSource& random, OutputChannel& channel, Console& console);

}  // namespace korvanth
