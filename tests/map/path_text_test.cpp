// The numbers of the pictures' text: rounding to the nearest whole number as llround
// does, and the relative steps of a path written from it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "map/markup_text.h"
#include "map/sector_layout.h"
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

TEST(PathText, TenthsOfEveryLength) {
    const struct {
        std::int64_t tenths;
        const char* text;
    } cases[] = {{0, "0"},
                 {5, "0.5"},
                 {-5, "-0.5"},
                 {90, "9"},
                 {99, "9.9"},
                 {100, "10"},
                 {-999, "-99.9"},
                 {1000, "100"},
                 {9999, "999.9"},
                 {10000, "1000"},
                 {-123456, "-12345.6"},
                 {std::numeric_limits<std::int64_t>::min(), "-922337203685477580.8"}};
    for (const auto& item : cases) {
        char buffer[tenthsRoom];
        EXPECT_EQ(std::string(buffer, putTenths(buffer, item.tenths)), item.text) << item.tenths;
    }
}

// Every count of tenths around the short and long forms, against the decimal written
// the long way: sign, whole part, and the tenth when it is not 0.
TEST(PathText, TenthsAreTheirDecimalAcrossTheShortAndLongForms) {
    const auto decimal = [](std::int64_t tenths) {
        const std::uint64_t magnitude =
            tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
        std::string text = tenths < 0 ? "-" : "";
        text += std::to_string(magnitude / 10);
        if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
        return text;
    };
    std::vector<std::int64_t> values;
    for (std::int64_t value = -120000; value <= 120000; ++value) values.push_back(value);
    for (const std::int64_t value :
         {std::int64_t{999999999}, std::int64_t{-1000000001}, std::numeric_limits<std::int64_t>::max()}) {
        values.push_back(value);
    }
    for (const std::int64_t value : values) {
        char buffer[tenthsRoom];
        ASSERT_EQ(std::string(buffer, putTenths(buffer, value)), decimal(value)) << value;
    }
}

// A polygon or line put together at once is the same text as its steps one by one, after
// any path before it and with more corners than its buffer holds at once.
TEST(PathText, PointsTogetherAreTheirStepsOneByOne) {
    for (const bool closed : {true, false}) {
        for (const std::size_t count : {std::size_t{1}, std::size_t{6}, std::size_t{7}, std::size_t{8},
                                        std::size_t{9}, std::size_t{40}}) {
            std::vector<Point> points;
            for (std::size_t index = 0; index < count; ++index) {
                const double turn = static_cast<double>(index) * 2.399;
                points.push_back({1e6 * std::cos(turn) - 0.05, 123.45 * std::sin(turn)});
            }
            std::string together;
            std::string apart;
            PathWriter once{&together};
            PathWriter steps{&apart};
            for (PathWriter* path : {&once, &steps}) lineTo(*path, {3.3, -4.4});
            if (closed) {
                closedPolygon(once, points.data(), points.size());
            } else {
                openPolyline(once, points.data(), points.size());
            }
            moveTo(steps, points[0]);
            for (std::size_t index = 1; index < count; ++index) lineTo(steps, points[index]);
            if (closed) closePath(steps);
            for (PathWriter* path : {&once, &steps}) lineTo(*path, {7, 7});
            EXPECT_EQ(together, apart) << count << " corners, " << (closed ? "closed" : "open");
        }
    }
}

// A memo copies the steps of a shape it has kept: the same text as writing them, for
// hexes whose corners fall differently between tenths, polygons of other shapes and
// sizes (beyond a memo's largest, and of none) between them, the first subpath of a path
// (an absolute move) and later ones, and several paths taking turns with one memo.
TEST(PathText, PolygonsThroughAMemoAreTheirStepsWritten) {
    std::vector<std::vector<Point>> shapes;
    for (const Point shift : {Point{0, 0}, Point{0.04, 0.05}, Point{-0.05, 0.01}, Point{-5000.33, -0.96}}) {
        for (int number = 1; number <= hexesPerSector; number += 7) {
            for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
                const Point centre = hexCentre(hexPosition(number, numbering));
                std::vector<Point> corners;
                for (int corner = 0; corner < 6; ++corner) {
                    const double turn = corner * 3.14159265358979 / 3;
                    corners.push_back({centre.x + shift.x - hexRadius * std::cos(turn),
                                       centre.y + shift.y - hexRadius * std::sin(turn)});
                }
                shapes.push_back(corners);
            }
        }
        for (const std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{9}}) {
            std::vector<Point> points;
            for (std::size_t index = 0; index < count; ++index) {
                const double turn = static_cast<double>(index) * 2.399;
                points.push_back({shift.x + 40 * std::cos(turn), shift.y + 12.345 * std::sin(turn)});
            }
            shapes.push_back(points);
        }
    }
    PolygonMemo memo;
    std::array<std::string, 3> remembered;
    std::array<std::string, 3> written;
    std::array<PathWriter, 3> throughMemo;
    std::array<PathWriter, 3> plain;
    for (std::size_t path = 0; path < 3; ++path) {
        throughMemo[path].out = &remembered[path];
        plain[path].out = &written[path];
    }
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        const std::size_t path = index * 7 % 3;
        for (int again = 0; again < 2; ++again) {
            closedPolygon(throughMemo[path], shapes[index].data(), shapes[index].size(), memo);
            closedPolygon(plain[path], shapes[index].data(), shapes[index].size());
        }
        if (index % 5 == 0) {
            lineTo(throughMemo[path], {1.25, -3.5});
            lineTo(plain[path], {1.25, -3.5});
        }
    }
    for (std::size_t path = 0; path < 3; ++path)
        EXPECT_EQ(remembered[path], written[path]) << "path " << path;
    // A hex's outline through the memo, as the map draws it, is its outline.
    std::string outlined;
    std::string drawn;
    PathWriter memoPath{&outlined};
    PathWriter plainPath{&drawn};
    for (int number = 1; number <= hexesPerSector; ++number) {
        const Point centre = hexCentre(hexPosition(number, HexNumbering::Columns));
        hexOutline(memoPath, centre, memo);
        hexOutline(plainPath, centre);
    }
    EXPECT_EQ(outlined, drawn);
}

}  // namespace
}  // namespace korvanth
