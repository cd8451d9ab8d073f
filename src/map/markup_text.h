// Small text helpers shared by the picture and data writers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/digit_pairs.h"

namespace korvanth {

/// Appends `text` with the characters that XML and HTML reserve written as entities.
void appendEscaped(std::string& out, std::string_view text);

/// The nearest whole number, halves away from zero, as std::llround gives it.
inline std::int64_t nearestInteger(double value) {
    // Within 2^52 the fraction left by truncation is exact, so comparing it with one half
    // decides as llround does, without the call into the maths library that llround is.
    constexpr double exactBelow = 4503599627370496.0;
    if (!(value > -exactBelow && value < exactBelow)) return std::llround(value);
    std::int64_t whole = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    if (fraction >= 0.5) ++whole;
    if (fraction <= -0.5) --whole;
    return whole;
}

/// Room for the text of any number of tenths, its sign included.
inline constexpr std::size_t tenthsRoom = 23;
/// Room for the text of any whole number, its sign included: "-9223372036854775808".
inline constexpr std::size_t integerRoom = 20;

/// Puts a magnitude of 10000 or more in decimal: putMagnitude for long numbers.
char* putLongMagnitude(char* at, std::uint64_t magnitude);

/// Puts a magnitude in decimal at `at` and gives the end of it. The pictures' and the
/// exports' numbers are a few hundred thousand coordinates, places and counts, nearly all
/// below ten thousand: written here in the caller, in 32 bits, they cost less than a
/// call would.
inline char* putMagnitude(char* at, std::uint64_t magnitude) {
    if (magnitude >= 10000) return putLongMagnitude(at, magnitude);
    auto small = static_cast<std::uint32_t>(magnitude);
    if (small >= 100) {
        const std::uint32_t high = small / 100;
        if (high >= 10) {
            *at++ = digitPairs[2 * high];
            *at++ = digitPairs[2 * high + 1];
        } else {
            *at++ = static_cast<char>('0' + high);
        }
        small %= 100;
    } else if (small < 10) {
        *at++ = static_cast<char>('0' + small);
        return at;
    }
    *at++ = digitPairs[2 * small];
    *at++ = digitPairs[2 * small + 1];
    return at;
}

inline std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

/// Puts `value` in decimal at `at`, the same text appendInteger appends, and gives the end
/// of it: a caller that puts a row together appends the row at once.
inline char* putInteger(char* at, std::int64_t value) {
    if (value < 0) *at++ = '-';
    return putMagnitude(at, magnitudeOf(value));
}

/// Puts `tenths` as a decimal with one place, the place left out when it is 0 ("12.5",
/// "-3", "0.5"), at `at`, and gives the end of it: a caller that puts several numbers
/// together appends them at once.
inline char* putTenths(char* at, std::int64_t tenths) {
    if (tenths < 0) *at++ = '-';
    const std::uint64_t magnitude = magnitudeOf(tenths);
    at = putMagnitude(at, magnitude / 10);
    if (const auto tenth = static_cast<char>(magnitude % 10); tenth != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + tenth);
    }
    return at;
}

/// Appends a whole number in decimal.
void appendInteger(std::string& out, std::int64_t value);

/// Appends a coordinate with one decimal: "123.4", "-0.5".
void appendTenths(std::string& out, double value);

/// Appends a length with up to four decimals, for the few that tenths would put out of step.
void appendPrecise(std::string& out, double value);

/// Appends the shortest decimal text that reads back as the same float: "812.5", "12345680".
void appendFloat(std::string& out, float value);

}  // namespace korvanth
