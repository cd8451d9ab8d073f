// The thin layer over the real terminal (ncurses and terminfo): it draws the screen
// model at the terminal's top-left corner, decodes keys, beeps, and puts the
// terminal back as it found it. Nothing else in the program includes curses.
//
// It is split by job: terminal_setup.cpp starts and stops the terminal and reads its
// description, terminal_keys.cpp decodes keys, terminal_draw.cpp draws the screen.
//
// The terminal is driven only through ncurses and its terminfo description; no
// escape sequence is written or parsed by hand except the xterm key sequences that
// are bound to keys when the description lacks them.
//
// Terminfo capabilities relied on:
//   cup (cursor_address)    required: without it the terminal is not used at all
//   smcup, rmcup            the alternate screen is left at once, so that the last
//                           screen stays visible in the terminal after the program
//   colors, pairs, setaf, setab, op, AX (default colours)   colours, when present
//   cnorm, civis            cursor visibility, when present
//   bel or flash            the beep
// Keys relied on (keypad mode, decoded by ncurses):
//   kcub1 kcuf1 (Left, Right), khome kbeg ka1 (Home), kend kc1 (End), kich1 (Insert),
//   kdch1 (Delete), kbs (Backspace), kent (Enter), kf0..kf63 (function keys),
//   kcuu1 kcud1 kpp knp (Up, Down, Page Up, Page Down: refused),
//   kLFT5 kRIT5 kEND5 (Ctrl+Left, Ctrl+Right, Ctrl+End; the xterm sequences
//   ESC [ 1 ; 5 D, ESC [ 1 ; 5 C and ESC [ 1 ; 5 F when the description lacks them).
// Characters: 3 (Ctrl+C, raw mode), 8 and 127 (Backspace), 9 (Tab), 10 and 13
// (Enter), 27 (Esc alone; Esc followed at once by another key is Alt with a key).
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

/// Starts screen mode, once. False, with a reason, when the terminal cannot address
/// its cursor; the terminal is then left untouched.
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
