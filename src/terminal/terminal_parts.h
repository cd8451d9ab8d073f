// What the three files of the terminal layer ask of each other; nothing outside them
// includes this.
#pragma once

namespace korvanth {

// terminal_setup.cpp
/// Started and not yet given back: only then may curses be called.
bool terminalIsLive();

// terminal_keys.cpp
/// Binds the Ctrl keys the terminal description may lack; once, at the start.
void bindTerminalKeys();
/// Takes every key waiting; whether a Ctrl+C was among them.
bool breakTypedAmongWaitingKeys();

// terminal_draw.cpp
/// Takes up the terminal's colours, when it has any; once, at the start.
void startTerminalColours();
/// The next draw repaints every cell, as after a change of the terminal's size.
void redrawAllAtNextDraw();
/// The 0-based terminal row where the shell should carry on after the program.
int terminalPromptRow();

/// Whether a string capability read from the description is present.
inline bool isCapability(const char* value) {
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace korvanth
