#include "control/reply_editor.h"

#include <algorithm>
#include <cstddef>

#include "common/fatal_error.h"

namespace korvanth {

namespace {

struct EditState {
    std::string text;
    std::size_t cursor = 0;
    bool insert = false;
};

// Where the reply stands on the screen. The start row moves up whenever the text area
// scrolls under a reply that grows past row 24.
struct ReplyView {
    int startRow = 1;
    int startOffset = 0;          // the prompt's end: 0 to 80 characters into the row
    std::size_t shownLength = 0;  // characters drawn, blanked again when the reply shrinks
};

int rowOf(const ReplyView& view, std::size_t index) {
    return view.startRow + (view.startOffset + static_cast<int>(index)) / screenColumns;
}

int columnOf(const ReplyView& view, std::size_t index) {
    return (view.startOffset + static_cast<int>(index)) % screenColumns + 1;
}

// The row of the reply's last character, or of the prompt's end for an empty reply.
int lastRow(const ReplyView& view, std::size_t length) {
    const int end = view.startOffset + static_cast<int>(length);
    return view.startRow + (end > 0 ? end - 1 : 0) / screenColumns;
}

void scrollOneRow(ScreenModel& screen, ReplyView& view) {
    screen.cursorRow = textAreaRows;
    screenLineEnd(screen);
    --view.startRow;
}

void show(Console& console, const EditState& state, ReplyView& view) {
    ScreenModel& screen = console.screen;
    while (std::max(rowOf(view, state.cursor), lastRow(view, state.text.size())) > textAreaRows) {
        scrollOneRow(screen, view);
    }
    const std::size_t drawn = std::max(view.shownLength, state.text.size());
    for (std::size_t index = 0; index < drawn; ++index) {
        const char character = index < state.text.size() ? state.text[index] : ' ';
        cellAt(screen, rowOf(view, index), columnOf(view, index)) =
            Cell{character, screen.foreground, screen.background};
    }
    view.shownLength = state.text.size();
    screen.cursorRow = rowOf(view, state.cursor);
    screen.cursorColumn = columnOf(view, state.cursor);
    refreshConsole(console);
}

// Writes at the cursor, replacing or inserting; false when the reply would grow past
// its limit, and then nothing changes.
bool typeText(EditState& state, std::string_view typed) {
    const std::size_t length = state.text.size();
    const std::size_t grown =
        state.insert ? length + typed.size() : std::max(length, state.cursor + typed.size());
    if (grown > static_cast<std::size_t>(replyLimit)) {
        return false;
    }
    if (state.insert) {
        state.text.insert(state.cursor, typed);
    } else {
        state.text.replace(state.cursor, std::min(typed.size(), length - state.cursor), typed);
    }
    state.cursor += typed.size();
    return true;
}

std::size_t previousWordStart(const std::string& text, std::size_t at) {
    while (at > 0 && text[at - 1] == ' ') {
        --at;
    }
    while (at > 0 && text[at - 1] != ' ') {
        --at;
    }
    return at;
}

std::size_t nextWordStart(const std::string& text, std::size_t at) {
    while (at < text.size() && text[at] != ' ') {
        ++at;
    }
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    return at;
}

bool switchesInsertOff(KeyKind kind) {
    switch (kind) {
        case KeyKind::Enter:
        case KeyKind::Escape:
        case KeyKind::Home:
        case KeyKind::End:
        case KeyKind::Left:
        case KeyKind::Right:
        case KeyKind::CtrlLeft:
        case KeyKind::CtrlRight:
        case KeyKind::CtrlEnd:
            return true;
        default:
            return false;
    }
}

bool isPrintable(char character) { return character >= 32 && character <= 126; }

// Applies one editing key; false when the key is refused and deserves a beep.
bool applyKey(EditState& state, const Key& key) {
    std::string& text = state.text;
    switch (key.kind) {
        case KeyKind::Character:
            return isPrintable(key.character) && typeText(state, std::string_view(&key.character, 1));
        case KeyKind::Backspace:
            if (state.cursor > 0) {
                text.erase(--state.cursor, 1);
            } else if (!text.empty()) {
                text.erase(0, 1);
            }
            return true;
        case KeyKind::Delete:
            if (state.cursor < text.size()) {
                text.erase(state.cursor, 1);
            }
            return true;
        case KeyKind::Left:
            state.cursor -= state.cursor > 0 ? 1 : 0;
            return true;
        case KeyKind::Right:
            if (state.cursor < text.size()) {
                ++state.cursor;
                return true;
            }
            return typeText(state, " ");
        case KeyKind::CtrlLeft:
            state.cursor = previousWordStart(text, state.cursor);
            return true;
        case KeyKind::CtrlRight:
            state.cursor = nextWordStart(text, state.cursor);
            return true;
        case KeyKind::Home:
            state.cursor = 0;
            return true;
        case KeyKind::End:
            state.cursor = text.size();
            return true;
        case KeyKind::CtrlEnd:
            text.erase(state.cursor);
            return true;
        case KeyKind::Escape:
            text.clear();
            state.cursor = 0;
            return true;
        case KeyKind::Insert:
            state.insert = !state.insert;
            return true;
        case KeyKind::Tab:
            return typeText(state, std::string(8 - state.cursor % 8, ' '));
        case KeyKind::FunctionKey:
        case KeyKind::Resize:
            return true;
        default:
            return false;
    }
}

// Enter leaves the cursor at the start of the row below the reply, as a line end would.
void leaveAfterEnter(ScreenModel& screen, const ReplyView& view, std::size_t length) {
    screen.cursorRow = lastRow(view, length);
    screen.cursorColumn = 1;
    screenLineEnd(screen);
}

// Ctrl+C leaves the cursor right after the last character, where the report goes on;
// after a full row it waits at column 81 as after any written text.
void leaveAfterBreak(ScreenModel& screen, const ReplyView& view, std::size_t length) {
    const int end = view.startOffset + static_cast<int>(length);
    if (end == 0) {
        screen.cursorRow = view.startRow;
        screen.cursorColumn = 1;
        return;
    }
    screen.cursorRow = view.startRow + (end - 1) / screenColumns;
    screen.cursorColumn = (end - 1) % screenColumns + 2;
}

}  // namespace

EditedReply editReply(Console& console) {
    EditState state;
    ReplyView view{console.screen.cursorRow, console.screen.cursorColumn - 1, 0};
    show(console, state, view);
    for (;;) {
        const Key key = readKey(console);
        if (switchesInsertOff(key.kind)) {
            state.insert = false;
        }
        if (key.kind == KeyKind::EndOfInput) {
            throw FatalFailure{FatalError::InputPastEndOfFile, CodeLocation::ConsoleRead};
        }
        if (key.kind == KeyKind::Enter) {
            leaveAfterEnter(console.screen, view, state.text.size());
            refreshConsole(console);
            return {state.text, ReplyEnd::Entered};
        }
        if (key.kind == KeyKind::CtrlC) {
            leaveAfterBreak(console.screen, view, state.text.size());
            refreshConsole(console);
            return {state.text, ReplyEnd::Break};
        }
        if (!applyKey(state, key)) {
            beep(console);
        }
        show(console, state, view);
    }
}

}  // namespace korvanth
