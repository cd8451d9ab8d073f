/*
 * Turns bytes into coloured cells and a cursor position, all held in the ScreenModel passed in.
 * screenWrite hands line feeds to endLine and printable bytes to putCharacter, which calls endLine
 * itself when the row is full. Written and blanked cells take the colours current at that moment,
 * so colours must be set first.
 */
#include "platform/screen_model.h"

#include <algorithm>

namespace korvanth {

namespace {

// Row 2, column 1 gives 80. Column 81 gives the next row's first cell, which at() rejects only on
// row 25, so callers must stay within 1 to 80.
std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>((row - 1) * screenColumns + (column - 1));
}

void blankRow(ScreenModel& screen, int row) {
    const Cell blank{' ', screen.foreground, screen.background};
    auto first = screen.cells.begin() + static_cast<std::ptrdiff_t>(cellIndex(row, 1));
    std::fill(first, first + screenColumns, blank);
}

// Row 25 lies outside the text area and never moves.
void scrollTextArea(ScreenModel& screen) {
    auto first = screen.cells.begin();
    // The ranges overlap, which std::copy allows because the target starts before the source.
    std::copy(first + screenColumns, first + screenColumns * textAreaRows, first);
    blankRow(screen, textAreaRows);
}

void putCharacter(ScreenModel& screen, char character) {
    // Wrapping waits for the next character, so filling column 80 of row 24 does not scroll by
    // itself.
    if (screen.cursorColumn > screenColumns) {
        endLine(screen);
    }
    cellAt(screen, screen.cursorRow, screen.cursorColumn) =
        Cell{character, screen.foreground, screen.background};
    ++screen.cursorColumn;
}

}  // namespace

Cell& cellAt(ScreenModel& screen, int row, int column) { return screen.cells.at(cellIndex(row, column)); }

const Cell& cellAt(const ScreenModel& screen, int row, int column) {
    return screen.cells.at(cellIndex(row, column));
}

void screenWrite(ScreenModel& screen, std::string_view bytes) {
    for (char byte : bytes) {
        if (byte == '\r') {
            screen.cursorColumn = 1;
        } else if (byte == '\n') {
            // A bare LF also starts the row at column 1: the cursor must never be left
            // waiting at 81 on a fresh row, which would wrap into an empty one.
            endLine(screen);
        } else if (static_cast<unsigned char>(byte) >= 32) {
            putCharacter(screen, byte);
        }
    }
}

void endLine(ScreenModel& screen) {
    screen.cursorColumn = 1;
    if (screen.cursorRow < textAreaRows) {
        ++screen.cursorRow;
    } else {
        // From row 25 too, the text area scrolls and the cursor goes up to row 24.
        scrollTextArea(screen);
        screen.cursorRow = textAreaRows;
    }
}

void screenClear(ScreenModel& screen) {
    for (int row = 1; row <= screenRows; ++row) {
        blankRow(screen, row);
    }
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
}

std::string screenRowText(const ScreenModel& screen, int row) {
    std::string text;
    text.reserve(screenColumns);
    for (int column = 1; column <= screenColumns; ++column) {
        text.push_back(cellAt(screen, row, column).character);
    }
    return text;
}

}  // namespace korvanth
