// Print statements on the run's output channel: each item is rendered by the print
// rules and handed to the channel at once.
#pragma once

#include <cstdint>
#include <string_view>

#include "output/output_channel.h"

namespace korvanth {

void printText(OutputChannel& channel, std::string_view text);
void printNumber(OutputChannel& channel, float value);
void tabTo(OutputChannel& channel, std::int16_t column);
/// The numbers up to the line's end fill nine-place fields.
void beginNumericField(OutputChannel& channel);
void endPrintLine(OutputChannel& channel);

/// `count` statements of nothing but their line end.
void printEmptyLines(OutputChannel& channel, int count);

}  // namespace korvanth
