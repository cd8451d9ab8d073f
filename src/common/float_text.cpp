#include "common/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/digit_text.h"
#include "common/float_bits.h"

namespace korvanth {

namespace {

// ---- Exact decimal expansion ----

// Base 10^9 limbs, least significant first, so that the decimal digits fall out
// directly; 5^149 × 2^24 needs 13 of them, 2^128 needs 5.
struct DecimalLimbs {
    std::array<std::uint32_t, 16> limb{};
    int used = 1;
};

constexpr std::uint32_t decimalLimbBase = 1000000000u;

void multiplyDecimal(DecimalLimbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n.used; ++i) {
        const std::uint64_t product = std::uint64_t{n.limb[i]} * factor + carry;
        n.limb[i] = static_cast<std::uint32_t>(product % decimalLimbBase);
        carry = product / decimalLimbBase;
    }
    while (carry != 0) {
        n.limb[n.used++] = static_cast<std::uint32_t>(carry % decimalLimbBase);
        carry /= decimalLimbBase;
    }
}

void appendLimbDigits(ExactDecimal& d, std::uint32_t limb, bool padToNine) {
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

// ---- Rounding a quotient of whole numbers to a float ----

// A whole number in 32-bit limbs, least significant first, without leading zero limbs.
// The widest one the rounding makes is under 700 bits: a divisor of up to 10^167
// (a denormal's digits) shifted by the 24 bits of the quotient.
struct Wide {
    std::array<std::uint32_t, 48> limb{};
    int used = 0;
};

void multiplyAdd(Wide& n, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < n.used; ++i) {
        const std::uint64_t product = std::uint64_t{n.limb[i]} * factor + carry;
        n.limb[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) n.limb[n.used++] = static_cast<std::uint32_t>(carry);
}

Wide shiftedLeft(const Wide& n, int bits) {
    Wide out;
    if (n.used == 0) return out;
    const int whole = bits / 32;
    const int part = bits % 32;
    for (int i = 0; i < n.used; ++i) {
        const std::uint64_t moved = std::uint64_t{n.limb[i]} << part;
        out.limb[i + whole] |= static_cast<std::uint32_t>(moved);
        out.limb[i + whole + 1] |= static_cast<std::uint32_t>(moved >> 32);
    }
    out.used = n.used + whole + 1;
    while (out.used > 0 && out.limb[out.used - 1] == 0) --out.used;
    return out;
}

int bitLength(const Wide& n) {
    if (n.used == 0) return 0;
    int bits = 32 * (n.used - 1);
    for (std::uint32_t top = n.limb[n.used - 1]; top != 0; top >>= 1) ++bits;
    return bits;
}

int compare(const Wide& a, const Wide& b) {
    if (a.used != b.used) return a.used < b.used ? -1 : 1;
    for (int i = a.used - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// a - b, for a no smaller than b.
void subtract(Wide& a, const Wide& b) {
    std::int64_t borrow = 0;
    for (int i = 0; i < a.used; ++i) {
        std::int64_t difference = std::int64_t{a.limb[i]} - (i < b.used ? b.limb[i] : 0) - borrow;
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0) difference += std::int64_t{1} << 32;
        a.limb[i] = static_cast<std::uint32_t>(difference);
    }
    while (a.used > 0 && a.limb[a.used - 1] == 0) --a.used;
}

constexpr int mantissaBits = 24;
constexpr int denormalShift = 149;   // the smallest denormal is 2^-149
constexpr int overflowShift = -105;  // 2^23 × 2^105 is 2^128, past the largest float

FloatReading valueReading(float value) { return {FloatReading::Outcome::Value, value}; }
FloatReading overflowReading() { return {FloatReading::Outcome::Overflow, 0}; }

// numerator / denominator (both non-zero) rounded once to the nearest float, ties to even:
// a 24-bit quotient q and a shift s with the value q × 2^-s, then one rounding on the
// exact remainder.
FloatReading roundQuotient(const Wide& numerator, const Wide& denominator) {
    int shift = std::min(mantissaBits - (bitLength(numerator) - bitLength(denominator)), denormalShift);
    Wide dividend;
    Wide divisor;
    const auto scale = [&] {
        dividend = shift >= 0 ? shiftedLeft(numerator, shift) : numerator;
        divisor = shift >= 0 ? denominator : shiftedLeft(denominator, -shift);
    };
    scale();
    if (compare(dividend, shiftedLeft(divisor, mantissaBits)) >= 0) {
        --shift;
        scale();
    }
    std::uint32_t quotient = 0;
    for (int bit = mantissaBits - 1; bit >= 0; --bit) {
        const Wide part = shiftedLeft(divisor, bit);
        if (compare(dividend, part) >= 0) {
            subtract(dividend, part);
            quotient |= std::uint32_t{1} << bit;
        }
    }
    const int half = compare(shiftedLeft(dividend, 1), divisor);
    if (half > 0 || (half == 0 && (quotient & 1) != 0)) ++quotient;
    if (quotient == std::uint32_t{1} << mantissaBits) {
        quotient >>= 1;
        --shift;
    }
    if (shift <= overflowShift) return overflowReading();
    // The quotient at its shift is a float already, so the product is exact; made with a
    // power of two rather than ldexp, which would bring in the maths library at start-up.
    return valueReading(static_cast<float>(static_cast<double>(quotient) * powerOfTwo(-shift)));
}

Wide wideOf(std::uint32_t value) {
    Wide n;
    multiplyAdd(n, 1, value);
    return n;
}

Wide powerOfTen(int exponent) {
    Wide n = wideOf(1);
    for (; exponent >= 9; exponent -= 9) multiplyAdd(n, decimalLimbBase, 0);
    for (; exponent > 0; --exponent) multiplyAdd(n, 10, 0);
    return n;
}

// digits × 10^exponent, the digits starting with a non-zero one.
FloatReading roundDecimal(std::string_view digits, int exponent) {
    Wide numerator;
    for (char digit : digits) multiplyAdd(numerator, 10, static_cast<std::uint32_t>(digit - '0'));
    if (exponent >= 0) {
        for (; exponent >= 9; exponent -= 9) multiplyAdd(numerator, decimalLimbBase, 0);
        for (; exponent > 0; --exponent) multiplyAdd(numerator, 10, 0);
        return roundQuotient(numerator, wideOf(1));
    }
    return roundQuotient(numerator, powerOfTen(-exponent));
}

// ---- Reading decimal text ----

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[i]) != word[i]) return false;
    }
    return true;
}

float withSign(float magnitude, bool negative) { return negative ? -magnitude : magnitude; }

// "inf", "infinity" and "nan", or "nan(" letters, digits and underscores ")", in any case.
bool readSpecial(std::string_view text, bool negative, FloatReading& reading) {
    if (startsWithWord(text, "inf")) {
        if (text.size() != 3 && !(text.size() == 8 && startsWithWord(text, "infinity"))) return false;
        reading = valueReading(withSign(std::numeric_limits<float>::infinity(), negative));
        return true;
    }
    if (!startsWithWord(text, "nan")) return false;
    text.remove_prefix(3);
    if (!text.empty()) {
        if (text.front() != '(' || text.back() != ')') return false;
        for (char c : text.substr(1, text.size() - 2)) {
            if (!isDigit(c) && !(lower(c) >= 'a' && lower(c) <= 'z') && c != '_') return false;
        }
    }
    reading = valueReading(withSign(std::numeric_limits<float>::quiet_NaN(), negative));
    return true;
}

std::string_view takeDigits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count])) ++count;
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

// Far beyond any float's exponent, and small enough to add text lengths to.
constexpr long long exponentSaturation = 1'000'000'000;

// A float's boundaries of rounding (the midpoints between neighbours, the edge of
// overflow) have at most 113 significant digits. Digits past the 120th only tell
// whether the value lies above the 120 digits, and one sticky 1 tells it as well.
constexpr std::size_t keptDigits = 120;
constexpr long long largestOrder = 38;    // 3.4E+38
constexpr long long smallestOrder = -46;  // 7.0E-46 is half the smallest denormal

// ---- The shortest text ----

bool readsBackAs(std::string_view digits, int exponent, std::uint32_t magnitudeBits) {
    const FloatReading reading = roundDecimal(digits, exponent);
    return reading.outcome == FloatReading::Outcome::Value &&
           bitCast<std::uint32_t>(reading.value) == magnitudeBits;
}

struct ShortDecimal {
    std::string digits;  // no trailing zeros
    int exponent = 0;
};

// The fewest digits that read back as the float and, of two such, the closer one
// (on a tie, the even one): the exact value cut after p digits, or that plus one unit.
ShortDecimal shortestDigits(const ExactDecimal& exact, std::uint32_t magnitudeBits) {
    const std::string_view all(exact.digits.data(), static_cast<std::size_t>(exact.count));
    ShortDecimal chosen{std::string(all), exact.exponent};
    for (std::size_t p = 1; p < all.size(); ++p) {
        const int exponent = exact.exponent + static_cast<int>(all.size() - p);
        std::string low(all.substr(0, p));
        std::string high = low;
        incrementDigits(high);
        const bool lowFits = readsBackAs(low, exponent, magnitudeBits);
        const bool highFits = readsBackAs(high, exponent, magnitudeBits);
        if (!lowFits && !highFits) continue;
        bool takeHigh = highFits;
        if (lowFits && highFits) {
            const std::string_view tail = all.substr(p);
            const bool pastHalf =
                tail[0] > '5' || (tail[0] == '5' && tail.find_first_not_of('0', 1) != tail.npos);
            const bool exactlyHalf = tail[0] == '5' && !pastHalf;
            takeHigh = pastHalf || (exactlyHalf && (low.back() - '0') % 2 != 0);
        }
        chosen = {takeHigh ? high : low, exponent};
        break;
    }
    while (chosen.digits.size() > 1 && chosen.digits.back() == '0') {
        chosen.digits.pop_back();
        ++chosen.exponent;
    }
    return chosen;
}

int decimalLength(int value) {
    int length = 1;
    for (; value >= 10; value /= 10) ++length;
    return length;
}

}  // namespace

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

ExactDecimal exactDecimal(std::uint32_t magnitudeBits) {
    const std::uint32_t fraction = magnitudeBits & 0x7FFFFFu;
    const int biased = static_cast<int>(magnitudeBits >> 23);
    const std::uint32_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
    int power = biased == 0 ? -149 : biased - 150;

    DecimalLimbs n;
    n.limb[0] = mantissa % decimalLimbBase;
    if (mantissa >= decimalLimbBase) n.limb[n.used++] = mantissa / decimalLimbBase;

    ExactDecimal d;
    if (power >= 0) {
        while (power > 0) {
            const int step = power < 29 ? power : 29;
            multiplyDecimal(n, std::uint32_t{1} << step);
            power -= step;
        }
    } else {
        d.exponent = power;
        int fives = -power;
        while (fives > 0) {
            const int step = fives < 13 ? fives : 13;
            std::uint32_t factor = 1;
            for (int i = 0; i < step; ++i) factor *= 5;
            multiplyDecimal(n, factor);
            fives -= step;
        }
    }
    appendLimbDigits(d, n.limb[n.used - 1], false);
    for (int i = n.used - 2; i >= 0; --i) appendLimbDigits(d, n.limb[i], true);
    return d;
}

FloatReading readDecimalFloat(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    FloatReading special;
    if (readSpecial(text, negative, special)) return special;

    const std::string_view integerDigits = takeDigits(text);
    std::string_view fractionDigits;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        fractionDigits = takeDigits(text);
    }
    if (integerDigits.empty() && fractionDigits.empty()) return {};
    long long exponent = 0;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        const bool exponentNegative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
        const std::string_view exponentDigits = takeDigits(text);
        if (exponentDigits.empty()) return {};
        for (char c : exponentDigits) exponent = std::min(exponent * 10 + (c - '0'), exponentSaturation);
        if (exponentNegative) exponent = -exponent;
    }
    if (!text.empty()) return {};

    // The significant digits, from the first non-zero one to the last, and the power of
    // ten of the last one.
    std::string significant(integerDigits);
    significant.append(fractionDigits);
    const std::size_t first = significant.find_first_not_of('0');
    if (first == std::string::npos) return valueReading(withSign(0, negative));
    const std::size_t last = significant.find_last_not_of('0');
    const long long fractionCount =
        std::min<long long>(static_cast<long long>(fractionDigits.size()), exponentSaturation);
    long long lastPower = exponent - fractionCount + static_cast<long long>(significant.size() - 1 - last);
    significant = significant.substr(first, last - first + 1);
    const long long order = lastPower + static_cast<long long>(significant.size()) - 1;
    if (order > largestOrder) return overflowReading();
    if (order < smallestOrder) return valueReading(withSign(0, negative));
    if (significant.size() > keptDigits) {
        lastPower += static_cast<long long>(significant.size() - keptDigits) - 1;
        significant.resize(keptDigits);
        significant.push_back('1');
    }
    FloatReading reading = roundDecimal(significant, static_cast<int>(lastPower));
    if (reading.outcome == FloatReading::Outcome::Value) reading.value = withSign(reading.value, negative);
    return reading;
}

FloatReading readHexWhole(std::string_view digits) {
    if (digits.empty()) return {};
    Wide numerator;
    int significantBits = 0;
    for (char c : digits) {
        int digit = -1;
        if (isDigit(c)) digit = c - '0';
        if (lower(c) >= 'a' && lower(c) <= 'f') digit = lower(c) - 'a' + 10;
        if (digit < 0) return {};
        // Past 128 bits the value is beyond every float; the remaining digits must
        // still be hexadecimal.
        if (significantBits > 128) continue;
        multiplyAdd(numerator, 16, static_cast<std::uint32_t>(digit));
        significantBits = bitLength(numerator);
    }
    if (significantBits > 128) return overflowReading();
    if (significantBits == 0) return valueReading(0);
    return roundQuotient(numerator, wideOf(1));
}

std::string shortestFloatText(float value) {
    const std::uint32_t bits = bitCast<std::uint32_t>(value);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    std::string text = (bits >> 31) != 0 ? "-" : "";
    if (magnitude > 0x7F800000u) return text + "nan";
    if (magnitude == 0x7F800000u) return text + "inf";
    if (magnitude == 0) return text + "0";

    const ExactDecimal exact = exactDecimal(magnitude);
    const ShortDecimal shortest = shortestDigits(exact, magnitude);
    const std::string& digits = shortest.digits;
    const int count = static_cast<int>(digits.size());
    const int exponent = shortest.exponent;
    // The fixed form where it is no longer than the exponent form, as std::to_chars
    // chooses; a whole number is then written with its exact digits.
    const int scientificExponent = count - 1 + exponent;
    const int scientificLength =
        count + (count > 1 ? 1 : 0) + 2 + std::max(2, decimalLength(std::abs(scientificExponent)));
    const int fixedLength =
        exponent >= 0 ? count + exponent : (count + exponent > 0 ? count + 1 : 2 - exponent);
    if (fixedLength <= scientificLength) {
        if (exponent >= 0) {
            const int wholeDigits = exact.count + exact.exponent;
            text.append(exact.digits.data(), static_cast<std::size_t>(std::min(exact.count, wholeDigits)));
            if (exact.exponent > 0) text.append(static_cast<std::size_t>(exact.exponent), '0');
        } else if (count + exponent > 0) {
            text.append(digits, 0, static_cast<std::size_t>(count + exponent));
            text += '.';
            text.append(digits, static_cast<std::size_t>(count + exponent));
        } else {
            text += "0.";
            text.append(static_cast<std::size_t>(-(count + exponent)), '0');
            text += digits;
        }
        return text;
    }
    text += digits[0];
    if (count > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += scientificExponent < 0 ? "e-" : "e+";
    if (std::abs(scientificExponent) < 10) text += '0';
    text += wholeNumberText(std::abs(scientificExponent));
    return text;
}

}  // namespace korvanth
