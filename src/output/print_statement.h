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
void beginNumericField(OutputChannel& channel, std::string_view format);
void endPrintLine(OutputChannel& channel);

/// A statement of nothing but its line end.
void printEmptyLine(OutputChannel& channel);

}  // namespace korvanth
