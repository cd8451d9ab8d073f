// Decoding the terminal's keys into the keys the reply editor knows.
#include "platform/signals.h"
#include "terminal/curses_library.h"
#include "terminal/terminal.h"
#include "terminal/terminal_parts.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace korvanth {

namespace {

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

std::array<int, extendedKeys.size()> extendedCodes{};  // codes the description gave

KeyKind kindOfCode(int code) {
    for (std::size_t i = 0; i < extendedKeys.size(); ++i) {
        if (extendedCodes[i] != 0 && extendedCodes[i] == code) return extendedKeys[i].kind;
    }
    for (const KeyBinding& binding : fixedKeys) {
        if (code >= binding.firstCode && code <= binding.lastCode) return binding.kind;
    }
    return KeyKind::Refused;
}

constexpr int signalNoted = -2;

int keyWithoutWaiting() {
    WINDOW* window = *curses().screen;
    curses().nodelay(window, TRUE);
    const int code = curses().wgetch(window);
    curses().nodelay(window, FALSE);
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
    return curses().wgetch(*curses().screen);
}

}  // namespace

void bindTerminalKeys() {
    for (std::size_t i = 0; i < extendedKeys.size(); ++i) {
        const char* sequence = curses().tigetstr(extendedKeys[i].capability);
        if (isCapability(sequence)) {
            int code = curses().key_defined(sequence);
            if (code > 0) {
                extendedCodes[i] = code;
                continue;
            }
        }
        int existing = curses().key_defined(extendedKeys[i].xtermSequence);
        if (existing > 0) {
            extendedCodes[i] = existing;
        } else if (existing == 0) {
            curses().define_key(extendedKeys[i].xtermSequence, extendedKeys[i].ownCode);
        }
    }
}

Key readTerminalKey() {
    if (!terminalIsLive()) return {KeyKind::EndOfInput, 0};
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
            if (keyWithoutWaiting() != ERR) return {KeyKind::Refused, 0};
        }
        if (kind == KeyKind::Resize) redrawAllAtNextDraw();
        if (kind == KeyKind::Character) return {kind, static_cast<char>(code)};
        return {kind, 0};
    }
}

bool breakTypedAmongWaitingKeys() {
    if (!terminalIsLive()) return false;
    // Keys typed while the program waits for a device answer nothing: they go.
    bool typed = false;
    for (int code = keyWithoutWaiting(); code != ERR; code = keyWithoutWaiting()) {
        const KeyKind kind = kindOfCode(code);
        typed = typed || kind == KeyKind::CtrlC;
        if (kind == KeyKind::Resize) redrawAllAtNextDraw();
    }
    return typed;
}

void discardTerminalInput() {
    if (terminalIsLive()) curses().flushinp();
}

}  // namespace korvanth
