// ncurses, loaded when the screen is first started rather than when the program is:
// a run on plain streams, or a scripted one, never maps the terminal library. The
// terminal layer calls curses only through curses(), once loadCurses has succeeded;
// each entry has the type the library's own header gives it.
#pragma once

#include <curses.h>
#include <term.h>

#include <string>

// term.h names every capability as a macro; these two would clash with ordinary
// field names such as TerminalSize::columns.
#undef columns
#undef lines

namespace korvanth {

struct CursesLibrary {
    decltype(&::setupterm) setupterm = nullptr;
    decltype(&::tigetstr) tigetstr = nullptr;
    decltype(&::del_curterm) del_curterm = nullptr;
    decltype(&::tparm) tparm = nullptr;
    decltype(&::tputs) tputs = nullptr;
    decltype(&::putp) putp = nullptr;
    decltype(&::newterm) newterm = nullptr;
    decltype(&::endwin) endwin = nullptr;
    decltype(&::set_escdelay) set_escdelay = nullptr;
    decltype(&::raw) raw = nullptr;
    decltype(&::noecho) noecho = nullptr;
    decltype(&::nonl) nonl = nullptr;
    decltype(&::keypad) keypad = nullptr;
    decltype(&::intrflush) intrflush = nullptr;
    decltype(&::scrollok) scrollok = nullptr;
    decltype(&::clearok) clearok = nullptr;
    decltype(&::curs_set) curs_set = nullptr;
    decltype(&::nodelay) nodelay = nullptr;
    decltype(&::wgetch) wgetch = nullptr;
    decltype(&::key_defined) key_defined = nullptr;
    decltype(&::define_key) define_key = nullptr;
    decltype(&::flushinp) flushinp = nullptr;
    decltype(&::has_colors) has_colors = nullptr;
    decltype(&::start_color) start_color = nullptr;
    decltype(&::use_default_colors) use_default_colors = nullptr;
    decltype(&::init_pair) init_pair = nullptr;
    decltype(&::wmove) wmove = nullptr;
    decltype(&::waddch) waddch = nullptr;
    decltype(&::wrefresh) wrefresh = nullptr;
    decltype(&::beep) beep = nullptr;
    // The library's variables.
    int* lines = nullptr;           // LINES
    int* columns = nullptr;         // COLS
    int* colours = nullptr;         // COLORS
    int* colourPairs = nullptr;     // COLOR_PAIRS
    WINDOW** screen = nullptr;      // stdscr
    WINDOW** current = nullptr;     // curscr
    TERMINAL** terminal = nullptr;  // cur_term
};

/// Loads ncurses and every entry the terminal layer uses, once; false, with a reason,
/// when the library or an entry is missing.
bool loadCurses(std::string& reason);

/// The loaded library; only after loadCurses has succeeded.
const CursesLibrary& curses();

}  // namespace korvanth
