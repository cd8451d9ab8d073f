// The 80 by 25 text screen held in memory: cells with their colours and a cursor
// that may wait at column 81 after the 80th character of a row.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace korvanth {

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int textAreaRows = 24;   // a line end on row 24 scrolls rows 1 to 24
inline constexpr int defaultColour = -1;  // the terminal's own colour

struct Cell {
    char character = ' ';
    int foreground = defaultColour;
    int background = defaultColour;
};

struct ScreenModel {
    std::array<Cell, screenColumns * screenRows> cells{};
    int cursorRow = 1;     // 1 to 25
    int cursorColumn = 1;  // 1 to 81
    int foreground = defaultColour;
    int background = defaultColour;
    int border = defaultColour;
};

Cell& cellAt(ScreenModel& screen, int row, int column);
const Cell& cellAt(const ScreenModel& screen, int row, int column);

/// Printable characters land at the cursor (moving on to the next row first when the
/// cursor waits at 81); CR is column 1; LF is the next row, scrolling rows 1 to 24.
void screenWrite(ScreenModel& screen, std::string_view bytes);

/// Ends the line: column 1 of the next row, scrolling the text area on row 24.
void endLine(ScreenModel& screen);

/// All 25 rows blank in the current background; cursor to row 1, column 1.
void screenClear(ScreenModel& screen);

/// Row `row` (1-based) as text, 80 characters.
std::string screenRowText(const ScreenModel& screen, int row);

}  // namespace korvanth
