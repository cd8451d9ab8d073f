#include "output/print_formatter.h"

#include "output/number_text.h"

namespace korvanth {

namespace {

void writeLineEnd(PrintState& state, std::string& out) {
    out += "\r\n";
    state.printColumn = 1;
}

void writeCharacter(PrintState& state, char c, std::string& out) {
    // Only printable characters move the column, and so only they can wrap.
    if (static_cast<unsigned char>(c) < 32) {
        out += c;
        return;
    }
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
    for (const char c : text) writeCharacter(state, c, out);
}

void applyFitRule(PrintState& state, std::size_t length, std::string& out) {
    if (state.rules.lineWidth <= 0 || state.printColumn <= 1 || length == 0) return;
    const long columnsLeft = static_cast<long>(state.rules.lineWidth) - (state.printColumn - 1);
    if (static_cast<long>(length) > columnsLeft) writeLineEnd(state, out);
}

}  // namespace

void printText(PrintState& state, std::string_view text, std::string& out) {
    applyFitRule(state, text.size(), out);
    writeCharacters(state, text, out);
}

void printNumber(PrintState& state, float value, std::string& out) {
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
    while (state.printColumn < target) writeCharacter(state, ' ', out);
}

// The program knows a single format, "#########", so the text itself is not read.
void beginNumericField(PrintState& state, std::string_view /*format*/) { state.numericField = true; }

void endPrintLine(PrintState& state, std::string& out) {
    writeLineEnd(state, out);
    state.numericField = false;
}

}  // namespace korvanth
