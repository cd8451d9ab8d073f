// Loading ncurses by its soname, of the major version the header is.
#include "terminal/curses_library.h"

#include <dlfcn.h>

namespace korvanth {

namespace {

CursesLibrary library;
bool loaded = false;

template <typename Entry>
bool bind(void* handle, const char* name, Entry& entry, std::string& missing) {
    entry = reinterpret_cast<Entry>(dlsym(handle, name));
    if (entry == nullptr && missing.empty()) missing = name;
    return entry != nullptr;
}

// Every entry by its name in the library (the terminfo part is libtinfo, which the
// curses library loads as its own dependency, so one handle finds both).
bool bindAll(void* handle, std::string& missing) {
    bool all = true;
#define KORVANTH_BIND(entry, name) all = bind(handle, name, library.entry, missing) && all
    KORVANTH_BIND(setupterm, "setupterm");
    KORVANTH_BIND(tigetstr, "tigetstr");
    KORVANTH_BIND(del_curterm, "del_curterm");
    KORVANTH_BIND(tparm, "tparm");
    KORVANTH_BIND(tputs, "tputs");
    KORVANTH_BIND(putp, "putp");
    KORVANTH_BIND(newterm, "newterm");
    KORVANTH_BIND(endwin, "endwin");
    KORVANTH_BIND(set_escdelay, "set_escdelay");
    KORVANTH_BIND(raw, "raw");
    KORVANTH_BIND(noecho, "noecho");
    KORVANTH_BIND(nonl, "nonl");
    KORVANTH_BIND(keypad, "keypad");
    KORVANTH_BIND(intrflush, "intrflush");
    KORVANTH_BIND(scrollok, "scrollok");
    KORVANTH_BIND(clearok, "clearok");
    KORVANTH_BIND(curs_set, "curs_set");
    KORVANTH_BIND(nodelay, "nodelay");
    KORVANTH_BIND(wgetch, "wgetch");
    KORVANTH_BIND(key_defined, "key_defined");
    KORVANTH_BIND(define_key, "define_key");
    KORVANTH_BIND(flushinp, "flushinp");
    KORVANTH_BIND(has_colors, "has_colors");
    KORVANTH_BIND(start_color, "start_color");
    KORVANTH_BIND(use_default_colors, "use_default_colors");
    KORVANTH_BIND(init_pair, "init_pair");
    KORVANTH_BIND(wmove, "wmove");
    KORVANTH_BIND(waddch, "waddch");
    KORVANTH_BIND(wrefresh, "wrefresh");
    KORVANTH_BIND(beep, "beep");
    KORVANTH_BIND(lines, "LINES");
    KORVANTH_BIND(columns, "COLS");
    KORVANTH_BIND(colours, "COLORS");
    KORVANTH_BIND(colourPairs, "COLOR_PAIRS");
    KORVANTH_BIND(screen, "stdscr");
    KORVANTH_BIND(current, "curscr");
    KORVANTH_BIND(terminal, "cur_term");
#undef KORVANTH_BIND
    return all;
}

}  // namespace

bool loadCurses(std::string& reason) {
    if (loaded) return true;
    const std::string soname = "libncurses.so." + std::to_string(NCURSES_VERSION_MAJOR);
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        reason = "the terminal library " + soname + " cannot be loaded";
        return false;
    }
    std::string missing;
    if (!bindAll(handle, missing)) {
        reason = "the terminal library " + soname + " lacks " + missing;
        dlclose(handle);
        return false;
    }
    loaded = true;
    return true;
}

const CursesLibrary& curses() { return library; }

}  // namespace korvanth
