/*
 * Checks how typed replies are read as numbers and as text. Number replies go through
 * parseNumberReply and end in a value, an overflow or a refusal. Text replies go through
 * parseTextReply, which gives the text or nothing, and readTextReply, whose outcome also tells
 * which rule was broken. The functions take a plain string, so tables of replies and results are
 * enough, without a console or devices.
 */
#include "control/reply_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace korvanth {
namespace {

using Outcome = NumberReply::Outcome;

struct NumberCase {
    std::string reply;
    Outcome outcome;
    float value;  // only for Outcome::Value
};

// The quotes make empty and blank replies visible in a failure message.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.reply << '"'; }

class NumberRules : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRules, ReadsTheReply) {
    const NumberCase& c = GetParam();
    const NumberReply reply = parseNumberReply(c.reply);
    // ASSERT ends the case here when the outcome differs, so that no value is compared for a reply
    // that gave none.
    ASSERT_EQ(reply.outcome, c.outcome);
    if (c.outcome == Outcome::Value) {
        // Compared without a tolerance, because some cases are about which of two neighbouring
        // floats is chosen.
        EXPECT_EQ(reply.value, c.value);
        // Negative zero compares equal to 0, so the line above can't see the sign. Replies such as
        // -0 and -1E-50 have to come out as plain 0.
        EXPECT_FALSE(std::signbit(reply.value) && reply.value == 0) << "negative zero";
    }
}

// 1 + 2^-24 lies exactly between the floats 1 and 1 + 2^-23. A digit far beyond a
// double's precision decides it: a double rounds the text to the tie, and the float
// conversion of the tie then goes to even (1), while one rounding gives the upper float.
// Built with append: g++ 12 at -O3 warns falsely on a literal plus a std::string.
std::string prefixed(const char* prefix, std::size_t count, char digit) {
    // For example, &H with 40 digits F stands for 2^160 - 1, past the float range, which ends just
    // under 2^128. Fifty octal sevens give 2^150 - 1 and overflow too.
    return std::string(prefix).append(count, digit);
}

constexpr float justAboveOne = 1.00000011920928955078125f;  // 1 + 2^-23

// Blanks are dropped wherever they stand, so 1 2 reads as 12, but a tab is refused. An empty or
// blank reply is 0, while a lone sign, point or & is refused. A value too small for a float
// becomes 0; one too large is an overflow. & without a letter means octal: &17 is 8 + 7 = 15.
// &O77777777777 is 2^33 - 1, which a float can't hold, and the expected literal rounds to the same
// 2^33.
INSTANTIATE_TEST_SUITE_P(
    Replies, NumberRules,
    ::testing::Values(NumberCase{"5", Outcome::Value, 5}, NumberCase{" 5 ", Outcome::Value, 5},
                      NumberCase{"", Outcome::Value, 0}, NumberCase{"   ", Outcome::Value, 0},
                      NumberCase{"1 2", Outcome::Value, 12}, NumberCase{"- 2 . 5", Outcome::Value, -2.5f},
                      NumberCase{"-2.5", Outcome::Value, -2.5f}, NumberCase{"1E3", Outcome::Value, 1000},
                      NumberCase{"1d3", Outcome::Value, 1000}, NumberCase{"+.5", Outcome::Value, 0.5f},
                      NumberCase{"5.", Outcome::Value, 5}, NumberCase{"-1D-2", Outcome::Value, -0.01f},
                      NumberCase{"2e+2", Outcome::Value, 200}, NumberCase{"0.1", Outcome::Value, 0.1f},
                      NumberCase{"-0", Outcome::Value, 0}, NumberCase{"-0.0E5", Outcome::Value, 0},
                      NumberCase{"1E-50", Outcome::Value, 0}, NumberCase{"-1E-50", Outcome::Value, 0},
                      NumberCase{"3.4E38", Outcome::Value, 3.4e38f},
                      NumberCase{"3.40282356E38", Outcome::Value,
                                 3.40282347e38f},  // rounds down to the largest
                      NumberCase{"3.5E38", Outcome::Overflow, 0}, NumberCase{"1E40", Outcome::Overflow, 0},
                      NumberCase{"-1E40", Outcome::Overflow, 0},
                      NumberCase{std::string(50, '9'), Outcome::Overflow, 0},
                      NumberCase{"1.00000005960464477539062500001", Outcome::Value, justAboveOne},
                      NumberCase{"16777217", Outcome::Value, 16777216},  // a tie: to even
                      NumberCase{"16777219", Outcome::Value, 16777220},  // a tie: to even, upwards
                      NumberCase{"&H1F", Outcome::Value, 31}, NumberCase{"&h1f", Outcome::Value, 31},
                      NumberCase{"&O17", Outcome::Value, 15}, NumberCase{"&o17", Outcome::Value, 15},
                      NumberCase{"&17", Outcome::Value, 15}, NumberCase{"&HFFFF", Outcome::Value, 65535},
                      NumberCase{" & H 1 F ", Outcome::Value, 31},
                      NumberCase{prefixed("&H", 40, 'F'), Outcome::Overflow, 0},
                      NumberCase{prefixed("&", 50, '7'), Outcome::Overflow, 0},
                      NumberCase{"&O77777777777", Outcome::Value, 8589934591.0f},
                      NumberCase{"&H", Outcome::Refused, 0}, NumberCase{"&", Outcome::Refused, 0},
                      NumberCase{"&O8", Outcome::Refused, 0}, NumberCase{"&H1G", Outcome::Refused, 0},
                      NumberCase{"&H-1", Outcome::Refused, 0}, NumberCase{"-&H1", Outcome::Refused, 0},
                      NumberCase{"&H1.5", Outcome::Refused, 0}, NumberCase{"abc", Outcome::Refused, 0},
                      NumberCase{"5x", Outcome::Refused, 0}, NumberCase{"5,6", Outcome::Refused, 0},
                      NumberCase{"1,", Outcome::Refused, 0}, NumberCase{".", Outcome::Refused, 0},
                      NumberCase{"-", Outcome::Refused, 0}, NumberCase{"-.", Outcome::Refused, 0},
                      NumberCase{"E3", Outcome::Refused, 0}, NumberCase{"1E", Outcome::Refused, 0},
                      NumberCase{"1E+", Outcome::Refused, 0}, NumberCase{"5!", Outcome::Refused, 0},
                      NumberCase{"5#", Outcome::Refused, 0}, NumberCase{"1.2.3", Outcome::Refused, 0},
                      NumberCase{"--5", Outcome::Refused, 0}, NumberCase{"1E3E3", Outcome::Refused, 0},
                      NumberCase{"1E2.5", Outcome::Refused, 0}, NumberCase{"\t5", Outcome::Refused, 0},
                      NumberCase{"inf", Outcome::Refused, 0}, NumberCase{"0x1F", Outcome::Refused, 0}));

struct TextCase {
    std::string reply;
    // No value means the reply is refused. That differs from an empty text, which is the accepted
    // result for an empty or blank reply and for a bare pair of quotes.
    std::optional<std::string> text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << '"' << c.reply << '"'; }

class TextRules : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRules, ReadsTheReply) { EXPECT_EQ(parseTextReply(GetParam().reply), GetParam().text); }

// Blanks around the reply are cut off, those inside quotes stay, and letter case is kept. A comma
// is accepted only within quotes. When the closing quote is missing, the rest of the reply is
// taken with its last blank. A quote that does not come first, as in a"b, is an ordinary
// character.
INSTANTIATE_TEST_SUITE_P(
    Replies, TextRules,
    ::testing::Values(TextCase{"  p  ", "p"}, TextCase{"", ""}, TextCase{"    ", ""},
                      TextCase{"Quad.Dat", "Quad.Dat"}, TextCase{"Two Words ", "Two Words"},
                      TextCase{"\"a,b\"", "a,b"}, TextCase{"  \" a b \"", " a b "}, TextCase{"\"a\"  ", "a"},
                      TextCase{"\"a\" x", std::nullopt}, TextCase{"\"a\",b", std::nullopt},
                      TextCase{"\"unterminated ", "unterminated "}, TextCase{"\"\"", ""},
                      TextCase{"a,b", std::nullopt}, TextCase{"1,", std::nullopt},
                      TextCase{",", std::nullopt}, TextCase{"MiXeD", "MiXeD"}, TextCase{"a\"b", "a\"b"}));

// A refusal names the rule the reply broke, which the command line's message says.
TEST(TextRules, ARefusalSaysWhichRuleWasBroken) {
    using Outcome = TextReply::Outcome;
    struct Case {
        std::string reply;
        Outcome outcome;
    };
    // Where both rules are broken, as in "a" x, with the comma at its end, the comma is the one
    // reported. In a reply of three quotes the second closes the first, so the third is text after
    // the closing quote.
    for (const Case& c :
         {Case{"a,b", Outcome::CommaOutsideQuotes}, Case{"\"a\",b", Outcome::CommaOutsideQuotes},
          Case{"\"a\" x,", Outcome::CommaOutsideQuotes}, Case{"\"\"\"", Outcome::TextAfterClosingQuote},
          Case{"\"a\" x", Outcome::TextAfterClosingQuote}, Case{"\"a,b\"", Outcome::Text},
          Case{"\"a\"  ", Outcome::Text}}) {
        EXPECT_EQ(readTextReply(c.reply).outcome, c.outcome) << c.reply;
    }
}

}  // namespace
}  // namespace korvanth
