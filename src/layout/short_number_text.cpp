/*
 * Supplies the digits behind shortNumberText: a table built at compile time serves 0 to 1023, and
 * a function writes larger numbers directly.
 */
#include "layout/short_number_text.h"

#include "common/digit_text.h"

namespace korvanth {

constexpr std::array<ReadyNumber, readyNumberCount> readyNumbers = [] {
    std::array<ReadyNumber, readyNumberCount> numbers{};
    for (unsigned whole = 0; whole < readyNumberCount; ++whole) {
        ReadyNumber& number = numbers[whole];
        // Four places suffice, as the largest number here is 1023.
        std::array<char, 4> digits{};
        number.digits = static_cast<std::uint8_t>(putMagnitude(digits.data(), whole) - digits.data());
        number.field.fill(' ');
        // The last digit lands at index fieldWidth - 1: 12 fills indexes 7 and 8.
        for (std::size_t at = 0; at < number.digits; ++at) {
            number.field[fieldWidth - number.digits + at] = digits[at];
        }
    }
    return numbers;
}();

char* putBeyondReady(char* at, unsigned whole, bool inField) {
    if (!inField) {
        *at++ = ' ';
        at = putMagnitude(at, whole);
        *at++ = ' ';
        return at;
    }
    char digits[shortNumberRoom];
    const auto count = static_cast<std::size_t>(putMagnitude(digits, whole) - digits);
    std::memcpy(at, blanks(fieldWidth).data(), fieldWidth);
    // Callers pass seven digits at most, so this cannot start before `at`; 1234 takes offsets 5 to
    // 8.
    std::memcpy(at + fieldWidth - count, digits, count);
    return at + fieldWidth;
}

}  // namespace korvanth
