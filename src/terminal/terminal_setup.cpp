// Starting and stopping the terminal, and what its description offers.
#include "platform/signals.h"
#include "terminal/curses_library.h"
#include "terminal/terminal.h"
#include "terminal/terminal_parts.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

// term.h's capability macros reach the description through cur_term: here, the loaded
// library's own.
#undef CUR
#define CUR ((TERMTYPE*)(*curses().terminal))->

namespace korvanth {

namespace {

// How long ncurses waits after an Esc for the rest of a key sequence. Short, so a
// lone Esc clears the reply without a noticeable pause.
constexpr int escapeDelayMilliseconds = 25;

bool running = false;
volatile std::sig_atomic_t stopped = 0;

// Leaves the alternate screen right away and keeps endwin from switching back, so
// whatever the program showed last is still there in the terminal afterwards.
void stayOnNormalScreen() {
    if (!isCapability(exit_ca_mode)) return;
    std::string leave = exit_ca_mode;
    enter_ca_mode = nullptr;
    exit_ca_mode = nullptr;
    curses().wrefresh(*curses().screen);
    curses().tputs(leave.c_str(), 1, putchar);
    std::fflush(stdout);
    curses().clearok(*curses().current, TRUE);
}

}  // namespace

bool terminalIsLive() { return running && !stopped; }

bool standardStreamsAreTerminals() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

TerminalSize terminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        return {size.ws_col, size.ws_row};
    }
    if (running) return {*curses().columns, *curses().lines};
    return {};
}

bool startTerminal(std::string& reason) {
    const char* type = std::getenv("TERM");
    const std::string named =
        type == nullptr || *type == '\0' ? "" : "the terminal type \"" + std::string(type) + "\"";
    if (named.empty()) {
        reason = "TERM is not set, so the terminal's type is not known";
        return false;
    }
    if (!loadCurses(reason)) return false;
    const CursesLibrary& library = curses();
    int status = 0;
    if (library.setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        reason = named + (status == 0 ? " is not known" : " has a description that cannot be read");
        return false;
    }
    bool addressable = isCapability(library.tigetstr("cup"));
    library.del_curterm(*library.terminal);
    if (!addressable) {
        reason = named + " cannot move the cursor";
        return false;
    }

    if (library.newterm(nullptr, stdout, stdin) == nullptr) {
        reason = named + " cannot be started";
        return false;
    }
    running = true;
    stopped = 0;
    stayOnNormalScreen();
    library.set_escdelay(escapeDelayMilliseconds);
    library.raw();
    library.noecho();
    library.nonl();
    library.keypad(*library.screen, TRUE);
    library.intrflush(*library.screen, FALSE);
    library.scrollok(*library.screen, FALSE);
    library.curs_set(1);
    startTerminalColours();
    bindTerminalKeys();
    // In raw mode Ctrl+C is a key: a wait for a device ends on it as on SIGINT.
    watchTerminal(STDIN_FILENO, breakTypedAmongWaitingKeys);
    return true;
}

void stopTerminal() {
    if (!terminalIsLive()) return;
    stopped = 1;
    watchTerminal(-1, nullptr);
    int promptRow = terminalPromptRow();
    int lastRow = *curses().lines - 1;
    curses().endwin();
    // endwin leaves the cursor on the terminal's bottom row; the shell carries on
    // under the last text instead, scrolling once when that text fills the bottom row.
    if (promptRow <= lastRow) {
        curses().putp(curses().tparm(curses().tigetstr("cup"), promptRow, 0));
    } else {
        curses().putp("\n");
    }
    std::fflush(stdout);
}

}  // namespace korvanth
