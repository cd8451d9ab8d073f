// The totals of the whole quadrant, written after the last sector.
#pragma once

#include "common/run_state.h"
#include "output/output_channel.h"

namespace korvanth {

/// The 28 report lines.
void writeReport(const RunState& run, OutputChannel& channel);

}  // namespace korvanth
