// Print statements on the run's output channel: the items are rendered by the print
// rules into the statement's line, which the channel takes whole at its end.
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
/// Ends the statement's line and hands it to the channel; a noted signal ends the
/// program here instead, before the line is written.
void endLine(OutputChannel& channel);

/// `count` statements of nothing but their line end.
void printEmptyLines(OutputChannel& channel, int count);

}  // namespace korvanth
