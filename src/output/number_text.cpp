#include "output/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace korvanth {

namespace {

// The exact value of a float's magnitude as a decimal: the integer `digits` times
// 10^exponent. A float is m × 2^e, so m × 2^e (e ≥ 0) or m × 5^-e × 10^e (e < 0) is
// exact; the longest expansion, of a denormal, has well under 120 digits.
struct ExactDecimal {
    std::array<char, 128> digits{};
    int count = 0;
    int exponent = 0;
};

// Base 10^9 limbs, least significant first, so that the decimal digits fall out
// directly; 5^149 × 2^24 needs 13 of them, 2^128 needs 5.
struct Limbs {
    std::array<std::uint32_t, 16> limb{};
    int used = 1;
};

constexpr std::uint32_t limbBase = 1000000000u;

void multiplyLimbs(Limbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n.used; ++i) {
        const std::uint64_t product = std::uint64_t{n.limb[i]} * factor + carry;
        n.limb[i] = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    while (carry != 0) {
        n.limb[n.used++] = static_cast<std::uint32_t>(carry % limbBase);
        carry /= limbBase;
    }
}

void appendDigits(ExactDecimal& d, std::uint32_t limb, bool padToNine) {
    std::array<char, 9> reversed{};
    int length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + limb % 10);
        limb /= 10;
    } while (limb != 0);
    if (padToNine) {
        while (length < 9) reversed[length++] = '0';
    }
    while (length > 0) d.digits[d.count++] = reversed[--length];
}

// The magnitude's bits must be those of a finite, non-zero float.
ExactDecimal exactDecimal(std::uint32_t magnitudeBits) {
    const std::uint32_t fraction = magnitudeBits & 0x7FFFFFu;
    const int biased = static_cast<int>(magnitudeBits >> 23);
    const std::uint32_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
    int power = biased == 0 ? -149 : biased - 150;

    Limbs n;
    n.limb[0] = mantissa % limbBase;
    if (mantissa >= limbBase) n.limb[n.used++] = mantissa / limbBase;

    ExactDecimal d;
    if (power >= 0) {
        while (power > 0) {
            const int step = power < 29 ? power : 29;
            multiplyLimbs(n, std::uint32_t{1} << step);
            power -= step;
        }
    } else {
        d.exponent = power;
        int fives = -power;
        while (fives > 0) {
            const int step = fives < 13 ? fives : 13;
            std::uint32_t factor = 1;
            for (int i = 0; i < step; ++i) factor *= 5;
            multiplyLimbs(n, factor);
            fives -= step;
        }
    }
    appendDigits(d, n.limb[n.used - 1], false);
    for (int i = n.used - 2; i >= 0; --i) appendDigits(d, n.limb[i], true);
    return d;
}

bool isNegative(std::uint32_t bits) { return (bits >> 31) != 0; }
bool isNotFinite(std::uint32_t bits) { return ((bits >> 23) & 0xFFu) == 0xFFu; }
bool isNaN(std::uint32_t bits) { return isNotFinite(bits) && (bits & 0x7FFFFFu) != 0; }

// Only a tally that overflows reaches infinity; NaN cannot arise but must print.
const char* notFiniteText(std::uint32_t bits) { return isNaN(bits) ? "NAN" : "INF"; }

// Adds one to the digit string, growing it by a leading "1" when every digit carries.
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Whole numbers below ten million have at most seven digits and need no rounding;
// they are nearly every number of a listing.
constexpr float shortWholeLimit = 10000000.0f;

std::string wholeNumberText(std::uint32_t whole) {
    std::array<char, 16> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole).ptr;
    return std::string(buffer.data(), end);
}

}  // namespace

std::string numberText(float value) {
    const float positive = std::fabs(value);
    if (positive < shortWholeLimit && positive == std::floor(positive)) {
        return wholeNumberText(static_cast<std::uint32_t>(positive));
    }
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (isNotFinite(bits)) return notFiniteText(bits);
    if (magnitude == 0) return "0";

    const ExactDecimal exact = exactDecimal(magnitude);
    std::string digits;
    int e = exact.exponent;
    if (exact.count <= 7) {
        digits.assign(exact.digits.data(), static_cast<std::size_t>(exact.count));
    } else {
        digits.assign(exact.digits.data(), 7);
        e += exact.count - 7;
        // The dropped part is at least half a unit of the seventh digit exactly
        // when its first digit is 5 or more.
        if (exact.digits[7] >= '5') incrementDigits(digits);
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++e;
    }

    const int k = static_cast<int>(digits.size());
    std::string text;
    if (e < -7 || k + e > 7) {
        const int x = k + e - 1;
        const int xMagnitude = x < 0 ? -x : x;
        text += digits[0];
        if (k > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += 'E';
        text += x < 0 ? '-' : '+';
        text += static_cast<char>('0' + xMagnitude / 10);
        text += static_cast<char>('0' + xMagnitude % 10);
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
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    // Negative zero is zero, so it gets the blank sign position.
    const bool minus = isNegative(bits) && (bits & 0x7FFFFFFFu) != 0 && !isNaN(bits);
    std::string item(1, minus ? '-' : ' ');
    item += numberText(value);
    item += ' ';
    return item;
}

std::string numericFieldText(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    std::string whole;
    if (magnitude < std::bit_cast<std::uint32_t>(16777216.0f)) {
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
    if (whole.size() <= 9) return std::string(9 - whole.size(), ' ') + whole;
    return "%" + whole;
}

}  // namespace korvanth
