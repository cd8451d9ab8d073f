// Asking a question: the prompt, one reply, and "Redo from start" until it reads.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace korvanth {

float askNumber(Console& console, std::string_view prompt);
std::string askText(Console& console, std::string_view prompt);

}  // namespace korvanth
