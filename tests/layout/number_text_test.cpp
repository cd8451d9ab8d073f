#include "layout/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace korvanth {
namespace {

struct NumberCase {
    float value;
    const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " -> \"" << c.expected << '"'; }

class NumberItemTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberItemTest, RendersSignTextAndBlank) {
    EXPECT_EQ(numberItem(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NumberItemTest,
    ::testing::Values(NumberCase{12.0f, " 12 "}, NumberCase{-3.0f, "-3 "}, NumberCase{0.0f, " 0 "},
                      NumberCase{-0.0f, " 0 "}, NumberCase{1024.0f, " 1024 "}, NumberCase{0.5f, " .5 "},
                      NumberCase{0.05f, " .05 "}, NumberCase{0.1f, " .1 "}, NumberCase{12.25f, " 12.25 "},
                      NumberCase{-2.5f, "-2.5 "}, NumberCase{123456.75f, " 123456.8 "},
                      NumberCase{1234567.5f, " 1234568 "}, NumberCase{9999999.0f, " 9999999 "},
                      NumberCase{12345678.0f, " 1.234568E+07 "}, NumberCase{10000000.0f, " 1E+07 "},
                      NumberCase{0.0000001f, " .0000001 "}, NumberCase{0.00000015f, " 1.5E-07 "},
                      NumberCase{-12345678.0f, "-1.234568E+07 "},
                      NumberCase{std::numeric_limits<float>::infinity(), " INF "},
                      NumberCase{-std::numeric_limits<float>::infinity(), "-INF "},
                      NumberCase{std::numeric_limits<float>::quiet_NaN(), " NAN "}));

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, ChoosesForm) { EXPECT_EQ(numberText(GetParam().value), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Forms, NumberTextTest,
    ::testing::Values(
        // Whole numbers: trailing zeros come back as zeros up to seven digits.
        NumberCase{1.0f, "1"}, NumberCase{1000.0f, "1000"}, NumberCase{1000000.0f, "1000000"},
        NumberCase{16777216.0f, "1.677722E+07"}, NumberCase{100000000.0f, "1E+08"},
        // Fractions: no zero before the point; the float's exact value decides.
        NumberCase{0.3f, ".3"}, NumberCase{2.0f / 3.0f, ".6666667"}, NumberCase{1.0f / 3.0f, ".3333333"},
        NumberCase{1.2e-7f, "1.2E-07"}, NumberCase{1e-8f, "1E-08"}, NumberCase{-0.001f, ".001"},
        // Half up on the exact value, where half to even would go down.
        NumberCase{1234568.5f, "1234569"}, NumberCase{123456.25f, "123456.3"},
        NumberCase{4194304.5f, "4194305"}, NumberCase{8388606.5f, "8388607"},
        // The carry adds a digit and may change the form.
        NumberCase{0.01f, ".01"}, NumberCase{1e-6f, ".000001"}, NumberCase{9.9999997e-10f, "1E-09"},
        // The ends of the range, denormals included.
        NumberCase{std::numeric_limits<float>::max(), "3.402823E+38"},
        NumberCase{std::numeric_limits<float>::min(), "1.175494E-38"},
        NumberCase{std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        NumberCase{std::bit_cast<float>(std::uint32_t{0x007FFFFFu}), "1.175494E-38"}));

class NumericFieldTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumericFieldTest, FillsNinePlaces) {
    EXPECT_EQ(numericFieldText(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NumericFieldTest,
    ::testing::Values(NumberCase{7.0f, "        7"}, NumberCase{45.0f, "       45"},
                      NumberCase{0.0f, "        0"}, NumberCase{12.5f, "       13"},
                      NumberCase{2.5f, "        3"}, NumberCase{12.25f, "       12"},
                      NumberCase{0.4f, "        0"}, NumberCase{-12.0f, "      -12"},
                      NumberCase{1000000000.0f, "%1000000000"},
                      // Rounding at one half, exactly and just below it.
                      NumberCase{0.5f, "        1"}, NumberCase{0.49999997f, "        0"},
                      NumberCase{8388607.5f, "  8388608"}, NumberCase{-2.5f, "       -3"},
                      NumberCase{std::numeric_limits<float>::denorm_min(), "        0"},
                      // Every digit is shown, not seven significant ones.
                      NumberCase{123456792.0f, "123456792"}, NumberCase{-12345678.0f, "-12345678"},
                      NumberCase{-123456792.0f, "%-123456792"},
                      NumberCase{1099511627776.0f, "%1099511627776"},
                      NumberCase{1e20f, "%100000002004087734272"},
                      // A negative value keeps its sign even when it rounds to zero.
                      NumberCase{-0.4f, "       -0"}, NumberCase{-0.0f, "        0"},
                      NumberCase{std::numeric_limits<float>::infinity(), "      INF"},
                      NumberCase{-std::numeric_limits<float>::infinity(), "     -INF"},
                      NumberCase{std::numeric_limits<float>::quiet_NaN(), "      NAN"}));

// Seven significant digits of the exact value, rounded half up, from the C library's
// exact expansion of the value widened to double: "ddddddde<power>".
std::string referenceSevenDigits(float value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%.150e", static_cast<double>(std::fabs(value)));
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    int power = std::atoi(p + 1) - 6;
    std::string kept = digits.substr(0, 7);
    if (digits[7] >= '5') {
        long n = std::stol(kept) + 1;
        kept = std::to_string(n);
    }
    return kept + "e" + std::to_string(power);
}

TEST(NumberTextExactness, MatchesExactReferenceOverManyFloats) {
    std::mt19937 random(20240917u);
    std::uniform_int_distribution<std::uint32_t> anyBits(1u, 0x7F7FFFFFu);
    // Values with few fraction bits land on rounding ties often.
    std::uniform_int_distribution<std::uint32_t> wholes(1u, 1u << 24);
    std::uniform_int_distribution<int> shift(1, 10);
    for (int i = 0; i < 60000; ++i) {
        const float value = i % 2 == 0 ? std::bit_cast<float>(anyBits(random))
                                       : std::ldexp(static_cast<float>(wholes(random)), -shift(random));
        const std::string text = numberText(value);
        const std::string reference = referenceSevenDigits(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(reference.c_str(), nullptr))
            << "value " << std::bit_cast<std::uint32_t>(value) << " text " << text << " reference "
            << reference;
    }
}

TEST(NumericFieldExactness, MatchesWholeNumberReferenceBelowTwoToTheTwentyFour) {
    std::mt19937 random(77u);
    std::uniform_int_distribution<std::uint32_t> mantissa(0u, (1u << 24) - 1u);
    std::uniform_int_distribution<int> shift(-30, 0);
    for (int i = 0; i < 60000; ++i) {
        const float value = std::ldexp(static_cast<float>(mantissa(random)), shift(random));
        // Below 2^24 the fraction value - floor(value) is exact in single precision.
        const float whole = std::floor(value);
        const long rounded = static_cast<long>(whole) + (value - whole >= 0.5f ? 1 : 0);
        std::string expected = std::to_string(rounded);
        expected.insert(0, 9 - expected.size(), ' ');
        ASSERT_EQ(numericFieldText(value), expected) << "value " << value;
    }
}

}  // namespace
}  // namespace korvanth
