// Print statements on the console, by the console's print rules.
#pragma once

#include <span>
#include <string_view>

#include "platform/console.h"

namespace korvanth {

/// A text item at the cursor, without a line end.
void printText(Console& console, std::string_view text);

/// A line end.
void endLine(Console& console);

/// A whole line: the text, then a line end.
void writeConsoleLine(Console& console, std::string_view text);

/// Whole lines, one after another, in a single write.
void writeConsoleLines(Console& console, std::span<const std::string_view> texts);

}  // namespace korvanth
