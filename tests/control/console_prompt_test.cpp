/*
 * Asks questions through askNumber and askText on both console kinds and compares what they
 * return, throw and show. The screen tests queue replies or single keys in ScriptedDevices, ask,
 * and then read the rows and the cursor out of console.screen. The stream tests give the whole
 * input to a StreamConsole at the start and compare the text written. Input has to be queued
 * before the question, because the one call runs until it has an accepted reply or throws
 * FatalFailure.
 */
#include "control/console_prompt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "support/scripted_devices.h"
#include "support/stream_console.h"

namespace korvanth {
namespace {

using testing::ScriptedDevices;
using testing::StreamConsole;

// The console goes on reading from these devices after it is returned, so a test must keep them
// alive as long as it asks.
Console clearedScreen(ScriptedDevices& devices) {
    Console console{devices, ConsoleMode::Screen};
    clearScreen(console);
    return console;
}

// Trailing blanks are cut, so a row's padding never has to be spelled out. For a row of blanks
// only, find_last_not_of gives npos, npos + 1 wraps to 0, and the result is the empty string.
std::string row(const Console& console, int number) {
    const std::string text = screenRowText(console.screen, number);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> rows(const Console& console, int count) {
    std::vector<std::string> texts;
    for (int number = 1; number <= count; ++number) {
        texts.push_back(row(console, number));
    }
    return texts;
}

struct RedoCase {
    const char* name;
    std::string firstReply;
    std::vector<std::string> screen;  // rows 1 onwards once "7" has been accepted
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const RedoCase& c, std::ostream* out) { *out << c.name; }

class ScreenRedo : public ::testing::TestWithParam<RedoCase> {};

TEST_P(ScreenRedo, ShowsTheLayoutAndAsksAgain) {
    const RedoCase& c = GetParam();
    ScriptedDevices devices;
    Console console = clearedScreen(devices);
    // Both replies are queued at once. In the Accepted case the first "7" answers the question and
    // the second stays unread.
    devices.type(c.firstReply);
    devices.type("7");
    EXPECT_EQ(askNumber(console, "Sectors? "), 7);
    // One row more than the case lists is compared, and it must be blank, which shows that nothing
    // was written below the accepted reply.
    EXPECT_EQ(rows(console, static_cast<int>(c.screen.size()) + 1), [&] {
        std::vector<std::string> expected = c.screen;
        expected.push_back("");
        return expected;
    }());
    EXPECT_EQ(console.screen.cursorRow, static_cast<int>(c.screen.size()) + 1);
    EXPECT_EQ(console.screen.cursorColumn, 1);
}

// A refused reply costs three more rows: a blank one, the message and the new prompt. 1E40 is
// beyond the largest float, about 3.4E+38, so "Overflow" takes one row more; that case fills five
// rows and leaves the cursor on row 6.
INSTANTIATE_TEST_SUITE_P(
    Replies, ScreenRedo,
    ::testing::Values(
        RedoCase{"Accepted", "7", {"Sectors? 7"}},
        RedoCase{"Letters", "abc", {"Sectors? abc", "", "Redo from start", "Sectors? 7"}},
        RedoCase{"TextAfterTheNumber", "5x", {"Sectors? 5x", "", "Redo from start", "Sectors? 7"}},
        RedoCase{"SecondValue", "5,6", {"Sectors? 5,6", "", "Redo from start", "Sectors? 7"}},
        RedoCase{"Overflow", "1E40", {"Sectors? 1E40", "", "Overflow", "Redo from start", "Sectors? 7"}}),
    [](const ::testing::TestParamInfo<RedoCase>& info) { return std::string(info.param.name); });

TEST(ScreenPrompt, EmptyReplyReadsZeroAndTheReplyStartsAfterThePromptsBlanks) {
    ScriptedDevices devices;
    Console console = clearedScreen(devices);
    devices.type("");
    devices.type("x");
    // The prompt's three trailing blanks are on the screen but row() cuts them, so the expected
    // row is " Quadrant". The empty reply still ends the line, which puts the next prompt on row
    // 2.
    EXPECT_EQ(askNumber(console, " Quadrant   "), 0);
    EXPECT_EQ(askText(console, "Name? "), "x");
    EXPECT_EQ(rows(console, 3), (std::vector<std::string>{" Quadrant", "Name? x", ""}));
}

TEST(ScreenPrompt, TextRedoneAfterACommaThenQuoted) {
    ScriptedDevices devices;
    Console console = clearedScreen(devices);
    devices.type("a,b");
    // Quotes let a comma stand inside one value. The blanks before the quote and the quotes
    // themselves are left out of the result, while the row shows the reply as typed.
    devices.type("  \"a,b\"");
    EXPECT_EQ(askText(console, "File? "), "a,b");
    EXPECT_EQ(rows(console, 4),
              (std::vector<std::string>{"File? a,b", "", "Redo from start", "File?   \"a,b\""}));
}

TEST(ScreenPrompt, EveryAttemptStartsAFreshReplyWithInsertOff) {
    ScriptedDevices devices;
    Console console = clearedScreen(devices);
    // The first attempt turns insert on and is refused for its "x". In the second, Home goes back
    // to the "4" and "3" overwrites it, giving 3; with insert still on the reply would be 34.
    devices.keys = {Key{KeyKind::Insert},         Key{KeyKind::Character, 'x'}, Key{KeyKind::Enter},
                    Key{KeyKind::Character, '4'}, Key{KeyKind::Home},           Key{KeyKind::Character, '3'},
                    Key{KeyKind::Enter}};
    EXPECT_EQ(askNumber(console, "? "), 3);
}

TEST(ScreenPrompt, PromptFollowsThePrintRulesAtTheCursor) {
    ScriptedDevices devices;
    Console console = clearedScreen(devices);
    // These 75 characters leave too little of row 1 for the ten-character prompt, which must then
    // move to row 2 whole instead of being split.
    consoleWrite(console, std::string(75, '-'));
    devices.type("1");
    EXPECT_EQ(askNumber(console, "Quadrant? "), 1);
    EXPECT_EQ(row(console, 2), "Quadrant? 1");
}

TEST(ScreenPrompt, CtrlCStopsWithTheCursorAfterTheReply) {
    ScriptedDevices devices;
    Console console = clearedScreen(devices);
    // The prompt takes columns 1 and 2 and "12" takes 3 and 4. Home puts the cursor back on column
    // 3, so ending on column 5 shows that the break moves it past the reply first.
    devices.keys = {Key{KeyKind::Character, '1'}, Key{KeyKind::Character, '2'}, Key{KeyKind::Home},
                    Key{KeyKind::CtrlC}};
    try {
        askNumber(console, "? ");
        FAIL() << "no break";
    } catch (const FatalFailure& failure) {
        EXPECT_EQ(failure.error, FatalError::Break);
        EXPECT_EQ(failure.location, CodeLocation::ConsoleBreak);
    }
    EXPECT_EQ(console.screen.cursorRow, 1);
    EXPECT_EQ(console.screen.cursorColumn, 5);
}

TEST(ScreenPrompt, KeyboardGoneStopsInsteadOfAskingAgain) {
    ScriptedDevices devices;
    Console console = clearedScreen(devices);
    // Only one reply is queued and its comma gets it refused, so the second attempt finds no keys
    // left. That must end in the failure, not in another round.
    devices.type("a,b");
    try {
        askText(console, "? ");
        FAIL() << "no failure";
    } catch (const FatalFailure& failure) {
        EXPECT_EQ(failure.error, FatalError::InputPastEndOfFile);
        EXPECT_EQ(failure.location, CodeLocation::ConsoleRead);
    }
    EXPECT_EQ(row(console, 4), "?");  // the prompt shown again, then nothing more
}

struct StreamCase {
    const char* name;
    std::string input;
    std::optional<float> value;  // none: the prompt ends with `failure`
    // These two are compared only when value is empty, so the cases that expect a number pass {}
    // for them.
    FatalError failure = FatalError::InputPastEndOfFile;
    CodeLocation location = CodeLocation::ConsoleRead;
    std::string output;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class StreamPrompt : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamPrompt, EchoesTheReplyAsTheScreenWouldShowIt) {
    const StreamCase& c = GetParam();
    StreamConsole stream(c.input);
    if (c.value) {
        EXPECT_EQ(askNumber(stream.console, "Q? "), *c.value);
    } else {
        try {
            askNumber(stream.console, "Q? ");
            // ADD_FAILURE does not return as FAIL would, so the output below is still compared.
            ADD_FAILURE() << "no failure";
        } catch (const FatalFailure& failure) {
            EXPECT_EQ(failure.error, c.failure);
            EXPECT_EQ(failure.location, c.location);
        }
    }
    EXPECT_EQ(stream.written(), c.output);
}

// Whatever ends the input line, the echo ends with CR LF, even when the last line has no LF. In
// CtrlC the literal is split because "\x035" would be read as one longer hex escape; the break
// leaves the echo at "12" with no line end.
INSTANTIATE_TEST_SUITE_P(
    Replies, StreamPrompt,
    ::testing::Values(
        StreamCase{"Lf", "5\n", 5.0f, {}, {}, "Q? 5\r\n"},
        StreamCase{"CrLf", "5\r\n", 5.0f, {}, {}, "Q? 5\r\n"},
        StreamCase{"LastLineWithoutLf", "5", 5.0f, {}, {}, "Q? 5\r\n"},
        StreamCase{"EmptyLine", "\n", 0.0f, {}, {}, "Q? \r\n"},
        StreamCase{"Redo", "abc\n7\n", 7.0f, {}, {}, "Q? abc\r\n\r\nRedo from start\r\nQ? 7\r\n"},
        StreamCase{
            "Overflow", "1E40\n7\n", 7.0f, {}, {}, "Q? 1E40\r\n\r\nOverflow\r\nRedo from start\r\nQ? 7\r\n"},
        StreamCase{"NoInput", "", std::nullopt, FatalError::InputPastEndOfFile, CodeLocation::ConsoleRead,
                   "Q? "},
        StreamCase{"InputEndsAfterARefusedReply", "abc\n", std::nullopt, FatalError::InputPastEndOfFile,
                   CodeLocation::ConsoleRead, "Q? abc\r\n\r\nRedo from start\r\nQ? "},
        StreamCase{"CtrlC",
                   "12\x03"
                   "5\n",
                   std::nullopt, FatalError::Break, CodeLocation::ConsoleBreak, "Q? 12"}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(StreamPromptText, LongLineKeepsItsFirst255Characters) {
    // The line has 300 characters. The 45 beyond the limit are neither returned nor echoed, and
    // the second question gets "next", so they are not kept as a reply either.
    const std::string line = std::string(255, 'a') + std::string(45, 'b');
    StreamConsole stream(line + "\nnext\n");
    EXPECT_EQ(askText(stream.console, "F? "), std::string(255, 'a'));
    EXPECT_EQ(askText(stream.console, "F? "), "next");
    EXPECT_EQ(stream.written(), "F? " + std::string(255, 'a') + "\r\nF? next\r\n");
}

}  // namespace
}  // namespace korvanth
