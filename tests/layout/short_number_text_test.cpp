#include "layout/short_number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/float_bits.h"
#include "layout/number_text.h"

namespace korvanth {
namespace {

// Every whole number up to 2^16, the halves and quarters around them, the edges of each
// digit count and of the limits, and floats strided over every bit pattern below the
// limit: the short texts' whole domain, its edges and the values just outside it.
std::vector<float> shortNumberCandidates() {
    std::vector<float> values{-0.0f,       -1.0f,       -0.5f,       0.49999997f, 0.5f,
                              1.5f,        2.5f,        9999998.5f,  9999999.0f,  9999999.5f,
                              10000000.0f, 10000001.0f, 16777215.0f, INFINITY,    NAN};
    for (int whole = 0; whole < (1 << 16); ++whole) {
        values.push_back(static_cast<float>(whole));
        values.push_back(static_cast<float>(whole) + 0.5f);
        values.push_back(static_cast<float>(whole) + 0.25f);
    }
    for (float power = 10; power <= 10000000.0f; power *= 10) {
        for (int halves = -6; halves <= 6; ++halves)
            values.push_back(power + 0.5f * static_cast<float>(halves));
    }
    for (float edge : {static_cast<float>(readyNumberCount), shortWholeLimit, shortFieldLimit}) {
        float below = edge;
        float above = edge;
        for (int step = 0; step < 8; ++step) {
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, INFINITY);
            values.push_back(below);
            values.push_back(above);
        }
    }
    const std::uint32_t limitBits = bitCast<std::uint32_t>(shortWholeLimit);
    for (std::uint32_t bits = 0; bits < limitBits + 100000; bits += 211) {
        values.push_back(bitCast<float>(bits));
    }
    return values;
}

// The short texts of the listing's fast path are the general ones, wherever they apply,
// and they apply to every whole item below ten million and every field below 9999999.5.
TEST(ShortNumbers, SameTextAsTheGeneralRulesWhereverTheyApply) {
    for (float value : shortNumberCandidates()) {
        for (const bool inField : {false, true}) {
            std::array<char, shortNumberRoom> room{};
            const char* end = shortNumberText(value, inField, room.data());
            const bool applies =
                !std::signbit(value) &&
                (inField ? value < 9999999.5 : value < 10000000.0 && value == std::floor(value));
            ASSERT_EQ(end != nullptr, applies) << value << (inField ? " in a field" : " as an item");
            if (end == nullptr) continue;
            const std::string text(static_cast<const char*>(room.data()), end);
            ASSERT_EQ(text, inField ? numericFieldText(value) : numberItem(value)) << value;
        }
    }
}

}  // namespace
}  // namespace korvanth
