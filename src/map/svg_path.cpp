#include "map/svg_path.h"

#include <cmath>

#include "map/markup_text.h"

namespace korvanth {

namespace {

std::int64_t tenths(double value) { return std::llround(value * 10); }

void appendNumber(PathWriter& path, std::int64_t value, bool first) {
    // A minus sign separates numbers by itself, and nothing needs to follow a command letter.
    if (!first && value >= 0) *path.out += ' ';
    if (value < 0) *path.out += '-';
    const std::int64_t magnitude = value < 0 ? -value : value;
    appendInteger(*path.out, magnitude / 10);
    if (magnitude % 10 != 0) {
        *path.out += '.';
        *path.out += static_cast<char>('0' + magnitude % 10);
    }
}

void step(PathWriter& path, char command, std::int64_t dx, std::int64_t dy) {
    const bool repeated = path.command == command;
    if (!repeated) *path.out += command;
    appendNumber(path, dx, !repeated);
    appendNumber(path, dy, false);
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
        *path.out += 'M';
        appendNumber(path, x, true);
        appendNumber(path, y, false);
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
