// The print rules: how the items of a print statement become characters on one
// destination, with its line width, fit rule, tab modulus, device wrap and CR LF line
// ends. The functions append the bytes to write to `out` and keep the column.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/digit_text.h"
#include "layout/listing_layout.h"

namespace korvanth {

enum class DeviceWrap {
    None,
    ConsoleCursor,  // the cursor waits at column 81; the screen itself moves it on
    PrinterLine,    // a CR LF right after a character lands in the last column
};

struct PrintRules {
    int lineWidth;  // 0: no width, no fit rule
    int tabModulus;
    DeviceWrap wrap;
};

inline constexpr PrintRules consoleScreenRules{80, 80, DeviceWrap::ConsoleCursor};
inline constexpr PrintRules consoleStreamRules{80, 80, DeviceWrap::None};
inline constexpr PrintRules discFileRules{0, 255, DeviceWrap::None};
inline constexpr PrintRules printerRules{printerLineWidth, printerLineWidth, DeviceWrap::PrinterLine};

/// What ends a line on every destination.
inline constexpr std::string_view lineEnd = "\r\n";

/// The most line ends that lineEnds gives in one text.
inline constexpr int mostLineEnds = 32;
inline constexpr std::array<char, 2 * mostLineEnds> lineEndCharacters = [] {
    std::array<char, 2 * mostLineEnds> characters{};
    for (std::size_t at = 0; at < characters.size(); at += lineEnd.size()) {
        characters[at] = lineEnd[0];
        characters[at + 1] = lineEnd[1];
    }
    return characters;
}();

/// `count` line ends one after another, up to mostLineEnds: a run of empty lines.
constexpr std::string_view lineEnds(int count) {
    return {lineEndCharacters.data(), static_cast<std::size_t>(count) * lineEnd.size()};
}

struct PrintState {
    PrintRules rules;
    int printColumn = 1;
    bool numericField = false;
};

void printText(PrintState& state, std::string_view text, std::string& out);
void printNumber(PrintState& state, float value, std::string& out);
void tabTo(PrintState& state, std::int16_t column, std::string& out);
/// The numbers up to the line's end fill nine-place fields.
void beginNumericField(PrintState& state);
void endLine(PrintState& state, std::string& out);

// ---- Short numbers ----------------------------------------------------------------------
// Nearly every number of a listing is short: a hex number, a moon count, a page number, a
// planet value. Their texts are plain digits, made without building strings, here in the
// header so that the line writers have them without a call for each number.

inline constexpr float shortLimit = 10000000.0f;
// In a field a number is rounded half up: from here on it would round to eight digits.
inline constexpr float shortFieldLimit = 9999999.5f;

/// Room that shortNumberText needs.
inline constexpr std::size_t shortNumberRoom = 16;

// Negative zero takes the general path, which knows its sign rules.
inline bool isShortWhole(float value) {
    return value >= 0 && value < shortLimit && value == static_cast<float>(static_cast<int>(value)) &&
           !std::signbit(value);
}

inline bool isShortForField(float value) {
    return value >= 0 && value < shortFieldLimit && !std::signbit(value);
}

/// A whole number below this has its field text made in advance: nearly every number of a
/// listing is one (hex numbers, planet values, moon counts, page numbers).
inline constexpr unsigned readyNumberCount = 1024;

/// A ready number's field text, right-aligned in fieldWidth places, with room after it so
/// that it is copied in one fixed-size move; and how many digits it has.
struct ReadyNumber {
    std::array<char, shortNumberRoom - 1> field;
    std::uint8_t digits;
};

inline constexpr std::array<ReadyNumber, readyNumberCount> readyNumbers = [] {
    std::array<ReadyNumber, readyNumberCount> numbers{};
    for (unsigned whole = 0; whole < readyNumberCount; ++whole) {
        ReadyNumber& number = numbers[whole];
        std::array<char, 4> digits{};
        number.digits = static_cast<std::uint8_t>(putMagnitude(digits.data(), whole) - digits.data());
        number.field.fill(' ');
        for (std::size_t at = 0; at < number.digits; ++at) {
            number.field[fieldWidth - number.digits + at] = digits[at];
        }
    }
    return numbers;
}();

/// The text of a short number beyond the ready ones, in a field or as an item: out of
/// line, as such numbers are rare.
char* putBeyondReady(char* at, unsigned whole, bool inField);

/// The characters of a short number: as a number item a whole number from 0 to 9999999
/// (" 12 "), in a numeric field any from 0 to below 9999999.5, rounded half up
/// ("       12"). Written at `at`, which has shortNumberRoom; returns their end, or
/// nullptr, writing nothing, for any other value. Always inlined: a listing has some
/// thirty thousand of them, and a call for each costs more than the text.
[[gnu::always_inline]] inline char* shortNumberText(float value, bool inField, char* at) {
    if (inField) {
        if (!isShortForField(value)) return nullptr;
        // The value and one half are exact in double, and truncation is the floor of a
        // positive number: the value rounded half up, seven digits at most, which the
        // field always holds, right-aligned in its blanks.
        static_assert(fieldWidth >= 7 && fieldWidth <= shortNumberRoom);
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

/// Whether `text`, a whole statement laid out in advance (its items' characters side by
/// side, then its line end), prints exactly as it stands: the line starts in the first
/// column, and it ends before the device's last column, so that no rule of the line
/// can act inside it. When it does, the state moves on as the line end moves it.
bool takesLaidOutLine(PrintState& state, std::string_view text);

}  // namespace korvanth
