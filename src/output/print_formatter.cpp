#include "output/print_formatter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "layout/listing_layout.h"
#include "layout/number_text.h"

namespace korvanth {

namespace {

void writeLineEnd(PrintState& state, std::string& out) {
    out += "\r\n";
    state.printColumn = 1;
}

// The program's texts and numbers are printable ASCII, one column a character.
void writeCharacter(PrintState& state, char c, std::string& out) {
    // The screen moves the waiting cursor on by itself; no bytes, but the column
    // must follow it.
    if (state.rules.wrap == DeviceWrap::ConsoleCursor && state.printColumn > state.rules.lineWidth) {
        state.printColumn = 1;
    }
    out += c;
    ++state.printColumn;
    if (state.rules.wrap == DeviceWrap::PrinterLine && state.printColumn > state.rules.lineWidth) {
        writeLineEnd(state, out);
    }
}

void writeCharacters(PrintState& state, std::string_view text, std::string& out) {
    // Most items land well inside the line: no wrap can act, so they go in whole.
    const long lastColumn = state.printColumn + static_cast<long>(text.size()) - 1;
    const bool noWrap =
        state.rules.wrap == DeviceWrap::None ||
        (state.rules.wrap == DeviceWrap::ConsoleCursor && lastColumn <= state.rules.lineWidth) ||
        (state.rules.wrap == DeviceWrap::PrinterLine && lastColumn < state.rules.lineWidth);
    if (noWrap) {
        out.append(text);
        state.printColumn += static_cast<int>(text.size());
        return;
    }
    for (const char c : text) writeCharacter(state, c, out);
}

void applyFitRule(PrintState& state, std::size_t length, std::string& out) {
    if (state.rules.lineWidth <= 0 || state.printColumn <= 1 || length == 0) return;
    const long columnsLeft = static_cast<long>(state.rules.lineWidth) - (state.printColumn - 1);
    if (static_cast<long>(length) > columnsLeft) writeLineEnd(state, out);
}

// Nearly every number of a listing is a small whole one: a hex number, a moon count, a
// page number. Their texts are plain digits, made here without building strings.
constexpr float smallWholeLimit = 10000000.0f;

bool isSmallWhole(float value) {
    return value >= 0 && value < smallWholeLimit && value == static_cast<float>(static_cast<int>(value));
}

void writeSmallWhole(PrintState& state, float value, std::string& out) {
    std::array<char, 16> buffer{};
    char* start = buffer.data();
    char* end = start;
    if (state.numericField) {
        // Seven digits at most: the field always holds them.
        std::array<char, 8> digits{};
        const char* digitsEnd =
            std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<int>(value)).ptr;
        static_assert(fieldWidth >= 7 && fieldWidth <= 16);
        const std::size_t length = static_cast<std::size_t>(digitsEnd - digits.data());
        std::fill(start, start + fieldWidth - length, ' ');
        std::copy(static_cast<const char*>(digits.data()), digitsEnd, start + fieldWidth - length);
        writeCharacters(state, std::string_view(start, fieldWidth), out);
        return;
    }
    *end++ = ' ';
    end = std::to_chars(end, buffer.data() + buffer.size(), static_cast<int>(value)).ptr;
    *end++ = ' ';
    const std::string_view item(start, static_cast<std::size_t>(end - start));
    applyFitRule(state, item.size(), out);
    writeCharacters(state, item, out);
}

}  // namespace

void printText(PrintState& state, std::string_view text, std::string& out) {
    applyFitRule(state, text.size(), out);
    writeCharacters(state, text, out);
}

void printNumber(PrintState& state, float value, std::string& out) {
    // Negative zero takes the general path, which knows its sign rules.
    if (isSmallWhole(value) && !std::signbit(value)) {
        writeSmallWhole(state, value, out);
        return;
    }
    if (state.numericField) {
        writeCharacters(state, numericFieldText(value), out);
        return;
    }
    const std::string item = numberItem(value);
    applyFitRule(state, item.size(), out);
    writeCharacters(state, item, out);
}

void tabTo(PrintState& state, std::int16_t column, std::string& out) {
    const int m = column < 1 ? 0 : column - 1;
    const int target = m % state.rules.tabModulus + 1;
    if (state.printColumn > target) writeLineEnd(state, out);
    // The tab modulus keeps a tab within 255 blanks.
    static const std::string blanks(255, ' ');
    if (state.printColumn < target) {
        writeCharacters(
            state, std::string_view(blanks).substr(0, static_cast<std::size_t>(target - state.printColumn)),
            out);
    }
}

void beginNumericField(PrintState& state) { state.numericField = true; }

void endPrintLine(PrintState& state, std::string& out) {
    writeLineEnd(state, out);
    state.numericField = false;
}

}  // namespace korvanth
