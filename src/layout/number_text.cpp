#include "layout/number_text.h"

#include <cmath>
#include <cstdint>

#include "common/digit_text.h"
#include "common/float_bits.h"
#include "common/float_text.h"
#include "layout/listing_layout.h"
#include "layout/short_number_text.h"

namespace korvanth {

namespace {

bool isNegative(std::uint32_t bits) { return (bits >> 31) != 0; }
bool isNotFinite(std::uint32_t bits) { return ((bits >> 23) & 0xFFu) == 0xFFu; }
bool isNaN(std::uint32_t bits) { return isNotFinite(bits) && (bits & 0x7FFFFFu) != 0; }

// Only a tally that overflows reaches infinity; NaN cannot arise but must print.
const char* notFiniteText(std::uint32_t bits) { return isNaN(bits) ? "NAN" : "INF"; }

}  // namespace

std::string numberText(float value) {
    const float positive = std::fabs(value);
    if (positive < shortWholeLimit && positive == std::floor(positive)) {
        return wholeNumberText(static_cast<std::uint32_t>(positive));
    }
    const std::uint32_t bits = bitCast<std::uint32_t>(value);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (isNotFinite(bits)) return notFiniteText(bits);
    if (magnitude == 0) return "0";

    const ExactDecimal exact = exactDecimal(magnitude);
    std::string digits;
    int e = exact.exponent;
    if (exact.count <= significantDigits) {
        digits.assign(exact.digits.data(), static_cast<std::size_t>(exact.count));
    } else {
        digits.assign(exact.digits.data(), significantDigits);
        e += exact.count - significantDigits;
        // The dropped digits are at least half a unit of the last digit kept exactly
        // when the first of them is 5 or more.
        if (exact.digits[significantDigits] >= '5') incrementDigits(digits);
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++e;
    }

    const int k = static_cast<int>(digits.size());
    std::string text;
    if (e < -significantDigits || k + e > significantDigits) {
        const int x = k + e - 1;
        const int xMagnitude = x < 0 ? -x : x;
        text += digits[0];
        if (k > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += 'E';
        text += x < 0 ? '-' : '+';
        // Always two digits: a float's exponent stays below a hundred.
        text.append(&digitPairs[2 * xMagnitude], 2);
    } else if (e >= 0) {
        text = digits;
        text.append(static_cast<std::size_t>(e), '0');
    } else if (k + e >= 1) {
        text.assign(digits, 0, static_cast<std::size_t>(k + e));
        text += '.';
        text.append(digits, static_cast<std::size_t>(k + e));
    } else {
        text = ".";
        text.append(static_cast<std::size_t>(-(k + e)), '0');
        text += digits;
    }
    return text;
}

std::string numberItem(float value) {
    const std::uint32_t bits = bitCast<std::uint32_t>(value);
    // Negative zero is zero, so it gets the blank sign position.
    const bool minus = isNegative(bits) && (bits & 0x7FFFFFFFu) != 0 && !isNaN(bits);
    std::string item(1, minus ? '-' : ' ');
    item += numberText(value);
    item += ' ';
    return item;
}

std::string numericFieldText(float value) {
    const std::uint32_t bits = bitCast<std::uint32_t>(value);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    std::string whole;
    if (magnitude < bitCast<std::uint32_t>(16777216.0f)) {
        // Below 2^24 the sum of the magnitude and one half is exact in double, so its
        // floor is the magnitude rounded half up.
        const double exactMagnitude = std::fabs(static_cast<double>(value));
        whole = wholeNumberText(static_cast<std::uint32_t>(std::floor(exactMagnitude + 0.5)));
    } else if (isNotFinite(bits)) {
        whole = notFiniteText(bits);
    } else if (magnitude == 0) {
        whole = "0";
    } else {
        const ExactDecimal exact = exactDecimal(magnitude);
        // Digits of the whole part, and the first digit after the point, which alone
        // decides whether the exact fraction is one half or more.
        const int wholeDigits = exact.count + exact.exponent;
        char firstFraction = '0';
        if (exact.exponent >= 0) {
            whole.assign(exact.digits.data(), static_cast<std::size_t>(exact.count));
            whole.append(static_cast<std::size_t>(exact.exponent), '0');
        } else if (wholeDigits > 0) {
            whole.assign(exact.digits.data(), static_cast<std::size_t>(wholeDigits));
            firstFraction = exact.digits[static_cast<std::size_t>(wholeDigits)];
        } else {
            whole = "0";
            if (wholeDigits == 0) firstFraction = exact.digits[0];
        }
        if (firstFraction >= '5') incrementDigits(whole);
    }
    // The sign follows the value, not its rounded magnitude: -0.4 shows "-0". Only
    // negative zero itself, which is zero, has no sign.
    const bool minus = isNegative(bits) && magnitude != 0 && !isNaN(bits);
    if (minus) whole.insert(whole.begin(), '-');
    if (whole.size() <= fieldWidth) return std::string(fieldWidth - whole.size(), ' ') + whole;
    return "%" + whole;
}

}  // namespace korvanth
