// Path data for the pictures, written compactly: relative steps between points rounded to
// tenths, so that long runs of steps never drift from where the points really are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvanth {

struct Point {
    double x = 0;
    double y = 0;
};

struct PathWriter {
    std::string* out = nullptr;
    std::int64_t x = 0;  // the current point, in tenths
    std::int64_t y = 0;
    std::int64_t startX = 0;  // where the current subpath began, where "z" returns to
    std::int64_t startY = 0;
    char command = 0;  // the command last written, which a following step may repeat
    bool started = false;
};

/// Begins a subpath at `to`.
void moveTo(PathWriter& path, Point to);

/// A straight line from the current point to `to`.
void lineTo(PathWriter& path, Point to);

/// Closes the subpath back to its start.
void closePath(PathWriter& path);

/// An open subpath through `count` points, the same text as moveTo to the first and
/// lineTo to each of the others, put together at once.
void openPolyline(PathWriter& path, const Point* points, std::size_t count);

/// A closed subpath through `count` points, the same text as moveTo to the first, lineTo
/// to each of the others and closePath, put together at once.
void closedPolygon(PathWriter& path, const Point* points, std::size_t count);

/// The steps of closed polygons written before, after their moves: a polygon of the same
/// shape after a move of the same kind, as nearly every hex of a map is, copies them
/// instead of writing them again. A hex's steps differ by where its corners fall between
/// tenths: a few shapes, each kept in a place of its own. One memo may serve many paths.
struct PolygonSteps {
    static constexpr std::size_t mostCorners = 8;
    static constexpr std::size_t textRoom = mostCorners * 48 + 1;  // above the steps' and the close's longest
    std::array<std::int64_t, 2 * mostCorners> steps{};  // each corner from the one before, in tenths
    std::size_t corners = 0;                            // none kept yet
    char commandAfterMove = 0;
    std::array<char, textRoom> text{};
    std::size_t length = 0;
};

struct PolygonMemo {
    std::array<PolygonSteps, 16> shapes;
};

/// The same text as closedPolygon, through `memo`.
void closedPolygon(PathWriter& path, const Point* points, std::size_t count, PolygonMemo& memo);

/// A subpath of no length at `at`: stroked with round caps, a dot as wide as the stroke,
/// in a fraction of the text of a circle.
void dot(PathWriter& path, Point at);

}  // namespace korvanth
