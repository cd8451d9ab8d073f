// The number text and the numeric field checked character for character against a
// reference of their own, over about a million floats spread over every binade and
// sign, and densely where the form or the digit count changes. The reference shares
// nothing with the program's code: it takes the float apart with frexp, scales it
// into a big decimal with its own limb arithmetic, and rounds with integers.
#include "layout/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace korvanth {
namespace {

constexpr std::uint32_t sampleStride = 4099u;

// A float's magnitude as mantissa × 2^exponent, the mantissa odd (or zero), so that
// the decimal expansion below does no more work than it must.
struct BinaryValue {
    std::uint32_t mantissa = 0;
    int exponent = 0;
};

BinaryValue binaryValue(float value) {
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &exponent);
    // 24 bits hold every float's significand, denormals included.
    BinaryValue binary{static_cast<std::uint32_t>(std::ldexp(fraction, 24)), exponent - 24};
    while (binary.mantissa != 0 && binary.mantissa % 2 == 0) {
        binary.mantissa /= 2;
        ++binary.exponent;
    }
    return binary;
}

// A non-negative whole number in base 10^9, least significant limb first.
using BigNumber = std::vector<std::uint64_t>;
constexpr std::uint64_t limbSize = 1000000000u;

void multiplyBy(BigNumber& number, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : number) {
        const std::uint64_t product = limb * factor + carry;
        limb = product % limbSize;
        carry = product / limbSize;
    }
    for (; carry != 0; carry /= limbSize) number.push_back(carry % limbSize);
}

void multiplyByPower(BigNumber& number, std::uint64_t base, int count, int chunk) {
    std::uint64_t chunkFactor = 1;
    for (int i = 0; i < chunk; ++i) chunkFactor *= base;
    for (; count >= chunk; count -= chunk) multiplyBy(number, chunkFactor);
    for (; count > 0; --count) multiplyBy(number, base);
}

std::string decimalDigits(const BigNumber& number) {
    std::string digits;
    for (auto limb = number.rbegin(); limb != number.rend(); ++limb) {
        char group[10];
        std::uint64_t rest = *limb;
        for (int place = 8; place >= 0; --place, rest /= 10)
            group[place] = static_cast<char>('0' + rest % 10);
        group[9] = '\0';
        digits += group;
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// The exact magnitude as digits × 10^power: m × 2^e is m × 2^e × 10^0 for e ≥ 0 and
// m × 5^-e × 10^e for e < 0.
struct ExactValue {
    std::string digits;
    int power = 0;
};

ExactValue exactValue(float value) {
    const BinaryValue binary = binaryValue(value);
    BigNumber number{binary.mantissa};
    ExactValue exact;
    if (binary.exponent >= 0) {
        multiplyByPower(number, 2, binary.exponent, 16);
    } else {
        multiplyByPower(number, 5, -binary.exponent, 8);
        exact.power = binary.exponent;
    }
    exact.digits = decimalDigits(number);
    return exact;
}

std::string referenceNumberText(float value) {
    if (value == 0) return "0";
    const ExactValue exact = exactValue(value);
    const int length = static_cast<int>(exact.digits.size());
    std::uint32_t kept = 0;
    int e = exact.power;
    if (length <= 7) {
        kept = static_cast<std::uint32_t>(std::stoul(exact.digits));
    } else {
        kept = static_cast<std::uint32_t>(std::stoul(exact.digits.substr(0, 7)));
        e += length - 7;
        if (exact.digits[7] >= '5') ++kept;
        if (kept == 10000000u) {
            kept = 1000000u;
            ++e;
        }
    }
    for (; kept % 10 == 0; kept /= 10) ++e;
    const std::string d = std::to_string(kept);
    const int k = static_cast<int>(d.size());

    if (e < -7 || k + e > 7) {
        const int x = k + e - 1;
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%c%02d", x < 0 ? '-' : '+', std::abs(x));
        return d.substr(0, 1) + (k > 1 ? "." + d.substr(1) : "") + exponent;
    }
    if (e >= 0) return d + std::string(static_cast<std::size_t>(e), '0');
    const int point = k + e;
    if (point >= 1)
        return d.substr(0, static_cast<std::size_t>(point)) + "." + d.substr(static_cast<std::size_t>(point));
    return "." + std::string(static_cast<std::size_t>(-point), '0') + d;
}

// Only for magnitudes below 10^13, which fit a 64-bit whole number with room to spare.
// A negative value keeps its "-" even when it rounds to 0, as the program decided.
std::string referenceNumericField(float value) {
    const BinaryValue binary = binaryValue(value);
    std::uint64_t whole = 0;
    if (binary.exponent >= 0) {
        whole = std::uint64_t{binary.mantissa} << binary.exponent;
    } else if (binary.exponent > -40) {
        const int shift = -binary.exponent;
        whole = (std::uint64_t{binary.mantissa} + (std::uint64_t{1} << (shift - 1))) >> shift;
    }
    // Below 2^-40 × 2^24 the value is far under one half: it stays 0.
    std::string text = (value < 0 ? "-" : "") + std::to_string(whole);
    if (text.size() <= 9) return std::string(9 - text.size(), ' ') + text;
    return "%" + text;
}

// Gathers the disagreements and reports the first few with the float's bits.
struct Mismatches {
    long count = 0;
    std::ostringstream firstFew;

    void compare(float value, const std::string& actual, const std::string& expected) {
        if (actual == expected) return;
        if (++count <= 8) {
            char bits[64];
            std::snprintf(bits, sizeof bits, "0x%08X (%.9g)", std::bit_cast<std::uint32_t>(value),
                          static_cast<double>(value));
            firstFew << "\n  bits " << bits << ": program \"" << actual << "\", reference \"" << expected
                     << '"';
        }
    }
};

std::vector<float> strideSample() {
    std::vector<float> sample;
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += sampleStride) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isfinite(value)) sample.push_back(value);
    }
    return sample;
}

// A float, its `count` neighbours on each side, and the same again negated.
void addNeighbours(std::vector<float>& values, float centre, int count) {
    float below = centre;
    float above = centre;
    for (int i = 0; i < count; ++i) {
        below = std::nextafter(below, 0.0f);
        above = std::nextafter(above, std::numeric_limits<float>::infinity());
        values.insert(values.end(), {below, above, -below, -above});
    }
    values.insert(values.end(), {centre, -centre});
}

// The reference is only worth trusting if it keeps the rule's own examples.
struct ReferenceCase {
    float value;
    const char* numberText;
    const char* numericField;
};

class ReferenceExamplesTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceExamplesTest, KeepsTheRuleExamples) {
    EXPECT_EQ(referenceNumberText(GetParam().value), GetParam().numberText);
    EXPECT_EQ(referenceNumericField(GetParam().value), GetParam().numericField);
}

INSTANTIATE_TEST_SUITE_P(
    RuleExamples, ReferenceExamplesTest,
    ::testing::Values(
        ReferenceCase{0.5f, ".5", "        1"}, ReferenceCase{0.05f, ".05", "        0"},
        ReferenceCase{12.25f, "12.25", "       12"}, ReferenceCase{-2.5f, "2.5", "       -3"},
        ReferenceCase{123456.75f, "123456.8", "   123457"}, ReferenceCase{1234567.5f, "1234568", "  1234568"},
        ReferenceCase{12345678.0f, "1.234568E+07", " 12345678"},
        ReferenceCase{10000000.0f, "1E+07", " 10000000"}, ReferenceCase{0.0000001f, ".0000001", "        0"},
        ReferenceCase{0.00000015f, "1.5E-07", "        0"}, ReferenceCase{-0.4f, ".4", "       -0"},
        ReferenceCase{1000000000.0f, "1E+09", "%1000000000"},
        ReferenceCase{-1099511627776.0f, "1.099512E+12", "%-1099511627776"},
        ReferenceCase{std::numeric_limits<float>::denorm_min(), "1.401298E-45", "        0"}));

TEST(NumberTextReference, MatchesEverySampledFloat) {
    Mismatches text;
    Mismatches field;
    long fieldChecked = 0;
    for (float value : strideSample()) {
        text.compare(value, numberText(value), referenceNumberText(value));
        if (std::fabs(value) < 1e13f) {
            field.compare(value, numericFieldText(value), referenceNumericField(value));
            ++fieldChecked;
        }
    }
    EXPECT_EQ(text.count, 0) << "numberText disagrees:" << text.firstFew.str();
    EXPECT_EQ(field.count, 0) << "numericFieldText disagrees:" << field.firstFew.str();
    // The sample must reach the field's whole range, or its check proves little.
    EXPECT_GT(fieldChecked, 400000);
}

TEST(NumberTextReference, MatchesEveryFloatAroundTenMillion) {
    Mismatches text;
    Mismatches field;
    int checked = 0;
    for (float value = 9999990.0f; value <= 10000010.0f;
         value = std::nextafter(value, std::numeric_limits<float>::infinity())) {
        for (float signedValue : {value, -value}) {
            text.compare(signedValue, numberText(signedValue), referenceNumberText(signedValue));
            field.compare(signedValue, numericFieldText(signedValue), referenceNumericField(signedValue));
        }
        ++checked;
    }
    EXPECT_EQ(checked, 21);
    EXPECT_EQ(text.count, 0) << "numberText disagrees:" << text.firstFew.str();
    EXPECT_EQ(field.count, 0) << "numericFieldText disagrees:" << field.firstFew.str();
}

// Where the rounding carries into a new digit and where the form changes.
TEST(NumberTextReference, MatchesAroundEveryPowerOfTen) {
    std::vector<float> values;
    for (int power = -8; power <= 8; ++power) {
        const std::string name = "1e" + std::to_string(power);
        addNeighbours(values, std::strtof(name.c_str(), nullptr), 400);
    }
    Mismatches text;
    Mismatches field;
    for (float value : values) {
        text.compare(value, numberText(value), referenceNumberText(value));
        field.compare(value, numericFieldText(value), referenceNumericField(value));
    }
    EXPECT_EQ(text.count, 0) << "numberText disagrees:" << text.firstFew.str();
    EXPECT_EQ(field.count, 0) << "numericFieldText disagrees:" << field.firstFew.str();
}

}  // namespace
}  // namespace korvanth
