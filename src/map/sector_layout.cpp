#include "map/sector_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace korvanth {

namespace {}  // namespace

HexBlock subsectorBlock(int index) {
    const int firstColumn = index % subsectorsPerSide * hexesPerSubsectorSide + 1;
    const int firstRow = index / subsectorsPerSide * hexesPerSubsectorSide + 1;
    return {firstColumn, firstColumn + hexesPerSubsectorSide - 1, firstRow,
            firstRow + hexesPerSubsectorSide - 1};
}

Point hexCentre(HexPosition position) {
    const int column = position.column - 1;
    return {mapLeft + hexRadius + columnStep * column,
            mapTop + hexHalfHeight * (2 * (position.row - 1) + 1 + column % 2)};
}

HexPosition nearestHex(Point point) {
    // The nearest centre is one of the few around the column and row the point falls in,
    // worked out as hexCentre places them.
    const auto clamped = [](double at) {
        return std::clamp(static_cast<int>(std::lround(at)), 1, hexesPerSide);
    };
    const int nearColumn = clamped((point.x - mapLeft - hexRadius) / columnStep + 1);
    HexPosition nearest;
    double least = -1;
    for (int column = std::max(1, nearColumn - 1); column <= std::min(hexesPerSide, nearColumn + 1);
         ++column) {
        const double lowered = (column - 1) % 2;
        const int nearRow = clamped(((point.y - mapTop) / hexHalfHeight - 1 - lowered) / 2 + 1);
        for (int row = std::max(1, nearRow - 1); row <= std::min(hexesPerSide, nearRow + 1); ++row) {
            const Point centre = hexCentre({column, row});
            const double distance =
                (centre.x - point.x) * (centre.x - point.x) + (centre.y - point.y) * (centre.y - point.y);
            if (least < 0 || distance < least) {
                least = distance;
                nearest = {column, row};
            }
        }
    }
    return nearest;
}

Box sectorMapBox() {
    // The column numbers stand above the map and the row numbers left of it.
    constexpr double above = 32;
    return {0, mapTop - above, pictureWidth, mapHeight + above + 8};
}

Box subsectorBox(int index) {
    const HexBlock span = subsectorBlock(index);
    const Point topLeft = hexCentre({span.firstColumn, span.firstRow});
    // The subsectors begin on odd columns, so the column after the first is the lower one.
    const Point bottomRight = hexCentre({span.lastColumn, span.lastRow});
    return {topLeft.x - hexRadius, topLeft.y - hexHalfHeight, bottomRight.x - topLeft.x + 2 * hexRadius,
            bottomRight.y - topLeft.y + 2 * hexHalfHeight};
}

std::vector<Point> rowBoundary(int row, int first, int last) {
    std::vector<Point> points;
    for (int column = first; column <= last; ++column) {
        const Point centre = hexCentre({column, row});
        points.push_back({centre.x - hexRadius / 2, centre.y - hexHalfHeight});
        points.push_back({centre.x + hexRadius / 2, centre.y - hexHalfHeight});
    }
    return points;
}

std::vector<Point> columnSide(int column, bool right, int first, int last) {
    const double outward = right ? 1 : -1;
    std::vector<Point> points;
    const Point top = hexCentre({column, first});
    points.push_back({top.x + outward * hexRadius / 2, top.y - hexHalfHeight});
    for (int row = first; row <= last; ++row) {
        const Point centre = hexCentre({column, row});
        points.push_back({centre.x + outward * hexRadius, centre.y});
        points.push_back({centre.x + outward * hexRadius / 2, centre.y + hexHalfHeight});
    }
    return points;
}

namespace {

std::array<Point, 6> hexCorners(Point centre, double radius) {
    const double halfHeight = hexHalfHeight * radius / hexRadius;
    return {{
        {centre.x - radius, centre.y},
        {centre.x - radius / 2, centre.y - halfHeight},
        {centre.x + radius / 2, centre.y - halfHeight},
        {centre.x + radius, centre.y},
        {centre.x + radius / 2, centre.y + halfHeight},
        {centre.x - radius / 2, centre.y + halfHeight},
    }};
}

}  // namespace

void hexOutline(PathWriter& path, Point centre, double radius) {
    const std::array<Point, 6> corners = hexCorners(centre, radius);
    closedPolygon(path, corners.data(), corners.size());
}

void hexOutline(PathWriter& path, Point centre, PolygonMemo& memo) {
    const std::array<Point, 6> corners = hexCorners(centre, hexRadius);
    closedPolygon(path, corners.data(), corners.size(), memo);
}

void polyline(PathWriter& path, const std::vector<Point>& points) {
    openPolyline(path, points.data(), points.size());
}

void blockOutline(PathWriter& path, const HexBlock& block) {
    // Clockwise: along the top, down the right side, back along the bottom, up the left.
    std::vector<Point> outline = rowBoundary(block.firstRow, block.firstColumn, block.lastColumn);
    const std::vector<Point> right = columnSide(block.lastColumn, true, block.firstRow, block.lastRow);
    outline.insert(outline.end(), right.begin() + 1, right.end());
    const std::vector<Point> bottom = rowBoundary(block.lastRow + 1, block.firstColumn, block.lastColumn);
    outline.insert(outline.end(), bottom.rbegin() + 1, bottom.rend());
    const std::vector<Point> left = columnSide(block.firstColumn, false, block.firstRow, block.lastRow);
    outline.insert(outline.end(), left.rbegin() + 1, left.rend() - 1);
    polyline(path, outline);
    closePath(path);
}

void subsectorBorders(PathWriter& path) {
    for (int row = 1; row <= hexesPerSide + 1; row += hexesPerSubsectorSide) {
        polyline(path, rowBoundary(row, 1, hexesPerSide));
    }
    for (int column = 1; column < hexesPerSide; column += hexesPerSubsectorSide) {
        polyline(path, columnSide(column, false, 1, hexesPerSide));
    }
    polyline(path, columnSide(hexesPerSide, true, 1, hexesPerSide));
}

void subsectorOutline(PathWriter& path, int index) { blockOutline(path, subsectorBlock(index)); }

}  // namespace korvanth
