/*
 * Drives the table-based option reader with a small set of rows and checks both of its uses, the
 * help text and the reading of arguments. Each row names a function that stores its value in a
 * Picked or refuses it with a message, and readOptions calls these as it goes through the
 * arguments. Words that are not options go to a separate taker, which a caller may leave out. The
 * result tells the first mistake, if any, and which rows were given, in the order of the table.
 */
#include "common/option_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace korvanth {
namespace {

using Arguments = std::vector<std::string>;

// A small program's command line: a value with a short form, two options that start
// alike, a flag with a letter and one with a long value name.
struct Picked {
    std::string size;
    std::string colour;
    bool silent = false;
    bool all = false;
    std::vector<std::string> words;
};

// Fills in only what was expected and what came instead. The tests below expect "--size takes a
// size, not "big"", so the option's name is added by the reader, and it is the long name even
// after -s.
bool takeSize(Picked& picked, std::string_view value, std::string& fault) {
    if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
        fault = refusedValue("a size", value);
        return false;
    }
    picked.size = value;
    return true;
}

bool takeColour(Picked& picked, std::string_view value, std::string&) {
    picked.colour = value;
    return true;
}

// The assignment yields true, which is also the answer that the option was accepted. The value is
// ignored, as a flag has none.
bool setSilent(Picked& picked, std::string_view, std::string&) { return picked.silent = true; }
bool setAll(Picked& picked, std::string_view, std::string&) { return picked.all = true; }

// Unlike an option's fault, this message reaches the caller word for word, with no name put before
// it.
bool takeWord(Picked& picked, std::string_view word, std::string& error) {
    if (word == "stop") {
        error = "no word may be stop";
        return false;
    }
    picked.words.emplace_back(word);
    return true;
}

// A letter of 0 means no short form and an empty value name makes the row a flag. "size" and
// "silent" share "si" so that a shortened name can be ambiguous. The order matters: the tests
// index the texts and the given flags by row.
constexpr std::array<OptionRow<Picked>, 4> rows{{
    {"size", 's', "N", "how large, in\nwhole units", takeSize},
    {"silent", 0, "", "say nothing", setSilent, 7},
    {"colour", 0, "red|green|blue", "the colour", takeColour},
    {"all", 'a', "", "every one", setAll},
}};

// "  -s, --size N" and "      --silent" are 14 wide: at column 16 they keep their two
// spaces, at 15 their help goes to the next line.
TEST(OptionTable, HelpLinesPutEveryDescriptionAtTheColumn) {
    // "--colour red|green|blue" is 29 wide with its indent, so its help goes to the next line at
    // either column. A line break within a help text continues at the column too.
    EXPECT_EQ(optionHelpLines(optionTexts(rows), 16),
              "  -s, --size N  how large, in\n"
              "                whole units\n"
              "      --silent  say nothing\n"
              "      --colour red|green|blue\n"
              "                the colour\n"
              "  -a, --all     every one\n");
    // "  -a, --all" is only 11 wide and keeps its help beside it, after four spaces.
    EXPECT_EQ(optionHelpLines(optionTexts(rows), 15),
              "  -s, --size N\n"
              "               how large, in\n"
              "               whole units\n"
              "      --silent\n"
              "               say nothing\n"
              "      --colour red|green|blue\n"
              "               the colour\n"
              "  -a, --all    every one\n");
}

TEST(OptionTable, TextsKeepTheRowsAndTheirOrder) {
    const std::vector<OptionText> texts = optionTexts(rows);
    ASSERT_EQ(texts.size(), rows.size());
    // The value name follows after a space, and a flag gets neither the name nor the space.
    EXPECT_EQ(optionWithValue(texts[0]), "--size N");
    EXPECT_EQ(optionWithValue(texts[1]), "--silent");
    EXPECT_EQ(optionName(texts[2]), "--colour");
    EXPECT_EQ(texts[1].group, 7);
}

struct ReadCase {
    Arguments arguments;
    std::string size;
    std::vector<std::string> words;
    // One entry for each row of the table, whether its option came by its long, short or shortened
    // name.
    std::vector<bool> given;
};

// In "-as" the flag comes first and the s takes the next argument, while in "-s6" the rest of the
// argument is the value. Words may stand between options, and after "--" everything is a word,
// even "--all". An option given twice keeps its last value.
TEST(OptionTable, ReadsLongShortJoinedAndShortenedForms) {
    const std::vector<ReadCase> cases{
        {{}, "", {}, {false, false, false, false}},
        {{"--size", "3"}, "3", {}, {true, false, false, false}},
        {{"--size=4"}, "4", {}, {true, false, false, false}},
        {{"-s", "5"}, "5", {}, {true, false, false, false}},
        {{"-s6"}, "6", {}, {true, false, false, false}},
        {{"-as", "7"}, "7", {}, {true, false, false, true}},
        {{"--siz", "8", "--sil"}, "8", {}, {true, true, false, false}},
        {{"-s", "1", "--size", "2"}, "2", {}, {true, false, false, false}},
        {{"a", "-s", "1", "b", "--", "-c", "--all"},
         "1",
         {"a", "b", "-c", "--all"},
         {true, false, false, false}},
    };
    for (const ReadCase& c : cases) {
        // The first case has no arguments, and front() must not be called on an empty vector.
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
        Picked picked;
        const OptionsRead read = readOptions(rows, c.arguments, picked, takeWord);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(picked.size, c.size);
        EXPECT_EQ(picked.words, c.words);
        EXPECT_EQ(read.given, c.given);
    }
}

struct RefusalCase {
    Arguments arguments;
    std::string error;
};

// The first mistake in the order of the arguments is the one reported: "--size big --bogus"
// complains of the size, the reverse order of --bogus. Words are handed over as they are met, so
// "stop" is refused before the --bogus behind it. In "-ax" only the unknown letter is named, and
// an ambiguous name lists its candidates in row order.
TEST(OptionTable, EveryMistakeIsNamedByTheRows) {
    const RefusalCase cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"-ax"}, "unknown option -x"},
        {{"--si"}, "option --si is ambiguous: --size --silent"},
        {{"--size"}, "--size N: the value is missing"},
        {{"-a", "-s"}, "--size N: the value is missing"},
        {{"--colour"}, "--colour red|green|blue: the value is missing"},
        {{"--silent=yes"}, "--silent takes no value"},
        {{"--all=yes"}, "--all takes no value"},
        {{"--size", "big"}, "--size takes a size, not \"big\""},
        {{"-s", ""}, "--size takes a size, not \"\""},
        {{"--size", "big", "--bogus"}, "--size takes a size, not \"big\""},
        {{"--bogus", "--size", "big"}, "unknown option --bogus"},
        {{"a", "stop", "--bogus"}, "no word may be stop"},
        {{"--", "stop"}, "no word may be stop"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Picked picked;
        EXPECT_EQ(readOptions(rows, c.arguments, picked, takeWord).error, c.error);
    }
}

// Without a taker of words every word is refused, but only once the options are read:
// a mistake among them is the one reported.
TEST(OptionTable, WithoutATakerWordsAreRefusedAfterTheOptions) {
    const RefusalCase cases[] = {
        {{"w"}, "unexpected argument \"w\""},
        {{"-s", "1", "w", "v"}, "unexpected argument \"w\""},
        {{"--", "-s"}, "unexpected argument \"-s\""},
        {{"w", "--bogus"}, "unknown option --bogus"},
        {{"w", "--size", "big"}, "--size takes a size, not \"big\""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Picked picked;
        EXPECT_EQ(readOptions(rows, c.arguments, picked).error, c.error);
    }
    // Leaving out the taker does no harm as long as no words are given.
    Picked picked;
    const OptionsRead read = readOptions(rows, {"--size", "3", "-a"}, picked);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(picked.size, "3");
    EXPECT_TRUE(picked.all);
}

// The first call breaks off with a word taken and a value still awaited. The second must start at
// its own first argument, with nothing carried over.
TEST(OptionTable, ReadsAfreshEachTime) {
    Picked first;
    ASSERT_NE(readOptions(rows, {"a", "--size"}, first, takeWord).error, "");
    Picked second;
    ASSERT_EQ(readOptions(rows, {"-s", "2", "b"}, second, takeWord).error, "");
    EXPECT_EQ(second.size, "2");
    EXPECT_EQ(second.words, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace korvanth
