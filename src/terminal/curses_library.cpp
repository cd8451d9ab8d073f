// Loading ncurses by its soname, of the major version the header is.
#include "terminal/curses_library.h"

#include <dlfcn.h>

#include "common/digit_text.h"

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

// Every entry by its name in the library (the terminfo layer is libtinfo, which the
// curses library loads as its own dependency, so one handle finds both).
bool bindAll(void* handle, std::string& missing) {
    bool all = true;
#define KORVANTH_BIND_NAMED(entry, name) all = bind(handle, name, library.entry, missing) && all
#define KORVANTH_BIND(entry) KORVANTH_BIND_NAMED(entry, #entry)
    KORVANTH_BIND(setupterm);
    KORVANTH_BIND(tigetstr);
    KORVANTH_BIND(del_curterm);
    KORVANTH_BIND(tparm);
    KORVANTH_BIND(tputs);
    KORVANTH_BIND(putp);
    KORVANTH_BIND(newterm);
    KORVANTH_BIND(endwin);
    KORVANTH_BIND(set_escdelay);
    KORVANTH_BIND(raw);
    KORVANTH_BIND(noecho);
    KORVANTH_BIND(nonl);
    KORVANTH_BIND(keypad);
    KORVANTH_BIND(intrflush);
    KORVANTH_BIND(scrollok);
    KORVANTH_BIND(clearok);
    KORVANTH_BIND(curs_set);
    KORVANTH_BIND(nodelay);
    KORVANTH_BIND(wgetch);
    KORVANTH_BIND(key_defined);
    KORVANTH_BIND(define_key);
    KORVANTH_BIND(flushinp);
    KORVANTH_BIND(has_colors);
    KORVANTH_BIND(start_color);
    KORVANTH_BIND(use_default_colors);
    KORVANTH_BIND(init_pair);
    KORVANTH_BIND(wmove);
    KORVANTH_BIND(waddch);
    KORVANTH_BIND(wrefresh);
    KORVANTH_BIND(beep);
    KORVANTH_BIND_NAMED(lines, "LINES");
    KORVANTH_BIND_NAMED(columns, "COLS");
    KORVANTH_BIND_NAMED(colours, "COLORS");
    KORVANTH_BIND_NAMED(colourPairs, "COLOR_PAIRS");
    KORVANTH_BIND_NAMED(screen, "stdscr");
    KORVANTH_BIND_NAMED(current, "curscr");
    KORVANTH_BIND_NAMED(terminal, "cur_term");
#undef KORVANTH_BIND
#undef KORVANTH_BIND_NAMED
    return all;
}

}  // namespace

bool loadCurses(std::string& reason) {
    if (loaded) return true;
    const std::string soname = "libncurses.so." + wholeNumberText(NCURSES_VERSION_MAJOR);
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
