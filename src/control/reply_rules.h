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

struct TextReply {
    enum class Outcome { Text, CommaOutsideQuotes, TextAfterClosingQuote } outcome = Outcome::Text;
    std::string text;
};

/// Leading blanks dropped; a double-quoted text as typed, only blanks after its closing
/// quote; else up to the end with trailing blanks dropped; a comma outside quotes is
/// refused. A refusal says which of the two rules the reply broke.
TextReply readTextReply(std::string_view reply);

/// The text of readTextReply, or nothing when the reply is refused.
std::optional<std::string> parseTextReply(std::string_view reply);

}  // namespace korvanth
