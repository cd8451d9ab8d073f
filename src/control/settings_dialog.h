// The questions of one run, which fill its settings.
#pragma once

#include "common/run_state.h"
#include "output/output_channel.h"
#include "platform/console.h"

namespace korvanth {

/// Asks the common questions, then the disc or the printer group; on the disc path
/// the file is opened as soon as its name is answered.
void askSettings(Console& console, RunSettings& settings, OutputChannel& channel);

/// The rules that replace out-of-range answers.
float settledQuadrantNumber(float reply);
float settledSectorCount(float reply);
float settledLowestValue(float reply);
float settledHighestValue(float reply, float lowestValue);
/// 55 or 50 for the print styles; 55 for any other reply.
float pageLengthForStyle(const std::string& reply);

}  // namespace korvanth
