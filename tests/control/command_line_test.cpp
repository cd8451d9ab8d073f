/*
 * Checks how the program's arguments become a CommandLine, and how a seed's time of day is read
 * and written. The parse gives either ok with the options filled in or an error text, so the tests
 * assert ok before they look at a value. An option that answers one of the dialog's questions
 * makes the run scripted, while the seed and quiet leave the dialog in place. Numbers and texts go
 * through the same rules as typed replies, which is why blanks, quotes and commas matter here.
 */
#include "control/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace korvanth {
namespace {

using Arguments = std::vector<std::string>;

// No time means that the text must be refused.
struct SeedCase {
    std::string text;
    std::optional<TimeOfDay> time;
};

// The hour may have one digit, but minutes, seconds and hundredths need exactly two, so "1:00:00"
// is read while "1:0:00" and "12:00:00.5" are not. Blanks and signs are refused, even where a
// number reader would skip or accept them.
TEST(SeedText, ReadsOnlyTheTwoFormsWithinTheDay) {
    const SeedCase cases[] = {
        {"00:00:00", TimeOfDay{0, 0, 0, 0}},
        {"23:59:59.99", TimeOfDay{23, 59, 59, 99}},
        {"16:42:07.31", TimeOfDay{16, 42, 7, 31}},
        {"12:00:00.05", TimeOfDay{12, 0, 0, 5}},
        {"24:00:00", std::nullopt},
        {"12:60:00", std::nullopt},
        {"12:00:60", std::nullopt},
        {"1:00:00", TimeOfDay{1, 0, 0, 0}},
        {"9:05:03.07", TimeOfDay{9, 5, 3, 7}},
        {"0:00:00", TimeOfDay{0, 0, 0, 0}},
        {"1:00:00.5", std::nullopt},
        {"1:0:00", std::nullopt},
        {"123:00:00", std::nullopt},
        {":00:00", std::nullopt},
        {"12:00", std::nullopt},
        {"12:00:00.5", std::nullopt},
        {"12:00:00.123", std::nullopt},
        {"12:00:00,50", std::nullopt},
        {"12-00-00", std::nullopt},
        {"+2:00:00", std::nullopt},
        {" 12:00:00", std::nullopt},
        {"12:00:00 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const SeedCase& c : cases) {
        const std::optional<TimeOfDay> time = parseTimeOfDay(c.text);
        ASSERT_EQ(time.has_value(), c.time.has_value()) << c.text;
        // The line above has shown that both sides agree, so without a time here there is none to
        // compare with either.
        if (!time) continue;
        EXPECT_EQ(time->hours, c.time->hours) << c.text;
        EXPECT_EQ(time->minutes, c.time->minutes) << c.text;
        EXPECT_EQ(time->seconds, c.time->seconds) << c.text;
        EXPECT_EQ(time->hundredths, c.time->hundredths) << c.text;
    }
}

TEST(SeedText, WritesTheFormThatReadsBack) {
    for (TimeOfDay time : {TimeOfDay{0, 0, 0, 0}, TimeOfDay{9, 5, 3, 7}, TimeOfDay{23, 59, 59, 99}}) {
        const std::string text = timeOfDayText(time);
        // The written form pads the hour and always has the hundredths: 9:05:03.07 becomes
        // "09:05:03.07", 11 characters.
        EXPECT_EQ(text.size(), 11u) << text;
        const std::optional<TimeOfDay> back = parseTimeOfDay(text);
        ASSERT_TRUE(back) << text;
        // Turns the whole time into hundredths of a second, so that one comparison covers all four
        // fields. 9:05:03.07 is 3240000 + 30000 + 300 + 7 = 3270307.
        EXPECT_EQ(back->hours * 360000 + back->minutes * 6000 + back->seconds * 100 + back->hundredths,
                  time.hours * 360000 + time.minutes * 6000 + time.seconds * 100 + time.hundredths);
    }
    EXPECT_EQ(timeOfDayText(TimeOfDay{16, 42, 7, 31}), "16:42:07.31");
}

TEST(CommandLine, NoOptionsIsTheDialog) {
    const CommandLineParse parse = parseCommandLine({});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_FALSE(parse.line.scripted);
    EXPECT_FALSE(parse.line.seed);
}

// Neither option answers a question of the dialog, so giving both must not switch it off.
TEST(CommandLine, SeedAndQuietAloneKeepTheDialog) {
    const CommandLineParse parse = parseCommandLine({"--seed", "12:00:00", "--quiet"});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_FALSE(parse.line.scripted);
    ASSERT_TRUE(parse.line.seed);
    EXPECT_EQ(parse.line.seed->hours, 12);
    EXPECT_TRUE(parse.line.quiet);
}

// Each of these is given alone, since one answer is enough to make the run scripted.
TEST(CommandLine, EveryAnswerSelectsAScriptedRun) {
    for (const Arguments& arguments :
         {Arguments{"--quadrant", "2"}, Arguments{"--output", "a.dat"}, Arguments{"--printer"},
          Arguments{"--sectors", "1"}, Arguments{"--lowest", "5"}, Arguments{"--highest=80"},
          Arguments{"--style", "P"}}) {
        const CommandLineParse parse = parseCommandLine(arguments);
        ASSERT_TRUE(parse.ok) << arguments.front() << ": " << parse.error;
        EXPECT_TRUE(parse.line.scripted) << arguments.front();
    }
}

// Blanks are dropped even between digits, so " 1 2 " is 12, and &H starts a hexadecimal number.
// 3.4E38 lies just below the largest float; 1E40, past it, is among the refusals further down.
TEST(CommandLine, NumbersAreReadByTheReplyRules) {
    const CommandLineParse parse =
        parseCommandLine({"--quadrant", "-2.5", "--sectors=&H3", "--lowest", " 1 2 ", "--highest", "3.4E38"});
    ASSERT_TRUE(parse.ok) << parse.error;
    // All four must be present before they are dereferenced below.
    ASSERT_TRUE(parse.line.quadrant && parse.line.sectors && parse.line.lowest && parse.line.highest);
    EXPECT_EQ(parse.line.quadrant->value, -2.5f);
    // The text is kept beside the value just as it was given.
    EXPECT_EQ(parse.line.quadrant->typed, "-2.5");
    EXPECT_EQ(parse.line.sectors->value, 3);
    EXPECT_EQ(parse.line.lowest->value, 12);
    EXPECT_EQ(parse.line.highest->value, 3.4e38f);
}

// Blanks around the text go, and so do the double quotes, which are what lets the comma stay in
// the name. The case of a letter is left alone: p does not become P.
TEST(CommandLine, TextsAreReadByTheReplyRules) {
    const CommandLineParse parse = parseCommandLine({"--output", "  \"a,b.dat\"", "--style", " p  "});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.line.output, "a,b.dat");
    EXPECT_EQ(parse.line.style, "p");
}

// An option that needs a value takes the next argument whatever it starts with, so "-3" is a
// number here and not an unknown option -3. A single "-" as the file name equals
// standardOutputName.
TEST(CommandLine, OptionsTakeValuesThatStartLikeOptions) {
    const CommandLineParse parse = parseCommandLine({"--output", "-", "--quadrant", "-3"});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.line.output, standardOutputName);
    EXPECT_EQ(parse.line.quadrant->value, -3);
}

TEST(CommandLine, OutputAndQuietHaveShortForms) {
    struct ShortCase {
        Arguments arguments;
        std::string output;
        bool quiet;
    };
    // Letters may be run together as long as the one that takes a value comes last: in "-qo" the q
    // is a flag and the o takes the next argument. In "-ox.dat" the rest of the argument is the
    // name.
    const ShortCase cases[] = {
        {{"-o", "x.dat"}, "x.dat", false}, {{"-ox.dat"}, "x.dat", false},  {{"-q", "-o", "-"}, "-", true},
        {{"-qo", "y.dat"}, "y.dat", true}, {{"-o", "-", "-q"}, "-", true},
    };
    for (const ShortCase& c : cases) {
        const CommandLineParse parse = parseCommandLine(c.arguments);
        ASSERT_TRUE(parse.ok) << parse.error;
        EXPECT_EQ(parse.line.output, c.output) << c.arguments.front();
        EXPECT_EQ(parse.line.quiet, c.quiet) << c.arguments.front();
        EXPECT_TRUE(parse.line.scripted) << c.arguments.front();
    }
}

// Only the file's name may not be empty: any other empty value is the dialog's empty
// reply, which takes the default.
TEST(CommandLine, AnEmptyValueTakesTheDefaultButNoFileName) {
    // The run is scripted although both values are empty: what counts is that the option was
    // given. -q would not have done it.
    const CommandLineParse parse = parseCommandLine({"--quadrant", "", "--style", "", "-q"});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.line.style, "");
    EXPECT_TRUE(parse.line.scripted);
}

TEST(CommandLine, TheLastOfARepeatedOptionCounts) {
    const CommandLineParse parse = parseCommandLine({"--sectors", "2", "--sectors", "4"});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.line.sectors->value, 4);
}

// The short form of --version is a capital V; a small letter is not tried here.
TEST(CommandLine, HelpAndVersion) {
    for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"}}) {
        const CommandLineParse parse = parseCommandLine(arguments);
        ASSERT_TRUE(parse.ok);
        EXPECT_TRUE(parse.line.help);
    }
    for (const Arguments& arguments : {Arguments{"--version"}, Arguments{"-V"}}) {
        const CommandLineParse parse = parseCommandLine(arguments);
        ASSERT_TRUE(parse.ok);
        EXPECT_TRUE(parse.line.version);
    }
}

struct RefusalCase {
    Arguments arguments;
    std::string error;
};

// The name is checked after quotes and blanks are taken off, so "  " and a pair of quotes are
// refused like an empty one, but the message shows the text as it was given. A comma outside
// quotes and anything but blanks after a closing quote are refused, since a typed reply would not
// read them as one text. --output and --printer exclude each other in either order, even when the
// output is "-".
TEST(CommandLine, RefusalsNameTheOption) {
    const RefusalCase cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--s", "1"}, "option --s is ambiguous: --seed --sectors --style"},
        {{"--sectors"}, "--sectors N: the value is missing"},
        {{"--seed"}, "--seed TIME: the value is missing"},
        {{"--printer=yes"}, "--printer takes no value"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--sectors", "abc"}, "--sectors takes a number, not \"abc\""},
        {{"--lowest", "5,6"}, "--lowest takes a number, not \"5,6\""},
        {{"--highest", "1E40"}, "--highest 1E40 is too large for a number (Overflow)"},
        {{"--output", "a,b"}, "--output \"a,b\": a comma is read only within double quotes"},
        {{"--output", ""}, "--output takes a file name, not \"\""},
        {{"--output="}, "--output takes a file name, not \"\""},
        {{"-o", ""}, "--output takes a file name, not \"\""},
        {{"--output", "  "}, "--output takes a file name, not \"  \""},
        {{"--output", "\"\""}, "--output takes a file name, not \"\"\"\""},
        {{"--style", "S,P"}, "--style \"S,P\": a comma is read only within double quotes"},
        {{"--style", "\"S\",P"}, "--style \"\"S\",P\": a comma is read only within double quotes"},
        {{"--style", "\"\"\""}, "--style \"\"\"\"\": only blanks may follow the closing double quote"},
        {{"--output", "\"a\" b"}, "--output \"\"a\" b\": only blanks may follow the closing double quote"},
        {{"--seed", "25:00:00"},
         "--seed takes a time of day HH:MM:SS or HH:MM:SS.hh (hours 0-23, minutes and seconds 0-59, "
         "hundredths 0-99), not \"25:00:00\""},
        {{"--output", "a.dat", "--printer"}, "--output and --printer cannot be given together"},
        {{"--printer", "--output=-"}, "--output and --printer cannot be given together"},
        {{"extra"}, "unexpected argument \"extra\""},
        {{"--sectors", "2", "extra"}, "unexpected argument \"extra\""},
    };
    for (const RefusalCase& c : cases) {
        const CommandLineParse parse = parseCommandLine(c.arguments);
        EXPECT_FALSE(parse.ok) << c.arguments.front();
        EXPECT_EQ(parse.error, c.error) << c.arguments.front();
    }
}

// "--quad" is enough because --quiet parts from --quadrant at the fourth letter; "--qu" would fit
// both.
TEST(CommandLine, AUniquePrefixNamesItsOption) {
    const CommandLineParse parse = parseCommandLine({"--quad", "4"});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.line.quadrant->value, 4);
}

// A refused command line must leave nothing behind that changes the next parse.
TEST(CommandLine, ParsesAfreshEachTime) {
    ASSERT_FALSE(parseCommandLine({"--bogus"}).ok);
    const CommandLineParse parse = parseCommandLine({"--sectors", "3"});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.line.sectors->value, 3);
}

}  // namespace
}  // namespace korvanth
