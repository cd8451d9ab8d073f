// A stand-alone program for the terminal session tests: it starts the terminal layer,
// draws a small screen, and logs every decoded key to the file named by its argument
// until Ctrl+C or the end of input.
#include <array>
#include <fstream>
#include <string>
#include <string_view>

#include "terminal/terminal.h"

namespace {

using korvanth::KeyKind;

// Turns each key the terminal layer decodes into one log line, redrawing a running count between
// reads. One ScreenModel is edited in place by put and handed to drawScreen before each read. The
// exit status tells how far it got: 2 for a wrong argument count, 3 for a refused terminal, 0
// after a normal end. This table is indexed by the number of a KeyKind, so its order must follow
// that enum.
constexpr std::array<std::string_view, 19> kindNames{
    "Character", "Enter",       "Backspace", "Delete",  "Left",       "Right",  "CtrlLeft",
    "CtrlRight", "Home",        "End",       "CtrlEnd", "Escape",     "Insert", "Tab",
    "CtrlC",     "FunctionKey", "Refused",   "Resize",  "EndOfInput",
};

// Rows and columns count from 1, so row 3, column 1 is cell 2 * screenColumns. The text must fit
// in its row.
void put(korvanth::ScreenModel& screen, int row, int column, std::string_view text, int foreground,
         int background) {
    for (char character : text) {
        korvanth::Cell& cell =
            screen.cells[static_cast<std::size_t>((row - 1) * korvanth::screenColumns + column - 1)];
        cell = {character, foreground, background};
        ++column;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ofstream log(argv[1]);
    std::string reason;
    if (!korvanth::startTerminal(reason)) {
        // The reason goes to the log, leaving the terminal untouched.
        log << "refused: " << reason << '\n';
        return 3;
    }
    korvanth::ScreenModel screen;
    screen.border = 7;
    put(screen, 1, 1, "Plain in default colours", -1, -1);
    for (int row = 3; row <= 5; ++row) put(screen, row, 1, std::string(80, ' '), 0, 7);
    put(screen, 3, 1, "Black on grey", 0, 7);
    int count = 0;
    for (;;) {
        put(screen, 4, 1, "Keys read: " + std::to_string(count) + "   ", 0, 7);
        screen.cursorRow = 4;
        // "Keys read: " fills columns 1 to 11, so a count of 0 puts the cursor at column 13, just
        // after the digit.
        screen.cursorColumn = 12 + static_cast<int>(std::to_string(count).size());
        korvanth::drawScreen(screen);
        korvanth::Key key = korvanth::readTerminalKey();
        log << kindNames[static_cast<std::size_t>(key.kind)];
        if (key.kind == KeyKind::Character) log << ' ' << key.character;
        // Flushed at once, because the tests read the log while the probe waits for its next key.
        log << '\n' << std::flush;
        ++count;
        if (key.kind == KeyKind::Refused) korvanth::terminalBeep();
        if (key.kind == KeyKind::CtrlC || key.kind == KeyKind::EndOfInput) break;
    }
    put(screen, 5, 1, "Probe ended", 0, 7);
    screen.cursorRow = 5;
    screen.cursorColumn = 12;
    korvanth::drawScreen(screen);
    korvanth::stopTerminal();
    korvanth::stopTerminal();
    return 0;
}
