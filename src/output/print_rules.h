// The print rules: how the items of a print statement become characters on one
// destination, with its line width, fit rule, tab modulus, device wrap and CR LF line
// ends. The functions append the bytes to write to `out` and keep the column.
#pragma once

#include <array>
#include <cstddef>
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

/// Whether `text`, a whole statement laid out in advance (its items' characters side by
/// side, then its line end), prints exactly as it stands: the line starts in the first
/// column, and it ends before the device's last column, so that no rule of the line
/// can act inside it. When it does, the state moves on as the line end moves it. Inline:
/// nearly every line of a listing is asked.
inline bool takesLaidOutLine(PrintState& state, std::string_view text) {
    if (state.printColumn != 1 || !text.ends_with(lineEnd)) return false;
    // Below the line's last column neither the fit rule nor the device's own wrap acts.
    const std::size_t columns = text.size() - lineEnd.size();
    if (state.rules.lineWidth > 0 && columns >= static_cast<std::size_t>(state.rules.lineWidth)) return false;
    state.numericField = false;
    return true;
}

}  // namespace korvanth
