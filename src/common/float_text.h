// Floats to and from decimal text with one correct rounding, written out here because
// not every C++ library the engine is built with has the floating-point std::from_chars
// and std::to_chars (Emscripten's does not). The forms are theirs, and so are the results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvanth {

struct FloatReading {
    enum class Outcome { Value, Overflow, Malformed };
    Outcome outcome = Outcome::Malformed;
    float value = 0;
};

/// The whole text as std::from_chars reads a float in the general format ("-1.5e-3",
/// ".5", "7.", "INF", "nan"), rounded once to the nearest float, ties to even. Beyond
/// the largest float's rounding it is Overflow; below half the smallest denormal it is
/// a zero with the text's sign (where std::from_chars says out of range).
FloatReading readDecimalFloat(std::string_view text);

/// Hexadecimal digits of a whole number ("1F", "ffff"), rounded once to the nearest float.
FloatReading readHexWhole(std::string_view digits);

/// The shortest text that reads back as exactly this float, with the closest digits,
/// in the form std::to_chars(value) gives: "0.1", "1e+07", "123456792", "-inf".
std::string shortestFloatText(float value);

/// The exact value of a float's magnitude as a decimal: the integer `digits` times
/// 10^exponent. The longest expansion, of a denormal, has well under 120 digits.
struct ExactDecimal {
    std::array<char, 128> digits{};
    int count = 0;
    int exponent = 0;
};

/// The magnitude's bits must be those of a finite, non-zero float.
ExactDecimal exactDecimal(std::uint32_t magnitudeBits);

/// Adds one to the digit string, growing it by a leading "1" when every digit carries.
void incrementDigits(std::string& digits);

}  // namespace korvanth
