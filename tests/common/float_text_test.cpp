/*
 * Checks the reading of decimal and hexadecimal texts into floats and the writing of a float as
 * its shortest text. Fixed tables come first and pin the hard cases: ties, denormals, overflow and
 * malformed texts. The later tests then take std::from_chars and std::to_chars as the reference
 * and compare against them over many generated floats and texts. Values are compared by their bits
 * throughout, and the random generators have fixed seeds, so a failing text comes up again on the
 * next run.
 */
#include "common/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korvanth {
namespace {

using Outcome = FloatReading::Outcome;

// One text and what reading it must give. The value is held as a bit pattern because a comparison
// of floats would take -0 for 0 and would never find a NaN equal to itself.
struct ReadCase {
    std::string text;
    Outcome outcome;
    std::uint32_t bits;  // only for Outcome::Value
};

// GoogleTest finds this overload by argument type and uses it to show a parameter; without it a
// failing case would be listed as the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

// Empty because the parameter is all a case needs; each row of the table below runs as a test of
// its own.
class DecimalReading : public ::testing::TestWithParam<ReadCase> {};

// The outcome is asserted first, so the value is looked at only when the text was meant to have
// one.
TEST_P(DecimalReading, RoundsOnceToTheNearestFloat) {
    const ReadCase& c = GetParam();
    const FloatReading reading = readDecimalFloat(c.text);
    ASSERT_EQ(reading.outcome, c.outcome);
    if (c.outcome == Outcome::Value) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.value), c.bits);
    }
}

// Built with append: g++ 12 at -O3 warns falsely on a literal plus a std::string.
std::string repeated(const char* prefix, std::size_t count, char digit, const char* suffix = "") {
    return std::string(prefix).append(count, digit).append(suffix);
}

// Size can be judged only from digits and exponent together. "0.000e99999999999" is zero despite
// its exponent, and 59 zeros and a 1 after the point with e60 is 10^-60 times 10^60, exactly 1.
// For the ties, 16777217 lies midway between 16777216 and 16777218 and goes down to the even
// 0x4B800000, while 16777219 goes up to 0x4B800002.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalReading,
    ::testing::Values(
        ReadCase{"1", Outcome::Value, 0x3F800000u}, ReadCase{"-2.5", Outcome::Value, 0xC0200000u},
        ReadCase{".5", Outcome::Value, 0x3F000000u}, ReadCase{"7.", Outcome::Value, 0x40E00000u},
        ReadCase{"0.1", Outcome::Value, 0x3DCCCCCDu}, ReadCase{"1.234568E+07", Outcome::Value, 0x4B3C6150u},
        ReadCase{"1e3", Outcome::Value, 0x447A0000u}, ReadCase{"-0", Outcome::Value, 0x80000000u},
        ReadCase{"0.000e99999999999", Outcome::Value, 0},
        // Ties between neighbours go to the even one; one digit past the tie decides.
        ReadCase{"16777217", Outcome::Value, 0x4B800000u}, ReadCase{"16777219", Outcome::Value, 0x4B800002u},
        ReadCase{"16777217.000000000000000000000000000001", Outcome::Value, 0x4B800001u},
        ReadCase{"1.000000059604644775390625", Outcome::Value, 0x3F800000u},
        ReadCase{"1.00000005960464477539062500001", Outcome::Value, 0x3F800001u},
        ReadCase{"1.0000000596046447753906249999", Outcome::Value, 0x3F800000u},
        // A tie written with 200 more zeros and then a 1: beyond the digits kept exactly.
        ReadCase{repeated("1.000000059604644775390625", 200, '0', "1"), Outcome::Value, 0x3F800001u},
        ReadCase{repeated("1.000000059604644775390625", 200, '0'), Outcome::Value, 0x3F800000u},
        // Denormals, the smallest one, and half of it (a tie to even: zero).
        ReadCase{"1e-45", Outcome::Value, 0x00000001u}, ReadCase{"1e-39", Outcome::Value, 0x000AE398u},
        ReadCase{"1.17549428e-38", Outcome::Value, 0x007FFFFFu},
        ReadCase{"1.1754943508222875e-38", Outcome::Value, 0x00800000u},
        ReadCase{"7."
                 "0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909418"
                 "1060791015625e-46",
                 Outcome::Value, 0},
        ReadCase{"7."
                 "0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909418"
                 "1060791015626e-46",
                 Outcome::Value, 0x00000001u},
        ReadCase{"-1e-46", Outcome::Value, 0x80000000u}, ReadCase{"1e-99999", Outcome::Value, 0},
        // The largest float, the tie above it (even would be 2^128: overflow), and past it.
        ReadCase{"3.4028234663852886e38", Outcome::Value, 0x7F7FFFFFu},
        ReadCase{"340282356779733661637539395458142568447.9", Outcome::Value, 0x7F7FFFFFu},
        ReadCase{"340282356779733661637539395458142568448", Outcome::Overflow, 0},
        ReadCase{"3.5e38", Outcome::Overflow, 0}, ReadCase{"-1e39", Outcome::Overflow, 0},
        ReadCase{"1e999999999999999999", Outcome::Overflow, 0},
        ReadCase{repeated("", 60, '9'), Outcome::Overflow, 0},
        ReadCase{repeated("0.", 59, '0', "1e60"), Outcome::Value, 0x3F800000u},
        // The special forms std::from_chars reads.
        ReadCase{"INF", Outcome::Value, 0x7F800000u}, ReadCase{"-infinity", Outcome::Value, 0xFF800000u},
        ReadCase{"NAN", Outcome::Value, 0x7FC00000u}, ReadCase{"nan(x_1)", Outcome::Value, 0x7FC00000u},
        // What it does not read whole.
        ReadCase{"", Outcome::Malformed, 0}, ReadCase{".", Outcome::Malformed, 0},
        ReadCase{"+1", Outcome::Malformed, 0}, ReadCase{"1e", Outcome::Malformed, 0},
        ReadCase{"1e+", Outcome::Malformed, 0}, ReadCase{" 1", Outcome::Malformed, 0},
        ReadCase{"1 ", Outcome::Malformed, 0}, ReadCase{"1.2.3", Outcome::Malformed, 0},
        ReadCase{"1d3", Outcome::Malformed, 0}, ReadCase{"0x1", Outcome::Malformed, 0},
        ReadCase{"infinit", Outcome::Malformed, 0}, ReadCase{"nan(", Outcome::Malformed, 0},
        ReadCase{"--1", Outcome::Malformed, 0}));

// The length of the text does not decide the outcome. Forty digits that are zeros up to a final 1
// read as 1, and forty F followed by a G are malformed rather than an overflow, so the digits have
// to be checked to the end. In the largest case FFFFFF fills the 24 bits of a float and the 7F
// after it stays just below the tie, so it rounds down.
TEST(HexReading, RoundsWholeNumbersOnce) {
    const std::vector<ReadCase> table{
        {"1F", Outcome::Value, 0x41F80000u},
        {"ffff", Outcome::Value, 0x477FFF00u},
        {"0", Outcome::Value, 0},
        {"0000000000000000000000000000000000000001", Outcome::Value, 0x3F800000u},
        {"1000001", Outcome::Value, 0x4B800000u},  // 2^24 + 1: a tie, to even
        {"1000003", Outcome::Value, 0x4B800002u},  // 2^24 + 3: a tie, to even upwards
        {"FFFFFF7FFFFFFFFFFFFFFFFFFFFFFFFF", Outcome::Value, 0x7F7FFFFFu},
        {"FFFFFF80000000000000000000000000", Outcome::Overflow, 0},  // the tie above the largest
        {"100000000000000000000000000000000", Outcome::Overflow, 0},
        {"", Outcome::Malformed, 0},
        {"1G", Outcome::Malformed, 0},
        {repeated("", 40, 'F', "G"), Outcome::Malformed, 0},
    };
    for (const ReadCase& c : table) {
        const FloatReading reading = readHexWhole(c.text);
        ASSERT_EQ(reading.outcome, c.outcome) << c.text;
        if (c.outcome == Outcome::Value) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.value), c.bits) << c.text;
        }
    }
}

// The shorter of the fixed and the scientific form wins, and the fixed one when they are equally
// long. 10000 and 1e+04 both take five characters, so 10000 stays; 100000 takes six against five
// for 1e+05. Below one, 0.0025 beats 2.5e-03 by one character, but 0.0001 loses to 1e-04.
TEST(ShortestText, TakesTheFormOfToChars) {
    const std::vector<std::pair<float, std::string>> table{
        {0.1f, "0.1"},
        {41, "41"},
        {-2.5f, "-2.5"},
        {10000, "10000"},
        {100000, "1e+05"},
        {1e7f, "1e+07"},
        {1.5e7f, "1.5e+07"},
        {16777216, "16777216"},
        {123456792, "123456792"},  // whole numbers in the fixed form keep their exact digits
        {1e10f, "1e+10"},
        {0.0025f, "0.0025"},
        {1e-4f, "1e-04"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, text] : table) EXPECT_EQ(shortestFloatText(value), text) << text;
}

// ---- Against the C++ library, where it has the floating-point conversions ----

std::string exactText(double value) {
    // 200 places after the point are enough to write every midpoint used below without rounding.
    // The finest are multiples of 2^-150, which itself has 105 significant digits, and the
    // multiplier adds at most eight more. The whole text, with sign, point and exponent, stays
    // near 210 characters, well within the buffer.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.200e", value);
    return buffer;
}

// What std::from_chars makes of the whole text, in this file's terms.
FloatReading libraryReading(const std::string& text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so an end short of the text means it
    // was not read whole.
    if (end != text.data() + text.size()) return {};
    if (error == std::errc::result_out_of_range) {
        // Out of range both ways; the text's first digits tell which.
        const bool large = std::abs(std::strtod(text.c_str(), nullptr)) > 1;
        // strtod reads into a double, where 1e39 is still large and 1e-50 still tiny, and what
        // even a double cannot hold comes back as infinity or next to zero, so comparing with 1
        // separates the two. A text too small for a float counts as a value, a zero that keeps the
        // sign: "-1e-46" gives -0.
        return {large ? Outcome::Overflow : Outcome::Value,
                large ? 0 : std::copysign(0.0f, text[0] == '-' ? -1.0f : 1.0f)};
    }
    // Needed for the empty text: its end equals its start, so it passes the check on the end above
    // although nothing was read.
    if (error != std::errc()) return {};
    return {Outcome::Value, value};
}

// The bits are compared for every outcome, so an overflow must carry a plain zero as well. A
// failed ASSERT leaves only this function, and the calling loop goes on with its next text.
void expectSameAsLibrary(const std::string& text) {
    const FloatReading expected = libraryReading(text);
    const FloatReading reading = readDecimalFloat(text);
    ASSERT_EQ(reading.outcome, expected.outcome) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(reading.value), std::bit_cast<std::uint32_t>(expected.value))
        << text;
}

// Floats spread over every exponent, with the powers of two and their neighbours,
// where the gap below is half the gap above.
std::vector<float> sampleFloats() {
    std::vector<float> values;
    std::mt19937 random(20250301u);
    // Drawing bit patterns rather than values gives each exponent about the same share. The range
    // leaves out zero and the largest float, and the loop below does not reach the latter either,
    // so the next float up from any sample is finite.
    std::uniform_int_distribution<std::uint32_t> anyBits(1u, 0x7F7FFFFEu);
    for (int i = 0; i < 30000; ++i) values.push_back(std::bit_cast<float>(anyBits(random)));
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        const std::uint32_t power = exponent << 23;
        for (std::uint32_t bits : {power, power + 1, power - 1}) {
            // Drops the zero that exponent 0 yields as its power, and power - 1 there, which wraps
            // round to 0xFFFFFFFF.
            if (bits > 0 && bits < 0x7F800000u) values.push_back(std::bit_cast<float>(bits));
        }
    }
    return values;
}

TEST(FloatTextAgainstLibrary, ShortestTextIsToCharsAndReadsBack) {
    for (float value : sampleFloats()) {
        // The samples are all positive, so the negative half is made here.
        for (float signedValue : {value, -value}) {
            char buffer[64];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, signedValue);
            const std::string text = shortestFloatText(signedValue);
            // to_chars writes no terminating null, so the text ends at the pointer it returns.
            ASSERT_EQ(text, std::string(buffer, written.ptr)) << std::bit_cast<std::uint32_t>(signedValue);
            // Short is not enough: the text must also lead back to the very same float, bit for
            // bit.
            const FloatReading back = readDecimalFloat(text);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(back.value), std::bit_cast<std::uint32_t>(signedValue))
                << text;
        }
    }
}

// The midpoint between a float and the next is a tie; a digit far past it tips it.
TEST(FloatTextAgainstLibrary, MidpointsAndTheirNeighboursRoundAsFromChars) {
    for (float value : sampleFloats()) {
        const float next = std::nextafter(value, std::numeric_limits<float>::infinity());
        // The cast makes the addition happen in double. The sum of two neighbouring floats needs
        // 25 bits, one more than a float has, and would be rounded to one of them otherwise.
        const std::string midpoint = exactText((static_cast<double>(value) + next) / 2);  // exact in double
        const std::size_t e = midpoint.find('e');
        std::string below = midpoint.substr(0, e);
        const std::size_t lastDigit = below.find_last_not_of('0');
        // Lowering the last digit that is not zero needs no borrow from the digits before it.
        --below[lastDigit];
        expectSameAsLibrary(midpoint);
        // The added 1 is the 208th digit, after one before the point, 200 behind it and seven
        // more. A reader that drops late digits without noting that one was not zero would still
        // see a tie here.
        expectSameAsLibrary(midpoint.substr(0, e) + "0000001" + midpoint.substr(e));
        expectSameAsLibrary(below + "9999999" + midpoint.substr(e));
    }
}

// The texts need not be numbers. A length of 0 leaves "", "-" or "e5", and the point may land
// before the sign, so the two readers must also agree on what they refuse.
TEST(FloatTextAgainstLibrary, RandomDecimalTextsReadAsFromChars) {
    std::mt19937_64 random(99u);
    // Runs of zeros, nines and fives make long ties and near-ties.
    const std::vector<std::string> pieces{"0", "9", "5", "00000", "99999", "49999", "50000"};
    for (int i = 0; i < 100000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        // About one text in eight may run to 299 digits, far more than a float needs; the others
        // stay below 20.
        const std::size_t length = random() % (random() % 8 == 0 ? 300 : 20);
        for (std::size_t n = 0; n < length; ++n) {
            text +=
                random() % 5 == 0 ? pieces[random() % pieces.size()] : std::string(1, '0' + random() % 10);
        }
        if (random() % 2 != 0) text.insert(random() % (text.size() + 1), 1, '.');
        if (random() % 2 != 0) {
            text += random() % 2 != 0 ? "e" : "E";
            text += std::vector<std::string>{"", "-", "+"}[random() % 3];
            // to_string gives at least one digit, so an exponent without digits does not arise
            // here; the table above has "1e" and "1e+". One exponent in four may be as large as
            // 99999, far outside the range of a float.
            text += std::to_string(random() % (random() % 4 == 0 ? 100000 : 60));
        }
        expectSameAsLibrary(text);
    }
}

}  // namespace
}  // namespace korvanth
