#include "map/svg_path.h"

#include <cmath>
#include <cstddef>

#include "map/markup_text.h"

namespace korvanth {

namespace {

std::int64_t tenths(double value) { return nearestInteger(value * 10); }

// Room for a command letter and two numbers, each with the blank before it.
constexpr std::size_t stepRoom = 1 + 2 * (1 + tenthsRoom);

// The numbers of a step are put together in a small buffer and added to the path in one
// append: paths are most of the pictures, and growing the text a character at a time
// costs more than the formatting itself.
char* putNumber(char* at, std::int64_t value, bool first) {
    // A minus sign separates numbers by itself, and nothing needs to follow a command letter.
    if (!first && value >= 0) *at++ = ' ';
    return putTenths(at, value);
}

void appendPair(PathWriter& path, char command, std::int64_t first, std::int64_t second) {
    char buffer[stepRoom];
    char* at = buffer;
    if (command != 0) *at++ = command;
    at = putNumber(at, first, command != 0);
    at = putNumber(at, second, false);
    path.out->append(buffer, static_cast<std::size_t>(at - buffer));
}

void step(PathWriter& path, char command, std::int64_t dx, std::int64_t dy) {
    appendPair(path, path.command == command ? 0 : command, dx, dy);
    path.command = command;
}

}  // namespace

void moveTo(PathWriter& path, Point to) {
    const std::int64_t x = tenths(to.x);
    const std::int64_t y = tenths(to.y);
    if (path.started) {
        step(path, 'm', x - path.x, y - path.y);
        // Pairs after a relative moveto are read as relative lines.
        path.command = 'l';
    } else {
        appendPair(path, 'M', x, y);
        path.started = true;
        path.command = 'M';
    }
    path.x = path.startX = x;
    path.y = path.startY = y;
}

void lineTo(PathWriter& path, Point to) {
    const std::int64_t x = tenths(to.x);
    const std::int64_t y = tenths(to.y);
    step(path, 'l', x - path.x, y - path.y);
    path.x = x;
    path.y = y;
}

void closePath(PathWriter& path) {
    *path.out += 'z';
    path.command = 'z';
    path.x = path.startX;
    path.y = path.startY;
}

void dot(PathWriter& path, Point at) {
    moveTo(path, at);
    *path.out += "h0";
    path.command = 'h';
}

}  // namespace korvanth
