// The naming rules of the disc file, and the path a typed name stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvanth {

/// The path a typed name stands for (no drive, `/` for `\`); nothing when it breaks the rules.
std::optional<std::string> discFilePath(std::string_view typed);

}  // namespace korvanth
