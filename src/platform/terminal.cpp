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
#include "platform/terminal.h"

#include "platform/signals.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

// term.h names every capability as a macro; these two would clash with ordinary
// field names such as TerminalSize::columns.
#undef columns
#undef lines

namespace korvanth {
namespace {

// How long ncurses waits after an Esc for the rest of a key sequence. Short, so a
// lone Esc clears the reply without a noticeable pause.
constexpr int escapeDelayMilliseconds = 25;

struct KeyBinding {
    int firstCode;
    int lastCode;
    KeyKind kind;
};

// Codes of our own for the xterm Ctrl sequences bound with define_key.
constexpr int ownCtrlLeft = KEY_MAX + 1;
constexpr int ownCtrlRight = KEY_MAX + 2;
constexpr int ownCtrlEnd = KEY_MAX + 3;

// Every code not listed here is refused with a beep: Up, Down, Page Up, Page Down,
// other control characters, bytes above 126 and keys this program does not know.
constexpr std::array<KeyBinding, 24> fixedKeys{{
    {32, 126, KeyKind::Character},
    {10, 10, KeyKind::Enter},
    {13, 13, KeyKind::Enter},
    {KEY_ENTER, KEY_ENTER, KeyKind::Enter},
    {8, 8, KeyKind::Backspace},
    {127, 127, KeyKind::Backspace},
    {KEY_BACKSPACE, KEY_BACKSPACE, KeyKind::Backspace},
    {KEY_DC, KEY_DC, KeyKind::Delete},
    {KEY_LEFT, KEY_LEFT, KeyKind::Left},
    {KEY_RIGHT, KEY_RIGHT, KeyKind::Right},
    {KEY_HOME, KEY_HOME, KeyKind::Home},
    {KEY_BEG, KEY_BEG, KeyKind::Home},
    {KEY_A1, KEY_A1, KeyKind::Home},
    {KEY_END, KEY_END, KeyKind::End},
    {KEY_C1, KEY_C1, KeyKind::End},
    {KEY_IC, KEY_IC, KeyKind::Insert},
    {27, 27, KeyKind::Escape},
    {9, 9, KeyKind::Tab},
    {3, 3, KeyKind::CtrlC},
    {KEY_F0, KEY_F(63), KeyKind::FunctionKey},
    {KEY_RESIZE, KEY_RESIZE, KeyKind::Resize},
    {ownCtrlLeft, ownCtrlLeft, KeyKind::CtrlLeft},
    {ownCtrlRight, ownCtrlRight, KeyKind::CtrlRight},
    {ownCtrlEnd, ownCtrlEnd, KeyKind::CtrlEnd},
}};

struct ExtendedKey {
    const char* capability;
    const char* xtermSequence;
    int ownCode;
    KeyKind kind;
};

constexpr std::array<ExtendedKey, 3> extendedKeys{{
    {"kLFT5", "\x1b[1;5D", ownCtrlLeft, KeyKind::CtrlLeft},
    {"kRIT5", "\x1b[1;5C", ownCtrlRight, KeyKind::CtrlRight},
    {"kEND5", "\x1b[1;5F", ownCtrlEnd, KeyKind::CtrlEnd},
}};

// Colours are -1 (the terminal's own) and the 16 palette numbers.
constexpr int paletteSize = 16;
constexpr int colourSlots = paletteSize + 1;

// The text palette counts blue, green, cyan, red... where ANSI counts red, green,
// yellow, blue...: 0 and 7 are black and light grey in both.
constexpr std::array<short, 8> paletteToCurses{
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN, COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

struct TerminalState {
    bool running = false;
    bool colours = false;
    bool defaultColours = false;
    bool redrawAll = false;
    int nextPair = 1;
    std::array<short, colourSlots * colourSlots> pairs{};  // 0: not allocated yet
    std::array<int, extendedKeys.size()> extendedCodes{};  // codes the description gave
    int promptRow = 0;  // 0-based terminal row where the shell should carry on
};

TerminalState state;
volatile std::sig_atomic_t stopped = 0;

bool isCapability(const char* value) {
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

KeyKind kindOfCode(int code) {
    for (std::size_t i = 0; i < extendedKeys.size(); ++i) {
        if (state.extendedCodes[i] != 0 && state.extendedCodes[i] == code) return extendedKeys[i].kind;
    }
    for (const KeyBinding& binding : fixedKeys) {
        if (code >= binding.firstCode && code <= binding.lastCode) return binding.kind;
    }
    return KeyKind::Refused;
}

void bindExtendedKeys() {
    for (std::size_t i = 0; i < extendedKeys.size(); ++i) {
        const char* sequence = tigetstr(extendedKeys[i].capability);
        if (isCapability(sequence)) {
            int code = key_defined(sequence);
            if (code > 0) {
                state.extendedCodes[i] = code;
                continue;
            }
        }
        int existing = key_defined(extendedKeys[i].xtermSequence);
        if (existing > 0) {
            state.extendedCodes[i] = existing;
        } else if (existing == 0) {
            define_key(extendedKeys[i].xtermSequence, extendedKeys[i].ownCode);
        }
    }
}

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

void startColours() {
    if (!has_colors() || start_color() == ERR) return;
    state.colours = true;
    state.defaultColours = use_default_colors() == OK;
}

short cursesColour(int colour, bool foreground) {
    if (colour < 0 || colour >= paletteSize) {
        if (state.defaultColours) return -1;
        return foreground ? COLOR_WHITE : COLOR_BLACK;
    }
    short base = paletteToCurses[static_cast<std::size_t>(colour % 8)];
    if (colour >= 8 && COLORS >= paletteSize) return static_cast<short>(base + 8);
    return base;
}

// Pairs are made as combinations first appear, since terminals offer few of them;
// bright foregrounds on a terminal of 8 colours are shown bold instead.
attr_t colourAttributes(int foreground, int background) {
    if (!state.colours) return A_NORMAL;
    int fgSlot = (foreground >= 0 && foreground < paletteSize) ? foreground + 1 : 0;
    int bgSlot = (background >= 0 && background < paletteSize) ? background + 1 : 0;
    std::size_t slot = static_cast<std::size_t>(fgSlot * colourSlots + bgSlot);
    if (state.pairs[slot] == 0) {
        if (fgSlot == 0 && bgSlot == 0 && state.defaultColours) return A_NORMAL;
        if (state.nextPair >= COLOR_PAIRS) return A_NORMAL;
        short pair = static_cast<short>(state.nextPair++);
        init_pair(pair, cursesColour(foreground, true), cursesColour(background, false));
        state.pairs[slot] = pair;
    }
    attr_t attributes = COLOR_PAIR(state.pairs[slot]);
    if (foreground >= 8 && foreground < paletteSize && COLORS < paletteSize) attributes |= A_BOLD;
    return attributes;
}

chtype shownCharacter(char character) {
    unsigned char byte = static_cast<unsigned char>(character);
    return (byte >= 32 && byte <= 126) ? byte : ' ';
}

// The row below the last row that holds a character, where the shell's prompt
// belongs once the program has ended.
int rowAfterContent(const ScreenModel& screen) {
    int last = 0;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (cellAt(screen, row, column).character != ' ') {
                last = row;
                break;
            }
        }
    }
    return last;
}

}  // namespace

bool standardStreamsAreTerminals() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

TerminalSize terminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        return {size.ws_col, size.ws_row};
    }
    if (state.running) return {COLS, LINES};
    return {};
}

bool startTerminal(std::string& reason) {
    if (state.running) {
        // Started before and given back since: curses picks up where it left off.
        if (stopped) {
            stopped = 0;
            reset_prog_mode();
            clearok(curscr, TRUE);
            refresh();
        }
        return true;
    }
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        reason = status == 0 ? "the terminal type is not known" : "the terminal description cannot be read";
        return false;
    }
    bool addressable = isCapability(tigetstr("cup"));
    del_curterm(cur_term);
    if (!addressable) {
        reason = "the terminal cannot move its cursor";
        return false;
    }

    if (newterm(nullptr, stdout, stdin) == nullptr) {
        reason = "the terminal cannot be started";
        return false;
    }
    state.running = true;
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
    startColours();
    bindExtendedKeys();
    return true;
}

void drawScreen(const ScreenModel& screen) {
    if (!state.running || stopped) return;
    if (state.redrawAll) {
        clearok(curscr, TRUE);
        state.redrawAll = false;
    }
    attr_t border = colourAttributes(screen.border, screen.border);
    int shownRows = std::min(LINES, screenRows);
    int shownColumns = std::min(COLS, screenColumns);
    for (int row = 0; row < LINES; ++row) {
        for (int column = 0; column < COLS; ++column) {
            chtype shown = ' ' | border;
            if (row < shownRows && column < shownColumns) {
                const Cell& cell = cellAt(screen, row + 1, column + 1);
                shown = shownCharacter(cell.character) | colourAttributes(cell.foreground, cell.background);
            }
            mvaddch(row, column, shown);
        }
    }
    int cursorRow = std::clamp(screen.cursorRow, 1, std::max(shownRows, 1)) - 1;
    int cursorColumn = std::clamp(screen.cursorColumn, 1, std::max(shownColumns, 1)) - 1;
    move(cursorRow, cursorColumn);
    refresh();
    state.promptRow = rowAfterContent(screen);
}

namespace {

constexpr int signalNoted = -2;

int keyWithoutWaiting() {
    nodelay(stdscr, TRUE);
    const int code = getch();
    nodelay(stdscr, FALSE);
    return code;
}

// A key that ncurses already holds comes first; only then does the wait start, and it
// is a wait that a signal cannot slip past. After the wait, a read that finds nothing
// is what lets ncurses report a resize.
int nextKeyCode() {
    int code = keyWithoutWaiting();
    if (code != ERR) return code;
    if (!waitForInputOrSignal(STDIN_FILENO)) return signalNoted;
    code = keyWithoutWaiting();
    if (code != ERR) return code;
    return getch();
}

}  // namespace

Key readTerminalKey() {
    if (!state.running || stopped) return {KeyKind::EndOfInput, 0};
    for (;;) {
        // Checked before every read as well as after an interrupted one: a signal that
        // came while nothing was reading (during a pause, say) must not wait for a key.
        // An interrupt during a reply is taken as the typed Ctrl+C.
        if (pendingSignal() == SIGINT) {
            clearPendingSignal();
            return {KeyKind::CtrlC, 0};
        }
        endIfSignalled();
        errno = 0;
        int code = nextKeyCode();
        if (code == signalNoted) continue;
        if (code == ERR) {
            if (errno == EINTR) continue;
            return {KeyKind::EndOfInput, 0};
        }
        KeyKind kind = kindOfCode(code);
        if (kind == KeyKind::Escape) {
            // ncurses has already waited out the escape delay: anything typed with
            // the Esc is Alt held with a key.
            nodelay(stdscr, TRUE);
            int next = getch();
            nodelay(stdscr, FALSE);
            if (next != ERR) return {KeyKind::Refused, 0};
        }
        if (kind == KeyKind::Resize) state.redrawAll = true;
        if (kind == KeyKind::Character) return {kind, static_cast<char>(code)};
        return {kind, 0};
    }
}

void terminalBeep() {
    if (state.running && !stopped) beep();
}

void discardTerminalInput() {
    if (state.running && !stopped) flushinp();
}

void stopTerminal() {
    if (!state.running || stopped) return;
    stopped = 1;
    int promptRow = state.promptRow;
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
