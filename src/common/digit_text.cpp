/*
 * Holds the out-of-line part of the number writer: long magnitudes and the std::string forms.
 */
#include "common/digit_text.h"

#include <charconv>

namespace korvanth {

char* putLongMagnitude(char* at, std::uint64_t magnitude) {
    // A 64-bit magnitude has at most 20 digits, so to_chars always has room.
    return std::to_chars(at, at + wholeNumberRoom, magnitude).ptr;
}

void appendWholeNumber(std::string& out, std::int64_t value) {
    char buffer[wholeNumberRoom];
    out.append(buffer, static_cast<std::size_t>(putWholeNumber(buffer, value) - buffer));
}

std::string wholeNumberText(std::int64_t value) {
    char buffer[wholeNumberRoom];
    return std::string(buffer, putWholeNumber(buffer, value));
}

}  // namespace korvanth
