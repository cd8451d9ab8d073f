#include "map/svg_path.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "map/markup_text.h"

namespace korvanth {

namespace {

std::int64_t tenths(double value) { return nearestInteger(value * 10); }

// Room for a command letter and two numbers, each with the blank before it.
constexpr std::size_t stepRoom = 1 + 2 * (1 + tenthsRoom);

// The steps are put together in a batch and added to the path in one append: paths are
// most of the pictures, and growing the text a piece at a time costs more than the
// formatting itself.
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

char* putMove(PathWriter& path, char* at, Point to) {
    const std::int64_t x = tenths(to.x);
    const std::int64_t y = tenths(to.y);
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

}  // namespace

void moveTo(PathWriter& path, Point to) {
    char room[stepRoom];
    TextBatch step = beginBatch(*path.out, room, sizeof room);
    step.at = putMove(path, step.at, to);
    appendBatch(step);
}

void lineTo(PathWriter& path, Point to) {
    char room[stepRoom];
    TextBatch step = beginBatch(*path.out, room, sizeof room);
    step.at = putLine(path, step.at, to);
    appendBatch(step);
}

void closePath(PathWriter& path) {
    char room[1];
    TextBatch step = beginBatch(*path.out, room, sizeof room);
    step.at = putClose(path, step.at);
    appendBatch(step);
}

namespace {

// The steps through the points go into a batch of a few corners, appended whenever the
// next step and the close might not fit.
void putPoints(PathWriter& path, const Point* points, std::size_t count, bool closed) {
    constexpr std::size_t cornersAtOnce = 8;
    char room[cornersAtOnce * stepRoom + 1];
    TextBatch steps = beginBatch(*path.out, room, sizeof room);
    // The steps go on from a copy: every character stored through `at` might otherwise
    // be the writer's own state, to be read back from memory after each one.
    PathWriter pen = path;
    for (std::size_t index = 0; index < count; ++index) {
        makeRoom(steps, stepRoom + 1);
        char* at = steps.at;
        at = index == 0 ? putMove(pen, at, points[index]) : putLine(pen, at, points[index]);
        steps.at = at;
    }
    if (closed) steps.at = putClose(pen, steps.at);
    appendBatch(steps);
    path = pen;
}

}  // namespace

void openPolyline(PathWriter& path, const Point* points, std::size_t count) {
    putPoints(path, points, count, false);
}

void closedPolygon(PathWriter& path, const Point* points, std::size_t count) {
    putPoints(path, points, count, true);
}

static_assert(PolygonSteps::textRoom >= (PolygonSteps::mostCorners - 1) * stepRoom + 1,
              "a memo holds the steps of its largest polygon and the close");

void closedPolygon(PathWriter& path, const Point* points, std::size_t count, PolygonMemo& memo) {
    if (count == 0 || count > PolygonSteps::mostCorners) {
        closedPolygon(path, points, count);
        return;
    }
    char room[PolygonSteps::mostCorners * stepRoom + 1];
    TextBatch batch = beginBatch(*path.out, room, sizeof room);
    PathWriter pen = path;
    batch.at = putMove(pen, batch.at, points[0]);
    // The steps' text follows from the steps alone and from whether the first of them
    // must name its command.
    std::array<std::int64_t, 2 * PolygonSteps::mostCorners> steps{};
    std::int64_t x = pen.x;
    std::int64_t y = pen.y;
    for (std::size_t index = 1; index < count; ++index) {
        const std::int64_t nextX = tenths(points[index].x);
        const std::int64_t nextY = tenths(points[index].y);
        steps[2 * index - 2] = nextX - x;
        steps[2 * index - 1] = nextY - y;
        x = nextX;
        y = nextY;
    }
    std::uint64_t mix = static_cast<std::uint64_t>(pen.command);
    for (const std::int64_t step : steps) mix = mix * 31 + static_cast<std::uint64_t>(step);
    PolygonSteps& kept = memo.shapes[(mix ^ (mix >> 7)) % memo.shapes.size()];
    if (kept.corners == count && kept.commandAfterMove == pen.command && kept.steps == steps) {
        std::memcpy(batch.at, kept.text.data(), kept.length);
        batch.at += kept.length;
        pen.command = 'z';
        pen.x = pen.startX;
        pen.y = pen.startY;
    } else {
        kept.corners = count;
        kept.commandAfterMove = pen.command;
        kept.steps = steps;
        char* const from = batch.at;
        for (std::size_t index = 1; index < count; ++index) batch.at = putLine(pen, batch.at, points[index]);
        batch.at = putClose(pen, batch.at);
        kept.length = static_cast<std::size_t>(batch.at - from);
        std::memcpy(kept.text.data(), from, kept.length);
    }
    appendBatch(batch);
    path = pen;
}

void dot(PathWriter& path, Point at) {
    moveTo(path, at);
    *path.out += "h0";
    path.command = 'h';
}

}  // namespace korvanth
