// Any key stream typed into the reply editor on the in-memory screen, one prompt after
// another until the keys run out. The first byte picks the prompt's row, the second
// its length (0 to 80, so that the reply may start in column 81); every further byte
// is a key: a printable byte is that character, any other byte b is keyTable[b % 18],
// where the first entry takes the next byte as a character as it is, printable or not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "control/reply_editor.h"
#include "fuzz_check.h"
#include "platform/console.h"
#include "platform/screen_model.h"
#include "support/scripted_devices.h"

namespace korvanth {
namespace {

constexpr KeyKind keyTable[] = {
    KeyKind::Character,   KeyKind::Enter,   KeyKind::Backspace, KeyKind::CtrlC,     KeyKind::Delete,
    KeyKind::Left,        KeyKind::Right,   KeyKind::CtrlLeft,  KeyKind::CtrlRight, KeyKind::Tab,
    KeyKind::Home,        KeyKind::End,     KeyKind::CtrlEnd,   KeyKind::Escape,    KeyKind::Insert,
    KeyKind::FunctionKey, KeyKind::Refused, KeyKind::Resize,
};
constexpr std::size_t keyKinds = sizeof keyTable / sizeof keyTable[0];

std::vector<Key> decodeKeys(const std::uint8_t* data, std::size_t size) {
    std::vector<Key> keys;
    for (std::size_t at = 0; at < size; ++at) {
        const std::uint8_t byte = data[at];
        if (byte >= 32 && byte <= 126) {
            keys.push_back(Key{KeyKind::Character, static_cast<char>(byte)});
            continue;
        }
        const KeyKind kind = keyTable[byte % keyKinds];
        if (kind == KeyKind::Character) {
            if (++at == size) break;
            keys.push_back(Key{KeyKind::Character, static_cast<char>(data[at])});
            continue;
        }
        keys.push_back(Key{kind});
    }
    keys.push_back(Key{KeyKind::EndOfInput});
    return keys;
}

// Row 25 is the program's no-go row; a mark on it shows any write there.
void markBottomRow(ScreenModel& screen) {
    for (int column = 1; column <= screenColumns; ++column) {
        cellAt(screen, screenRows, column).character = static_cast<char>('A' + column % 26);
    }
}

bool bottomRowKept(const ScreenModel& screen) {
    for (int column = 1; column <= screenColumns; ++column) {
        if (cellAt(screen, screenRows, column).character != static_cast<char>('A' + column % 26))
            return false;
    }
    return true;
}

void checkScreen(const ScreenModel& screen) {
    fuzzCheck(screen.cursorRow >= 1 && screen.cursorRow <= screenRows, "the cursor row stays on the screen");
    fuzzCheck(screen.cursorColumn >= 1 && screen.cursorColumn <= screenColumns + 1,
              "the cursor column stays within 1 to 81");
    fuzzCheck(bottomRowKept(screen), "nothing is written on row 25");
}

// The reply stands right after the prompt's end, `offset` characters into its row;
// its last row is the one the finishing key leaves the cursor on (Ctrl+C) or above.
void checkShownReply(const ScreenModel& screen, const EditedReply& reply, int offset) {
    const int end = offset + static_cast<int>(reply.text.size());
    if (end == 0) return;
    int lastRow = screen.cursorRow;
    if (reply.end == ReplyEnd::Entered) {
        fuzzCheck(screen.cursorColumn == 1, "Enter leaves the cursor in column 1");
        --lastRow;
    } else {
        fuzzCheck(screen.cursorColumn == (end - 1) % screenColumns + 2,
                  "Ctrl+C leaves the cursor right after the reply");
    }
    const int firstRow = lastRow - (end - 1) / screenColumns;
    fuzzCheck(firstRow >= 1 && lastRow <= screenRows - 1, "the reply stays in the text area");
    for (int index = 0; index < end; ++index) {
        if (index < offset) continue;
        const int row = firstRow + index / screenColumns;
        const int column = index % screenColumns + 1;
        fuzzCheck(
            cellAt(screen, row, column).character == reply.text[static_cast<std::size_t>(index - offset)],
            "the screen shows the reply after the prompt");
    }
    for (int column = (end - 1) % screenColumns + 2; column <= screenColumns; ++column) {
        fuzzCheck(cellAt(screen, lastRow, column).character == ' ',
                  "nothing stays after the reply on its row");
    }
}

}  // namespace
}  // namespace korvanth

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanth;
    if (size < 2) return 0;
    testing::ScriptedDevices devices;
    Console console{devices, ConsoleMode::Screen};
    clearScreen(console);
    markBottomRow(console.screen);
    console.screen.cursorRow = data[0] % textAreaRows + 1;
    const std::string prompt(data[1] % (screenColumns + 1), '>');
    for (const Key& key : decodeKeys(data + 2, size - 2)) devices.keys.push_back(key);

    try {
        for (;;) {
            consoleWrite(console, prompt);
            const int offset = console.screen.cursorColumn - 1;
            const EditedReply reply = editReply(console);
            fuzzCheck(reply.text.size() <= static_cast<std::size_t>(replyLimit),
                      "a reply has at most 255 characters");
            checkScreen(console.screen);
            checkShownReply(console.screen, reply, offset);
            if (reply.end == ReplyEnd::Break) consoleWrite(console, "\r\n");
        }
    } catch (const FatalFailure& failure) {
        fuzzCheck(failure.error == FatalError::InputPastEndOfFile, "the end of the keys is the only failure");
        fuzzCheck(devices.keys.empty(), "the editor reads every key before the end");
        checkScreen(console.screen);
    }
    return 0;
}
