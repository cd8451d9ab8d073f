// The one writer of whole numbers' digits, for the listing, the maps, the exports and the
// dialog alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvanth {

/// "00" to "99", two characters each: digits go in two at a time, without a division for
/// each of them.
inline constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// Room for the text of any whole number, its sign included: "-9223372036854775808".
inline constexpr std::size_t wholeNumberRoom = 20;

/// Puts a magnitude of 10000 or more in decimal: putMagnitude for long numbers.
char* putLongMagnitude(char* at, std::uint64_t magnitude);

/// Puts a magnitude in decimal at `at` and gives the end of it; it takes at most 20
/// characters. Nearly every number the programs write is below ten thousand (hex numbers,
/// planet values, moon counts, coordinates): written here in the caller, in 32 bits, they
/// cost less than a call would.
constexpr char* putMagnitude(char* at, std::uint64_t magnitude) {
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

constexpr std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

/// Puts `value` in decimal at `at`, which has wholeNumberRoom, and gives the end of it: a
/// caller that puts a row together appends the row at once.
constexpr char* putWholeNumber(char* at, std::int64_t value) {
    if (value < 0) *at++ = '-';
    return putMagnitude(at, magnitudeOf(value));
}

/// Appends a whole number in decimal.
void appendWholeNumber(std::string& out, std::int64_t value);

/// A whole number in decimal: "1024", "-3".
std::string wholeNumberText(std::int64_t value);

}  // namespace korvanth
