// The print rules: how the items of a print statement become characters on one
// destination, with its line width, fit rule, tab modulus, device wrap and CR LF line
// ends. The functions append the bytes to write to `out` and keep the column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
void endPrintLine(PrintState& state, std::string& out);

}  // namespace korvanth
