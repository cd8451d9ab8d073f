// The number texts of the CSV and JSON exports, put together in a row at once, against
// the writers that append them one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/float_text.h"
#include "map/markup_text.h"

namespace korvanth {
namespace {

std::string appended(std::int64_t value) {
    std::string text;
    appendWholeNumber(text, value);
    return text;
}

TEST(ExportNumberText, WholeNumbersOfEveryLengthAreAppendIntegersText) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-7, "-7"},
                 {10, "10"},
                 {99, "99"},
                 {100, "100"},
                 {105, "105"},
                 {1000, "1000"},
                 {1024, "1024"},
                 {9999, "9999"},
                 {10000, "10000"},
                 {-10000, "-10000"},
                 {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
                 {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}};
    for (const auto& item : cases) {
        char buffer[wholeNumberRoom];
        EXPECT_EQ(std::string(buffer, putWholeNumber(buffer, item.value)), item.text) << item.value;
    }
    // Every number around the short and long forms, and the ends of the range.
    std::vector<std::int64_t> values;
    for (std::int64_t value = -120000; value <= 120000; ++value) values.push_back(value);
    for (std::int64_t power = 10; power < std::numeric_limits<std::int64_t>::max() / 10; power *= 10) {
        for (const std::int64_t value : {power - 1, power, power + 1}) {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    for (const std::int64_t value : values) {
        char buffer[wholeNumberRoom];
        ASSERT_EQ(std::string(buffer, putWholeNumber(buffer, value)), appended(value)) << value;
    }
}

// The counts' short way, for whole numbers below 100000, against the general one: every
// whole number there, the edges of the short way and what lies just past them.
TEST(ExportNumberText, FloatsAreTheirShortestTextOnBothSidesOfTheShortWay) {
    std::vector<float> values;
    for (int whole = 0; whole <= 100001; ++whole) values.push_back(static_cast<float>(whole));
    for (const float value :
         {-0.0f, -1.0f, -99999.0f, 0.5f, 1.5f, std::nextafter(1.0f, 2.0f), std::nextafter(100000.0f, 0.0f),
          std::nextafter(99999.0f, 100000.0f), 1e6f, 1e7f, 12345680.0f, 1e30f, 5.438113e32f,
          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()}) {
        values.push_back(value);
    }
    for (const float value : values) {
        std::string text = "{";
        appendFloat(text, value);
        ASSERT_EQ(text, "{" + shortestFloatText(value)) << value;
    }
}

}  // namespace
}  // namespace korvanth
