// The keys the reply editor knows, as the terminal layer decodes them.
#pragma once

namespace korvanth {

enum class KeyKind {
    Character,  // a printable ASCII character, in Key::character
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    CtrlLeft,
    CtrlRight,
    Home,
    End,
    CtrlEnd,
    Escape,
    Insert,
    Tab,
    CtrlC,
    FunctionKey,  // ignored
    Refused,      // Up, Down, Page Up, Page Down, Alt with a letter, other controls: a beep
    Resize,       // the terminal changed size: redraw
    EndOfInput,   // the keyboard is gone
};

struct Key {
    KeyKind kind = KeyKind::Refused;
    char character = 0;
};

}  // namespace korvanth
