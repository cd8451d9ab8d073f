#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "support/scripted_devices.h"

namespace korvanth {
namespace {

// A pipe that holds bytes written in advance, or collects what the console writes.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
    Pipe() {
        int ends[2];
        if (::pipe(ends) == 0) {
            readEnd = ends[0];
            writeEnd = ends[1];
        }
    }
    ~Pipe() {
        closeWriteEnd();
        if (readEnd >= 0) {
            ::close(readEnd);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeWriteEnd() {
        if (writeEnd >= 0) {
            ::close(writeEnd);
            writeEnd = -1;
        }
    }
    void put(const std::string& bytes) {
        ASSERT_EQ(::write(writeEnd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string drain() {
        closeWriteEnd();
        std::string bytes;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(readEnd, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }
};

using testing::ScriptedDevices;

Console streamConsole(ScriptedDevices& devices, const Pipe& in, const Pipe& out) {
    Console console{devices};
    console.inFd = in.readEnd;
    console.outFd = out.writeEnd;
    return console;
}

TEST(StreamConsoleOutput, WritesBytesUnchangedAndCountsTheColumn) {
    Pipe in;
    Pipe out;
    ScriptedDevices devices;
    Console console = streamConsole(devices, in, out);
    consoleWrite(console, "Quadrant ");
    EXPECT_EQ(consoleColumn(console), 10);
    consoleWrite(console, "\r\nab");
    EXPECT_EQ(consoleColumn(console), 3);
    EXPECT_EQ(out.drain(), "Quadrant \r\nab");
}

TEST(StreamConsoleOutput, ScreenSetUpWritesNothing) {
    Pipe in;
    Pipe out;
    ScriptedDevices devices;
    Console console = streamConsole(devices, in, out);
    setColours(console, 0, 7, 7);
    clearScreen(console);
    consoleWrite(console, "x");
    EXPECT_EQ(out.drain(), "x");
    EXPECT_EQ(devices.draws, 0) << "a stream has no screen to draw";
}

struct ReplyLineCase {
    const char* name;
    std::string input;
    std::vector<std::optional<std::string>> lines;  // what successive reads give
};

void PrintTo(const ReplyLineCase& c, std::ostream* out) { *out << c.name; }

class StreamReplyLine : public ::testing::TestWithParam<ReplyLineCase> {};

TEST_P(StreamReplyLine, ReadsOneLineAtATime) {
    const ReplyLineCase& c = GetParam();
    Pipe in;
    Pipe out;
    in.put(c.input);
    in.closeWriteEnd();
    ScriptedDevices devices;
    Console console = streamConsole(devices, in, out);
    for (std::size_t index = 0; index < c.lines.size(); ++index) {
        EXPECT_EQ(readReplyLine(console), c.lines[index]) << "read " << index;
    }
}

const std::string longLine(300, 'x');
const std::string hugeLine(9000, 'y');

INSTANTIATE_TEST_SUITE_P(
    Lines, StreamReplyLine,
    ::testing::Values(
        ReplyLineCase{"LfLines", "5\nabc\n", {"5", "abc", std::nullopt, std::nullopt}},
        ReplyLineCase{"CrLfLines", "5\r\n\r\nx\r\n", {"5", "", "x", std::nullopt}},
        ReplyLineCase{"EmptyInput", "", {std::nullopt, std::nullopt}},
        ReplyLineCase{"LastLineWithoutLf", "a\nlast", {"a", "last", std::nullopt}},
        ReplyLineCase{"InnerCrKept", "a\rb\n", {"a\rb"}},
        ReplyLineCase{
            "LongLineKeeps255", longLine + "\nnext\n", {std::string(255, 'x'), "next", std::nullopt}},
        ReplyLineCase{
            "LineLongerThanOneRead", hugeLine + "\nnext\n", {std::string(255, 'y'), "next", std::nullopt}},
        ReplyLineCase{"CtrlCEndsTheLine",
                      "ab\x03"
                      "cd\nnext\n",
                      {"ab\x03", "next"}},
        ReplyLineCase{
            "CtrlCBeyondTheLimitStillCounts", longLine + "\x03\n", {std::string(255, 'x') + "\x03"}},
        ReplyLineCase{"CtrlCSeveralReadsIntoTheLine",
                      hugeLine + "\x03more\nnext\n",
                      {std::string(255, 'y') + "\x03", "next"}},
        ReplyLineCase{"CrOf255Characters", std::string(255, 'x') + "\r\n", {std::string(255, 'x')}}),
    [](const ::testing::TestParamInfo<ReplyLineCase>& info) { return std::string(info.param.name); });

TEST(StreamReplyLine, CrLfSplitBetweenTwoReads) {
    Pipe in;
    Pipe out;
    std::string lines;
    for (int line = 0; line < 2047; ++line) lines += "a\n";
    in.put(lines + "b\r\nc\n");  // the first read of 4096 bytes ends between the CR and the LF of "b"
    in.closeWriteEnd();
    ScriptedDevices devices;
    Console console = streamConsole(devices, in, out);
    for (int line = 0; line < 2047; ++line) ASSERT_EQ(readReplyLine(console), "a");
    EXPECT_EQ(readReplyLine(console), "b");
    EXPECT_EQ(readReplyLine(console), "c");
}

TEST(StreamReplyLine, InputArrivingLaterIsNotLost) {
    Pipe in;
    Pipe out;
    ScriptedDevices devices;
    Console console = streamConsole(devices, in, out);
    in.put("first\nsec");
    EXPECT_EQ(readReplyLine(console), "first");
    in.put("ond\n");
    EXPECT_EQ(readReplyLine(console), "second");
    in.closeWriteEnd();
    EXPECT_EQ(readReplyLine(console), std::nullopt);
}

Console screenConsole(ScriptedDevices& devices) { return Console{devices, ConsoleMode::Screen}; }

TEST(ScreenConsole, WritesIntoTheModelAtTheCurrentColours) {
    ScriptedDevices devices;
    Console console = screenConsole(devices);
    setColours(console, 0, 7, 7);
    clearScreen(console);
    consoleWrite(console, "Hi\r\nthere");
    EXPECT_EQ(screenRowText(console.screen, 1).substr(0, 3), "Hi ");
    EXPECT_EQ(screenRowText(console.screen, 2).substr(0, 6), "there ");
    EXPECT_EQ(cellAt(console.screen, 2, 1).foreground, 0);
    EXPECT_EQ(cellAt(console.screen, 25, 80).background, 7);
    EXPECT_EQ(console.screen.border, 7);
    EXPECT_EQ(consoleColumn(console), 6);
}

TEST(ScreenConsole, ColumnReaches81AfterAFullRow) {
    ScriptedDevices devices;
    Console console = screenConsole(devices);
    consoleWrite(console, std::string(80, 'a'));
    EXPECT_EQ(consoleColumn(console), 81);
}

TEST(ScreenConsole, KeysBeepsAndDiscardsGoToTheDevices) {
    ScriptedDevices devices;
    Console console = screenConsole(devices);
    devices.keys = {Key{KeyKind::Character, 'a'}, Key{KeyKind::Enter}};
    discardWaitingKeys(console);
    EXPECT_EQ(devices.discards, 1);
    EXPECT_EQ(readKey(console).character, 'a');
    EXPECT_EQ(readKey(console).kind, KeyKind::Enter);
    EXPECT_EQ(readKey(console).kind, KeyKind::EndOfInput);
    beep(console);
    beep(console);
    EXPECT_EQ(devices.beeps, 2);
}

TEST(ScreenConsole, EveryChangeIsDrawn) {
    ScriptedDevices devices;
    Console console = screenConsole(devices);
    consoleWrite(console, "a");
    EXPECT_EQ(devices.draws, 1);
    setColours(console, 0, 7, 7);
    EXPECT_EQ(devices.draws, 2);
    clearScreen(console);
    EXPECT_EQ(devices.draws, 3);
    refreshConsole(console);
    EXPECT_EQ(devices.draws, 4);
}

}  // namespace
}  // namespace korvanth
