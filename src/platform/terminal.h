// The thin layer over the real terminal (ncurses and terminfo): it draws the screen
// model at the terminal's top-left corner, decodes keys, beeps, and puts the
// terminal back as it found it. Nothing else in the program includes curses.
#pragma once

#include <string>

#include "platform/keys.h"
#include "platform/screen_model.h"

namespace korvanth {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

/// Whether standard input and output are both terminals.
bool standardStreamsAreTerminals();

/// The size of the terminal on standard output.
TerminalSize terminalSize();

/// Starts screen mode. False, with a reason, when the terminal cannot address its
/// cursor; the terminal is then left untouched.
bool startTerminal(std::string& reason);

/// Draws the whole model (and the border colour around it) and places the cursor.
void drawScreen(const ScreenModel& screen);

/// Waits for one key, raw, without echo.
Key readTerminalKey();

void terminalBeep();

/// Drops keystrokes already waiting.
void discardTerminalInput();

/// Gives the terminal back: modes, colours, cursor; the last screen stays visible.
/// Safe to call more than once, and from the signal path.
void stopTerminal();

}  // namespace korvanth
