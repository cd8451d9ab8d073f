// The numbers of the pictures' text: rounding to the nearest whole number as llround
// does, and the relative steps of a path written from it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "map/markup_text.h"
#include "map/svg_path.h"

namespace korvanth {
namespace {

TEST(NearestInteger, DecidesEveryCaseAsLlround) {
    const double near = std::nextafter(0.5, 0.0);
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             near,
                             -near,
                             1.5,
                             2.5,
                             -2.5,
                             std::nextafter(2.5, 3.0),
                             std::nextafter(-2.5, -3.0),
                             123.45 * 10,
                             -0.05 * 10,
                             4503599627370495.5,
                             -4503599627370495.5,
                             4503599627370496.0,
                             9007199254740993.0,
                             -9007199254740993.0,
                             1e18,
                             -1e18};
    for (const double value : values) {
        EXPECT_EQ(nearestInteger(value), std::llround(value)) << value;
    }
    // A dense sweep over the tenths the pictures use, each a little either side.
    for (int step = -200000; step <= 200000; ++step) {
        const double value = step * 0.05;
        for (const double near : {std::nextafter(value, -1e9), value, std::nextafter(value, 1e9)}) {
            ASSERT_EQ(nearestInteger(near), std::llround(near)) << near;
        }
    }
}

TEST(PathText, StepsAreRelativeAndRepeatTheirCommandOnlyWhenItChanges) {
    struct Case {
        const char* what;
        void (*draw)(PathWriter&);
        const char* text;
    };
    const Case cases[] = {
        {"a closed triangle",
         [](PathWriter& path) {
             moveTo(path, {10, 20});
             lineTo(path, {15.04, 20});
             lineTo(path, {10, 12.35});
             closePath(path);
         },
         "M10 20l5 0-5-7.6z"},
        {"a second subpath and a dot",
         [](PathWriter& path) {
             moveTo(path, {-1.25, 0.05});
             lineTo(path, {-1.25, 3});
             moveTo(path, {100, 100});
             lineTo(path, {99.9, 100});
             dot(path, {0, 0});
         },
         "M-1.3 0.1l0 2.9m101.3 97-0.1 0m-99.9-100h0"},
        {"huge coordinates keep every digit",
         [](PathWriter& path) {
             moveTo(path, {1e15, -1e15});
             lineTo(path, {0, 0});
         },
         "M1000000000000000-1000000000000000l-1000000000000000 1000000000000000"},
    };
    for (const Case& item : cases) {
        std::string text;
        PathWriter path{&text};
        item.draw(path);
        EXPECT_EQ(text, item.text) << item.what;
    }
}

}  // namespace
}  // namespace korvanth
