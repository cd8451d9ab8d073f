/*
 * Drives editReply with queued keys on a console in screen mode and checks the reply it returns,
 * the beeps, the screen cells and the cursor. A test clears the screen, writes a prompt, queues
 * keys, calls editReply and looks at what is left. Devices and console are local to a test, so
 * nothing carries over between cases. A script ending in Enter or Ctrl+C gives a finished reply;
 * one that simply runs out makes editReply throw FatalFailure, which some display tests use to
 * look at the screen in the middle of editing.
 */
#include "control/reply_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "support/scripted_devices.h"

namespace korvanth {
namespace {

// One step of a key script: a run of printable characters, or one other key.
struct Step {
    std::string text;
    KeyKind kind = KeyKind::Character;
    // The constructors are implicit so that a braced list can mix typed text and keys, as in
    // {"abc", Home, Ins, "X"}. Text leaves kind at Character, which is how script tells the two
    // apart.
    Step(const char* typed) : text(typed) {}
    Step(std::string typed) : text(std::move(typed)) {}
    Step(KeyKind key) : kind(key) {}
};

using testing::ScriptedDevices;

// Appends to the queue, so a second call can add the closing Enter or Ctrl+C. A text step becomes
// one key per character: {"ab", Left} queues three keys, and an empty text queues none.
void script(ScriptedDevices& devices, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind != KeyKind::Character) {
            devices.keys.push_back(Key{step.kind});
            continue;
        }
        for (char c : step.text) {
            devices.keys.push_back(Key{KeyKind::Character, c});
        }
    }
}

Console screenAfterPrompt(ScriptedDevices& devices, std::string_view prompt, int row = 1) {
    Console console{devices, ConsoleMode::Screen};
    clearScreen(console);
    // The row has to be set before the prompt is written, because the prompt starts at the cursor
    // and the reply right behind it.
    console.screen.cursorRow = row;
    consoleWrite(console, prompt);
    return console;
}

// The rows the text fills when laid out from column 1 of `row`, 80 characters a row.
void expectRows(const Console& console, int row, const std::string& text) {
    // Rounds up to whole rows: 82 characters give (82 + 79) / 80 = 2 rows, 80 give 1. Empty text
    // still counts as one row, so an empty string checks that the row is blank.
    const std::size_t rows = text.empty() ? 1 : (text.size() + 79) / 80;
    // The padding makes leftovers behind the text a mismatch: 82 characters are followed by 78
    // blanks that the second row must really hold.
    std::string laidOut = text + std::string(rows * 80 - text.size(), ' ');
    for (std::size_t index = 0; index < rows; ++index) {
        EXPECT_EQ(screenRowText(console.screen, row + static_cast<int>(index)),
                  laidOut.substr(index * 80, 80))
            << "row " << row + static_cast<int>(index);
    }
}

constexpr auto Enter = KeyKind::Enter;
constexpr auto Backspace = KeyKind::Backspace;
constexpr auto Del = KeyKind::Delete;
constexpr auto Left = KeyKind::Left;
constexpr auto Right = KeyKind::Right;
constexpr auto CtrlLeft = KeyKind::CtrlLeft;
constexpr auto CtrlRight = KeyKind::CtrlRight;
constexpr auto Home = KeyKind::Home;
constexpr auto End = KeyKind::End;
constexpr auto CtrlEnd = KeyKind::CtrlEnd;
constexpr auto Esc = KeyKind::Escape;
constexpr auto Ins = KeyKind::Insert;
constexpr auto Tab = KeyKind::Tab;
// The edit cases expect one beep and an unchanged reply for this kind, whereas FunctionKey and
// Resize pass silently.
constexpr auto Up = KeyKind::Refused;
constexpr auto F1 = KeyKind::FunctionKey;
constexpr auto Resize = KeyKind::Resize;

struct EditCase {
    const char* name;
    std::vector<Step> keys;  // Enter is added at the end
    std::string reply;
    int beeps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase. A failing case is then shown by its name.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class ReplyEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(ReplyEditing, GivesTheReplyAndShowsItAfterThePrompt) {
    const EditCase& c = GetParam();
    ScriptedDevices devices;
    // The 6 in the row sums below is the length of this prompt; a different prompt needs a
    // different number there.
    Console console = screenAfterPrompt(devices, "Name? ");
    script(devices, c.keys);
    script(devices, {Enter});
    const EditedReply reply = editReply(console);
    EXPECT_EQ(reply.end, ReplyEnd::Entered);
    EXPECT_EQ(reply.text, c.reply);
    EXPECT_EQ(devices.beeps, c.beeps);
    expectRows(console, 1, "Name? " + c.reply);
    // Starts at the first row below prompt and reply: 3 characters give 1 + (6 + 3 + 79) / 80 = 2,
    // and 255 give 1 + 340 / 80 = 5. Rows that a reply filled before it was shortened must be
    // blank again.
    for (int below = 1 + static_cast<int>(6 + c.reply.size() + 79) / 80; below <= 5; ++below) {
        EXPECT_EQ(screenRowText(console.screen, below), std::string(80, ' ')) << "row " << below;
    }
    // Enter leaves the cursor at the start of the row after the last one used. With a reply of 100
    // characters the last is number 106, on row 1 + 105 / 80 = 2, so the cursor belongs on row 3.
    // Subtracting 1 keeps text that exactly fills a row from counting a further one.
    EXPECT_EQ(console.screen.cursorRow, 1 + static_cast<int>(6 + c.reply.size() - 1) / 80 + 1);
    EXPECT_EQ(console.screen.cursorColumn, 1);
}

// The longest reply the editor takes: one more character at the end, an inserted one, or Right at
// the end beeps and leaves it unchanged.
const std::string full(255, 'a');

// Home, Left, Right, the Ctrl arrows and Esc switch insert off; erasing and ignored keys keep it
// on. In ErasingAndIgnoredKeysKeepInsertOn the cursor stands on the c of abcd: Backspace removes
// b, Del removes c, Up beeps, Tab inserts 7 blanks to reach offset 8, and X goes in before d. Tab
// aims at the next multiple of 8, so after 250 characters it would need 256, past the limit of
// 255, and beeps without adding anything.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReplyEditing,
    ::testing::Values(
        EditCase{"OverwriteByDefault", {"abc", Left, Left, "X"}, "aXc", 0},
        EditCase{"OverwriteAtTheEndExtends", {"abc", Left, "XY"}, "abXY", 0},
        EditCase{"InsertMovesTheRestRight", {"abc", Home, Ins, "XY"}, "XYabc", 0},
        EditCase{"InsertTogglesBack", {"abc", Home, Ins, Ins, "X"}, "Xbc", 0},
        EditCase{"HomeSwitchesInsertOff", {"abc", Ins, Home, "X"}, "Xbc", 0},
        EditCase{"LeftSwitchesInsertOff", {"abc", Ins, Left, "X"}, "abX", 0},
        EditCase{"CtrlRightSwitchesInsertOff", {"ab cd", Home, Ins, CtrlRight, "X"}, "ab Xd", 0},
        EditCase{"RightSwitchesInsertOff", {"abc", Home, Ins, Right, "X"}, "aXc", 0},
        EditCase{"CtrlLeftSwitchesInsertOff", {"ab cd", Ins, CtrlLeft, "X"}, "ab Xd", 0},
        EditCase{"ErasingAndIgnoredKeysKeepInsertOn",
                 {"abcd", Home, Right, Right, Ins, Backspace, Del, Up, F1, Resize, Tab, "X"},
                 "a       Xd",
                 1},
        EditCase{"EnterMidReplyTakesItAll", {"abc", Home}, "abc", 0},
        EditCase{"OneCharacterPastTheLimitBeeps", {full, "b"}, full, 1},
        EditCase{"InsertAtTheLimitBeeps", {full, Home, Ins, "b"}, full, 1},
        EditCase{"OverwriteAtTheLimitIsFine", {full, Home, "b"}, "b" + full.substr(1), 0},
        EditCase{"RightAtTheLimitBeeps", {full, Right}, full, 1},
        EditCase{"TabAfterTwoCharactersGivesEight", {"ab", Tab}, "ab      ", 0},
        EditCase{"TabAtTheStartGivesEight", {Tab, "x"}, "        x", 0},
        EditCase{"TabOnAMultipleGoesToTheNext", {"abcdefgh", Tab, "x"}, "abcdefgh        x", 0},
        EditCase{"TabOverwrites", {"abcdefghij", Home, Right, Tab}, "a       ij", 0},
        EditCase{"TabInserts", {"abc", Home, Ins, Tab}, "        abc", 0},
        EditCase{"TabPastTheLimitBeeps", {std::string(250, 'a'), Tab}, std::string(250, 'a'), 1},
        EditCase{"EscClears", {"abc", Esc, "d"}, "d", 0},
        EditCase{"EscSwitchesInsertOff", {"abc", Ins, Esc, "d", Home, "X"}, "X", 0},
        EditCase{"BackspaceDeletesToTheLeft", {"abc", Left, Backspace}, "ac", 0},
        EditCase{"BackspaceAtTheFirstPositionDeletesUnderTheCursor", {"abc", Home, Backspace}, "bc", 0},
        EditCase{"BackspaceOnEmptyDoesNothing", {Backspace, "a"}, "a", 0},
        EditCase{"DeleteUnderTheCursor", {"abc", Home, Right, Del}, "ac", 0},
        EditCase{"DeleteAtTheEndDoesNothing", {"abc", Del}, "abc", 0},
        EditCase{"RightAtTheEndAddsABlank", {"ab", Right, "c"}, "ab c", 0},
        EditCase{"RightInsideMoves", {"abc", Home, Right, "X"}, "aXc", 0},
        EditCase{"LeftAtTheStartStays", {"abc", Home, Left, "X"}, "Xbc", 0},
        EditCase{"CtrlLeftToThePreviousWord", {"one two three", CtrlLeft, CtrlLeft, "X"}, "one Xwo three", 0},
        EditCase{"CtrlLeftFromInsideAWord", {"one two", Left, CtrlLeft, "X"}, "one Xwo", 0},
        EditCase{"CtrlLeftOverBlanks", {"one   ", CtrlLeft, "X"}, "Xne   ", 0},
        EditCase{"CtrlRightToTheNextWord", {"one two three", Home, CtrlRight, "X"}, "one Xwo three", 0},
        EditCase{
            "CtrlRightFromTheLastWordToTheEnd", {"one two", Home, CtrlRight, CtrlRight, "X"}, "one twoX", 0},
        EditCase{"EndGoesToTheEnd", {"abc", Home, End, "X"}, "abcX", 0},
        EditCase{"CtrlEndDeletesToTheEnd", {"abcdef", Home, Right, Right, CtrlEnd}, "ab", 0},
        EditCase{"UpBeepsAndChangesNothing", {"ab", Up, "c"}, "abc", 1},
        EditCase{"FunctionKeysAreIgnored", {"ab", F1, Resize, "c"}, "abc", 0},
        EditCase{"LongReplyWrapsToTheNextRow", {std::string(100, 'w')}, std::string(100, 'w'), 0},
        EditCase{"ShrinkingAWrappedReplyBlanksItsRest", {std::string(100, 'w'), Esc, "z"}, "z", 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(ReplyEditing, OnlyPrintableCharactersEnter) {
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, "? ");
    // A key of kind Character may still carry a control code. The bell and the delete code each
    // beep and stay out of the reply.
    devices.keys = {Key{KeyKind::Character, 'a'}, Key{KeyKind::Character, '\a'},
                    Key{KeyKind::Character, '\x7f'}, Key{KeyKind::Enter}};
    EXPECT_EQ(editReply(console).text, "a");
    EXPECT_EQ(devices.beeps, 2);
}

TEST(ReplyDisplay, CursorFollowsTheEditingPosition) {
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, "? ");
    // With no Enter the keys run out and editReply throws, leaving the cursor where editing stood.
    // The prompt takes columns 1 and 2 and the reply columns 3 to 6, so two steps left from column
    // 7 give column 5.
    script(devices, {"abcd", Left, Left});
    EXPECT_THROW(editReply(console), FatalFailure);
    EXPECT_EQ(console.screen.cursorRow, 1);
    EXPECT_EQ(console.screen.cursorColumn, 5);
}

TEST(ReplyDisplay, ErasedCharactersAreBlankedOnTheScreen) {
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, "? ");
    // Del removes b and Backspace removes a, leaving cdef with the cursor at its start. CtrlLeft
    // has nowhere to go, and Backspace after End takes the f. The cells freed at the end of the
    // row must turn blank.
    script(devices, {"abcdef", Home, Right, Del, Backspace, CtrlLeft, End, Backspace});
    EXPECT_THROW(editReply(console), FatalFailure);
    expectRows(console, 1, "? cde");
}

TEST(ReplyDisplay, PromptFillingTheRowPutsTheReplyOnTheNext) {
    ScriptedDevices devices;
    // Eighty characters leave the cursor past the last column but still on row 1; the reply's
    // first character then goes to row 2.
    Console console = screenAfterPrompt(devices, std::string(80, 'p'));
    script(devices, {"ab", Enter});
    EXPECT_EQ(editReply(console).text, "ab");
    expectRows(console, 1, std::string(80, 'p') + "ab");
    EXPECT_EQ(console.screen.cursorRow, 3);
    EXPECT_EQ(console.screen.cursorColumn, 1);
}

TEST(ReplyDisplay, EmptyReplyAfterAFullRowLeavesNoEmptyRow) {
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, std::string(80, 'p'));
    script(devices, {Enter});
    EXPECT_EQ(editReply(console).text, "");
    // The wrap still due after the full row and the line end of Enter count as one move, so the
    // cursor is on row 2 and not on row 3.
    EXPECT_EQ(console.screen.cursorRow, 2);
    EXPECT_EQ(console.screen.cursorColumn, 1);
}

TEST(ReplyDisplay, ReplyGrowingPastRow24ScrollsAndStaysWhole) {
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, "? ", 24);
    // Marks above and below the reply. Its 162 characters with the prompt need three rows, so
    // starting on row 24 the screen scrolls twice: Q moves from row 23 to row 21, while Z must
    // stay on row 25.
    cellAt(console.screen, 23, 1).character = 'Q';
    cellAt(console.screen, 25, 1).character = 'Z';
    const std::string reply = std::string(100, 'r') + std::string(60, 's');
    // Home and X come after the scrolling, so the editor must have moved the reply's starting
    // place along from row 24 to row 22 for X to land on the first character.
    script(devices, {reply, Home, "X", End, Left});
    EXPECT_THROW(editReply(console), FatalFailure);
    const std::string shown = "X" + reply.substr(1);
    expectRows(console, 22, "? " + shown);
    EXPECT_EQ(screenRowText(console.screen, 21)[0], 'Q');
    EXPECT_EQ(screenRowText(console.screen, 25)[0], 'Z');
    // "? " and 160 characters: two full rows and two on row 24; Left from the end
    // stands on the last of them.
    EXPECT_EQ(console.screen.cursorRow, 24);
    EXPECT_EQ(console.screen.cursorColumn, 2);
}

TEST(ReplyDisplay, EnterOnRow24ScrollsOnceMore) {
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, "? ", 24);
    // Prompt and reply take 102 characters, which scrolls once and puts them on rows 23 and 24.
    // Enter scrolls again, leaving them on 22 and 23 above a blank row.
    script(devices, {std::string(100, 'r'), Enter});
    EXPECT_EQ(editReply(console).text, std::string(100, 'r'));
    expectRows(console, 22, "? " + std::string(100, 'r'));
    expectRows(console, 24, "");
    EXPECT_EQ(console.screen.cursorRow, 24);
    EXPECT_EQ(console.screen.cursorColumn, 1);
}

struct BreakCase {
    const char* name;
    std::string prompt;
    std::vector<Step> keys;  // Ctrl+C is added at the end
    std::string reply;
    int row;
    // Counted from 1. Column 81 stands for a row filled to its end on which the cursor has not
    // wrapped yet.
    int column;
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class ReplyBreak : public ::testing::TestWithParam<BreakCase> {};

// Ctrl+C returns the text typed so far and moves the cursor behind its end, even when editing
// stood elsewhere in the reply.
TEST_P(ReplyBreak, LeavesTheCursorRightAfterTheReply) {
    const BreakCase& c = GetParam();
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, c.prompt);
    script(devices, c.keys);
    script(devices, {KeyKind::CtrlC});
    const EditedReply reply = editReply(console);
    EXPECT_EQ(reply.end, ReplyEnd::Break);
    EXPECT_EQ(reply.text, c.reply);
    EXPECT_EQ(console.screen.cursorRow, c.row);
    EXPECT_EQ(console.screen.cursorColumn, c.column);
}

// In WrappedReply the 2 + 90 = 92 characters leave 12 on row 2, hence column 13, although Home had
// put the cursor back on row 1. A reply that ends in column 80 stays on its row at column 81.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReplyBreak,
    ::testing::Values(BreakCase{"CursorAtTheStart", "? ", {"abc", Home}, "abc", 1, 6},
                      BreakCase{"EmptyReply", "? ", {}, "", 1, 3},
                      BreakCase{"ReplyEndingInColumn80", std::string(77, 'p'), {"abc", Left}, "abc", 1, 81},
                      BreakCase{
                          "WrappedReply", "? ", {std::string(90, 'a'), Home}, std::string(90, 'a'), 2, 13},
                      BreakCase{"EmptyReplyAfterAFullRow", std::string(80, 'p'), {}, "", 1, 81}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(ReplyEnd, KeyboardGoneIsInputPastTheEnd) {
    ScriptedDevices devices;
    Console console = screenAfterPrompt(devices, "? ");
    script(devices, {"ab"});
    try {
        editReply(console);
        // Reached when editReply returns normally; without it a missing exception would let the
        // test pass.
        FAIL() << "no failure";
    } catch (const FatalFailure& failure) {
        EXPECT_EQ(failure.error, FatalError::InputPastEndOfFile);
        EXPECT_EQ(failure.location, CodeLocation::ConsoleRead);
    }
}

}  // namespace
}  // namespace korvanth
