// Any four bytes as a float: its number text must read back to a value with the same
// seven significant digits, its numeric field to the value rounded to a whole, and its
// shortest text must be the C++ library's and read back as the same float.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "common/float_text.h"
#include "fuzz_check.h"
#include "layout/number_text.h"

namespace korvanth {
namespace {

// Seven significant digits of a float's magnitude, half up, as "ddddddd" and the power
// of ten of the last digit. %.120e shows a float's exact expansion without rounding
// it: the longest, of a denormal, has fewer significant digits than that.
struct SevenDigits {
    long digits = 0;
    int power = 0;
    bool operator==(const SevenDigits&) const = default;
};

SevenDigits sevenDigits(float value) {
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.120e", std::fabs(static_cast<double>(value)));
    SevenDigits rounded;
    const char* at = exact;
    int taken = 0;
    for (; taken < 7; ++at) {
        if (*at == '.') continue;
        rounded.digits = rounded.digits * 10 + (*at - '0');
        ++taken;
    }
    rounded.power = std::atoi(std::strchr(exact, 'e') + 1) - 6;
    if (*at >= '5') ++rounded.digits;
    if (rounded.digits == 10000000) {
        rounded.digits = 1000000;
        ++rounded.power;
    }
    return rounded;
}

bool readsWhole(const std::string& text, float& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void checkNumberText(float value) {
    const std::string text = numberText(value);
    fuzzCheck(!text.empty() && text.size() <= 12, "a number text has 1 to 12 characters");
    fuzzCheck(text.find_first_not_of("0123456789.E+-") == std::string::npos,
              "a number text holds only digits, point and exponent");
    fuzzCheck(text[0] != '-' && text[0] != '+', "a number text has no sign of its own");
    float back = 0;
    fuzzCheck(readsWhole(text[0] == '.' ? "0" + text : text, back), "a number text reads back");
    fuzzCheck(value == 0 ? back == 0 : sevenDigits(back) == sevenDigits(value),
              "a number text keeps the value's seven digits");
    const std::string item = numberItem(value);
    fuzzCheck(item == std::string(value < 0 ? "-" : " ") + text + " ",
              "a number item is sign, text and blank");
}

// Below 2^53 and from one half up, |value| + 0.5 is exact in a double.
void checkNumericField(float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude >= 1e13) return;
    const auto whole = static_cast<std::uint64_t>(magnitude < 0.5 ? 0.0 : std::floor(magnitude + 0.5));
    const std::string digits = (value < 0 ? "-" : "") + std::to_string(whole);
    const std::string expected =
        digits.size() <= 9 ? std::string(9 - digits.size(), ' ') + digits : "%" + digits;
    fuzzCheck(numericFieldText(value) == expected, "a numeric field is the whole value, padded or marked");
}

void checkShortestText(float value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string text = shortestFloatText(value);
    fuzzCheck(text == std::string(buffer, written.ptr), "a shortest text is std::to_chars's");
    const FloatReading back = readDecimalFloat(text);
    fuzzCheck(back.outcome == FloatReading::Outcome::Value, "a shortest text reads back");
    fuzzCheck(
        std::isnan(value) ? std::isnan(back.value) : std::memcmp(&back.value, &value, sizeof value) == 0,
        "a shortest text reads back as the same float");
}

}  // namespace
}  // namespace korvanth

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanth;
    if (size < sizeof(float)) return 0;
    float value = 0;
    std::memcpy(&value, data, sizeof value);
    checkShortestText(value);
    if (std::isnan(value)) {
        fuzzCheck(numberText(value) == "NAN", "NaN prints as NAN");
        return 0;
    }
    if (std::isinf(value)) {
        fuzzCheck(numberText(value) == "INF", "infinity prints as INF");
        fuzzCheck(numericFieldText(value) == (value < 0 ? "     -INF" : "      INF"),
                  "an infinite field is padded");
        return 0;
    }
    checkNumberText(value);
    checkNumericField(value);
    return 0;
}
