#include "map/svg_path.h"

#include <cmath>
#include <cstddef>

#include "map/markup_text.h"

namespace korvanth {

namespace {

std::int64_t tenths(double value) { return nearestInteger(value * 10); }

// Room for a command letter and two numbers, each with the blank before it.
constexpr std::size_t stepRoom = 1 + 2 * (1 + tenthsRoom);

// The steps are put together in a small buffer and added to the path in one append:
// paths are most of the pictures, and growing the text a piece at a time costs more
// than the formatting itself.
char* putNumber(char* at, std::int64_t value, bool first) {
    // A minus sign separates numbers by itself, and nothing needs to follow a command letter.
    if (!first && value >= 0) *at++ = ' ';
    return putTenths(at, value);
}

char* putPair(char* at, char command, std::int64_t first, std::int64_t second) {
    if (command != 0) *at++ = command;
    at = putNumber(at, first, command != 0);
    return putNumber(at, second, false);
}

char* putStep(PathWriter& path, char* at, char command, std::int64_t dx, std::int64_t dy) {
    at = putPair(at, path.command == command ? 0 : command, dx, dy);
    path.command = command;
    return at;
}

// A move to the point `x`, `y` in tenths.
char* putMoveTenths(PathWriter& path, char* at, std::int64_t x, std::int64_t y) {
    if (path.started) {
        at = putStep(path, at, 'm', x - path.x, y - path.y);
        // Pairs after a relative moveto are read as relative lines.
        path.command = 'l';
    } else {
        at = putPair(at, 'M', x, y);
        path.started = true;
        path.command = 'M';
    }
    path.x = path.startX = x;
    path.y = path.startY = y;
    return at;
}

char* putMove(PathWriter& path, char* at, Point to) {
    return putMoveTenths(path, at, tenths(to.x), tenths(to.y));
}

char* putLine(PathWriter& path, char* at, Point to) {
    const std::int64_t x = tenths(to.x);
    const std::int64_t y = tenths(to.y);
    at = putStep(path, at, 'l', x - path.x, y - path.y);
    path.x = x;
    path.y = y;
    return at;
}

char* putClose(PathWriter& path, char* at) {
    *at++ = 'z';
    path.command = 'z';
    path.x = path.startX;
    path.y = path.startY;
    return at;
}

void append(PathWriter& path, const char* buffer, const char* end) {
    path.out->append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace

void moveTo(PathWriter& path, Point to) {
    char buffer[stepRoom];
    append(path, buffer, putMove(path, buffer, to));
}

void lineTo(PathWriter& path, Point to) {
    char buffer[stepRoom];
    append(path, buffer, putLine(path, buffer, to));
}

void closePath(PathWriter& path) {
    char buffer[1];
    append(path, buffer, putClose(path, buffer));
}

namespace {

// The steps through the points go into a buffer, appended whenever it is nearly full.
void putPoints(PathWriter& path, const Point* points, std::size_t count, bool closed) {
    constexpr std::size_t cornersAtOnce = 8;
    char buffer[cornersAtOnce * stepRoom + 1];
    char* at = buffer;
    // The steps go on from a copy: every character stored through `at` might otherwise
    // be the writer's own state, to be read back from memory after each one.
    PathWriter pen = path;
    for (std::size_t index = 0; index < count; ++index) {
        if (at - buffer > static_cast<std::ptrdiff_t>((cornersAtOnce - 1) * stepRoom)) {
            append(pen, buffer, at);
            at = buffer;
        }
        at = index == 0 ? putMove(pen, at, points[index]) : putLine(pen, at, points[index]);
    }
    if (closed) at = putClose(pen, at);
    append(pen, buffer, at);
    path = pen;
}

}  // namespace

void openPolyline(PathWriter& path, const Point* points, std::size_t count) {
    putPoints(path, points, count, false);
}

void closedPolygon(PathWriter& path, const Point* points, std::size_t count) {
    putPoints(path, points, count, true);
}

void closedHexagon(PathWriter& path, const Point* corners) {
    std::int64_t x[6];
    std::int64_t y[6];
    for (std::size_t index = 0; index < 6; ++index) {
        x[index] = tenths(corners[index].x);
        y[index] = tenths(corners[index].y);
    }
    // Nearly every hex, wherever it stands, goes 10 and 20 across along its sides, and up
    // and down by its half height rounded one way or the other: only those two numbers
    // are written here, the rest is the same text for all of them.
    const std::int64_t rise = y[0] - y[1];
    const std::int64_t fall = y[4] - y[3];
    const bool usual = x[1] - x[0] == 100 && x[2] - x[1] == 200 && x[3] - x[2] == 100 &&
                       x[4] - x[3] == -100 && x[5] - x[4] == -200 && y[2] == y[1] && y[3] == y[0] &&
                       y[5] == y[4] && rise > 0 && fall > 0;
    if (!usual) {
        closedPolygon(path, corners, 6);
        return;
    }
    char buffer[2 * stepRoom + 40];
    PathWriter pen = path;
    char* at = putMoveTenths(pen, buffer, x[0], y[0]);
    // After a relative move the steps are lines already, and a blank parts the numbers.
    *at++ = pen.command == 'l' ? ' ' : 'l';
    at = putText(at, "10-");
    at = putTenths(at, rise);
    at = putText(at, " 20 0 10 ");
    at = putTenths(at, rise);
    at = putText(at, "-10 ");
    at = putTenths(at, fall);
    at = putText(at, "-20 0");
    append(pen, buffer, putClose(pen, at));
    path = pen;
}

void dot(PathWriter& path, Point at) {
    moveTo(path, at);
    *path.out += "h0";
    path.command = 'h';
}

}  // namespace korvanth
