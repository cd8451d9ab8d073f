// The questions of one run, which fill its settings.
#pragma once

#include "common/run_state.h"
#include "output/output_channel.h"
#include "platform/console.h"

namespace korvanth {

/// Asks the common questions, then the disc or the printer group; on the disc path
/// the file is opened as soon as its name is answered.
void askSettings(Console& console, RunSettings& settings, OutputChannel& channel);

/// The reply, or the question's default when the reply is out of range.
float quadrantNumberOrDefault(float reply);
float sectorCountOrDefault(float reply);
float lowestValueOrDefault(float reply);
float highestValueOrDefault(float reply, float lowestValue);
/// 55 or 50 for the print styles; 55 for any other reply.
float pageLengthForStyle(const std::string& reply);

}  // namespace korvanth
