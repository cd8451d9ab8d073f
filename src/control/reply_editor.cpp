#include "control/reply_editor.h"

#include <algorithm>
#include <array>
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
    endLine(screen);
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

bool isPrintable(char character) { return character >= 32 && character <= 126; }

// What a key did: a reply goes on being edited, or ends, or the key is refused and
// deserves a beep.
enum class KeyOutcome { Edited, Refused, Entered, BrokenOff };

KeyOutcome edited(bool accepted) { return accepted ? KeyOutcome::Edited : KeyOutcome::Refused; }

KeyOutcome typeCharacter(EditState& state, const Key& key) {
    return edited(isPrintable(key.character) && typeText(state, std::string_view(&key.character, 1)));
}

KeyOutcome enter(EditState&, const Key&) { return KeyOutcome::Entered; }

KeyOutcome breakOff(EditState&, const Key&) { return KeyOutcome::BrokenOff; }

KeyOutcome endOfInput(EditState&, const Key&) {
    throw FatalFailure{FatalError::InputPastEndOfFile, CodeLocation::ConsoleRead};
}

// At the first position Backspace takes the character under the cursor.
KeyOutcome backspace(EditState& state, const Key&) {
    if (state.cursor > 0) {
        state.text.erase(--state.cursor, 1);
    } else if (!state.text.empty()) {
        state.text.erase(0, 1);
    }
    return KeyOutcome::Edited;
}

KeyOutcome deleteUnderCursor(EditState& state, const Key&) {
    if (state.cursor < state.text.size()) state.text.erase(state.cursor, 1);
    return KeyOutcome::Edited;
}

KeyOutcome left(EditState& state, const Key&) {
    state.cursor -= state.cursor > 0 ? 1 : 0;
    return KeyOutcome::Edited;
}

// Right at the end of the reply adds a blank.
KeyOutcome right(EditState& state, const Key&) {
    if (state.cursor < state.text.size()) {
        ++state.cursor;
        return KeyOutcome::Edited;
    }
    return edited(typeText(state, " "));
}

KeyOutcome previousWord(EditState& state, const Key&) {
    state.cursor = previousWordStart(state.text, state.cursor);
    return KeyOutcome::Edited;
}

KeyOutcome nextWord(EditState& state, const Key&) {
    state.cursor = nextWordStart(state.text, state.cursor);
    return KeyOutcome::Edited;
}

KeyOutcome home(EditState& state, const Key&) {
    state.cursor = 0;
    return KeyOutcome::Edited;
}

KeyOutcome end(EditState& state, const Key&) {
    state.cursor = state.text.size();
    return KeyOutcome::Edited;
}

KeyOutcome deleteToEnd(EditState& state, const Key&) {
    state.text.erase(state.cursor);
    return KeyOutcome::Edited;
}

KeyOutcome clear(EditState& state, const Key&) {
    state.text.clear();
    state.cursor = 0;
    return KeyOutcome::Edited;
}

KeyOutcome toggleInsert(EditState& state, const Key&) {
    state.insert = !state.insert;
    return KeyOutcome::Edited;
}

// Blanks up to the next multiple of eight.
KeyOutcome tab(EditState& state, const Key&) {
    return edited(typeText(state, std::string(8 - state.cursor % 8, ' ')));
}

KeyOutcome ignore(EditState&, const Key&) { return KeyOutcome::Edited; }

KeyOutcome refuse(EditState&, const Key&) { return KeyOutcome::Refused; }

// One row per key, in the order of KeyKind: what it does, and whether it switches
// insert off before it does it.
struct KeyBinding {
    KeyKind kind;
    bool switchesInsertOff;
    KeyOutcome (*action)(EditState& state, const Key& key);
};

constexpr std::array<KeyBinding, 19> keyBindings{{
    {KeyKind::Character, false, typeCharacter},
    {KeyKind::Enter, true, enter},
    {KeyKind::Backspace, false, backspace},
    {KeyKind::Delete, false, deleteUnderCursor},
    {KeyKind::Left, true, left},
    {KeyKind::Right, true, right},
    {KeyKind::CtrlLeft, true, previousWord},
    {KeyKind::CtrlRight, true, nextWord},
    {KeyKind::Home, true, home},
    {KeyKind::End, true, end},
    {KeyKind::CtrlEnd, true, deleteToEnd},
    {KeyKind::Escape, true, clear},
    {KeyKind::Insert, false, toggleInsert},
    {KeyKind::Tab, false, tab},
    {KeyKind::CtrlC, false, breakOff},
    {KeyKind::FunctionKey, false, ignore},
    {KeyKind::Refused, false, refuse},
    {KeyKind::Resize, false, ignore},
    {KeyKind::EndOfInput, false, endOfInput},
}};

constexpr bool inKeyOrder() {
    for (std::size_t index = 0; index < keyBindings.size(); ++index) {
        if (static_cast<std::size_t>(keyBindings[index].kind) != index) return false;
    }
    return keyBindings.size() == static_cast<std::size_t>(KeyKind::EndOfInput) + 1;
}
static_assert(inKeyOrder(), "one row per key, in the order of KeyKind");

// Enter leaves the cursor at the start of the row below the reply, as a line end would.
void leaveAfterEnter(ScreenModel& screen, const ReplyView& view, std::size_t length) {
    screen.cursorRow = lastRow(view, length);
    screen.cursorColumn = 1;
    endLine(screen);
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
        const KeyBinding& binding = keyBindings[static_cast<std::size_t>(key.kind)];
        if (binding.switchesInsertOff) state.insert = false;
        switch (binding.action(state, key)) {
            case KeyOutcome::Entered:
                leaveAfterEnter(console.screen, view, state.text.size());
                refreshConsole(console);
                return {state.text, ReplyEnd::Entered};
            case KeyOutcome::BrokenOff:
                leaveAfterBreak(console.screen, view, state.text.size());
                refreshConsole(console);
                return {state.text, ReplyEnd::Break};
            case KeyOutcome::Refused:
                beep(console);
                break;
            case KeyOutcome::Edited:
                break;
        }
        show(console, state, view);
    }
}

}  // namespace korvanth
