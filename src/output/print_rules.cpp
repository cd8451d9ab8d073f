#include "output/print_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "layout/listing_layout.h"
#include "layout/number_text.h"
#include "layout/short_number_text.h"

namespace korvanth {

namespace {

// A CR LF the rules themselves write: by the fit rule, a tab back, the printer's wrap.
// The statement goes on, in its numeric field if it is in one.
void wrapLine(PrintState& state, std::string& out) {
    out += lineEnd;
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
        wrapLine(state, out);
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
    if (static_cast<long>(length) > columnsLeft) wrapLine(state, out);
}

void writeShortNumber(PrintState& state, float value, std::string& out) {
    std::array<char, shortNumberRoom> buffer{};
    const char* end = shortNumberText(value, state.numericField, buffer.data());
    const std::string_view item(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (!state.numericField) applyFitRule(state, item.size(), out);
    writeCharacters(state, item, out);
}

}  // namespace

void printText(PrintState& state, std::string_view text, std::string& out) {
    applyFitRule(state, text.size(), out);
    writeCharacters(state, text, out);
}

void printNumber(PrintState& state, float value, std::string& out) {
    if (state.numericField ? isShortForField(value) : isShortWhole(value)) {
        writeShortNumber(state, value, out);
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
    if (state.printColumn > target) wrapLine(state, out);
    // The tab modulus keeps a tab within the 255 blanks there are.
    if (state.printColumn < target) writeCharacters(state, blanks(target - state.printColumn), out);
}

void beginNumericField(PrintState& state) { state.numericField = true; }

void endLine(PrintState& state, std::string& out) {
    wrapLine(state, out);
    state.numericField = false;
}

}  // namespace korvanth
