// Short numbers: the whole numbers and fields of up to seven significant digits that are
// nearly every number of a listing (hex numbers, moon counts, page numbers, planet values).
// Their texts are plain digits, made without building strings. The seven digits are
// stated here once, for the number texts, the listing's writer and its reader alike.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "layout/listing_layout.h"

namespace korvanth {

/// The significant digits of a number text: more are rounded away or go to the exponent.
inline constexpr int significantDigits = 7;

/// Whole numbers below this have at most significantDigits digits and need no rounding:
/// their text is their plain digits.
inline constexpr float shortWholeLimit = [] {
    float limit = 1;
    for (int digit = 0; digit < significantDigits; ++digit) limit *= 10;
    return limit;
}();

/// In a field a number is rounded half up: from here on it would round to eight digits.
inline constexpr float shortFieldLimit = shortWholeLimit - 0.5f;

/// Room that shortNumberText needs.
inline constexpr std::size_t shortNumberRoom = 16;

/// Whether a number item of `value` is a short number; negative zero takes the general
/// path, which knows its sign rules.
[[gnu::always_inline]] inline bool isShortWhole(float value) {
    return value >= 0 && value < shortWholeLimit && value == static_cast<float>(static_cast<int>(value)) &&
           !std::signbit(value);
}

/// Whether a numeric field of `value` is a short number.
[[gnu::always_inline]] inline bool isShortForField(float value) {
    return value >= 0 && value < shortFieldLimit && !std::signbit(value);
}

/// A whole number below this has its field text made in advance: nearly every number of a
/// listing is one.
inline constexpr unsigned readyNumberCount = 1024;

/// A ready number's field text, right-aligned in fieldWidth places, with room after it so
/// that it is copied in one fixed-size move; and how many digits it has.
struct ReadyNumber {
    std::array<char, shortNumberRoom - 1> field;
    std::uint8_t digits;
};

/// The ready numbers from 0 to readyNumberCount - 1, made at compile time.
extern const std::array<ReadyNumber, readyNumberCount> readyNumbers;

/// The text of a short number beyond the ready ones, in a field or as an item: out of
/// line, as such numbers are rare.
char* putBeyondReady(char* at, unsigned whole, bool inField);

/// The characters of a short number: as a number item a whole number below
/// shortWholeLimit (" 12 "), in a numeric field any from 0 to below shortFieldLimit,
/// rounded half up ("       12"). Written at `at`, which has shortNumberRoom; returns
/// their end, or nullptr, writing nothing, for any other value. Always inlined: a listing
/// has some thirty thousand of them, and a call for each costs more than the text.
[[gnu::always_inline]] inline char* shortNumberText(float value, bool inField, char* at) {
    if (inField) {
        if (!isShortForField(value)) return nullptr;
        // The value and one half are exact in double, and truncation is the floor of a
        // positive number: the value rounded half up, seven digits at most, which the
        // field always holds, right-aligned in its blanks.
        static_assert(fieldWidth >= significantDigits && fieldWidth <= shortNumberRoom);
        const auto whole = static_cast<unsigned>(static_cast<double>(value) + 0.5);
        if (whole >= readyNumberCount) return putBeyondReady(at, whole, true);
        std::memcpy(at, readyNumbers[whole].field.data(), readyNumbers[whole].field.size());
        return at + fieldWidth;
    }
    if (!isShortWhole(value)) return nullptr;
    const auto whole = static_cast<unsigned>(value);
    if (whole >= readyNumberCount) return putBeyondReady(at, whole, false);
    // The digits end the field text. Four characters are moved whatever the count: what
    // lands after the digits is overwritten by the closing blank and what follows.
    static_assert(readyNumberCount <= 10000, "a ready number has four digits at most");
    const ReadyNumber& number = readyNumbers[whole];
    *at++ = ' ';
    std::memcpy(at, number.field.data() + fieldWidth - number.digits, 4);
    at += number.digits;
    *at++ = ' ';
    return at;
}

}  // namespace korvanth
