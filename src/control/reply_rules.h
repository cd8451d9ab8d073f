// How a typed reply becomes a number or a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvanth {

struct NumberReply {
    enum class Outcome { Value, Refused, Overflow } outcome = Outcome::Refused;
    float value = 0;
};

/// Empty or blank: 0. Sign, digits, one point, E or D exponent, blanks ignored
/// anywhere; &H hexadecimal, &O or & octal; rounded once to the nearest float.
NumberReply parseNumberReply(std::string_view reply);

/// Leading blanks dropped; a double-quoted text as typed; else up to the end with
/// trailing blanks dropped; a comma outside quotes is refused.
std::optional<std::string> parseTextReply(std::string_view reply);

}  // namespace korvanth
