// Starting and stopping the terminal, and what its description offers.
#include "platform/signals.h"
#include "terminal/terminal.h"
#include "terminal/terminal_parts.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

// term.h names every capability as a macro; these two would clash with ordinary
// field names such as TerminalSize::columns (which is why terminal.h comes first).
#undef columns
#undef lines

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
    refresh();
    tputs(leave.c_str(), 1, putchar);
    std::fflush(stdout);
    clearok(curscr, TRUE);
}

}  // namespace

bool terminalIsLive() { return running && !stopped; }

bool standardStreamsAreTerminals() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

TerminalSize terminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        return {size.ws_col, size.ws_row};
    }
    if (running) return {COLS, LINES};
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
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        reason = named + (status == 0 ? " is not known" : " has a description that cannot be read");
        return false;
    }
    bool addressable = isCapability(tigetstr("cup"));
    del_curterm(cur_term);
    if (!addressable) {
        reason = named + " cannot move the cursor";
        return false;
    }

    if (newterm(nullptr, stdout, stdin) == nullptr) {
        reason = named + " cannot be started";
        return false;
    }
    running = true;
    stopped = 0;
    stayOnNormalScreen();
    set_escdelay(escapeDelayMilliseconds);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    curs_set(1);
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
    int lastRow = LINES - 1;
    endwin();
    // endwin leaves the cursor on the terminal's bottom row; the shell carries on
    // under the last text instead, scrolling once when that text fills the bottom row.
    if (promptRow <= lastRow) {
        putp(tparm(tigetstr("cup"), promptRow, 0));
    } else {
        putp("\n");
    }
    std::fflush(stdout);
}

}  // namespace korvanth
