// Where everything stands on a sector picture, in the picture's units (a hex is 40 wide):
// the hex grid with every even column half a hex lower, the subsectors, and the margins
// that hold the title and the coordinates along the edges.
#pragma once

#include <vector>

#include "map/map_model.h"
#include "map/svg_path.h"

namespace korvanth {

inline constexpr double hexRadius = 20;                      // centre to corner
inline constexpr double hexHalfHeight = 17.320508075688775;  // centre to side: radius times sqrt(3) / 2
inline constexpr double columnStep = hexRadius * 1.5;
inline constexpr double mapLeft = 50;  // room for the row numbers
inline constexpr double mapTop = 92;   // room for the title, the summary and the column numbers
inline constexpr double mapWidth = 2 * hexRadius + columnStep * (hexesPerSide - 1);
inline constexpr double mapHeight = hexHalfHeight * (2 * hexesPerSide + 1);
// Right of the map, the key of the subsectors: their letters as the subsectors stand, four
// by four, where no letter lies over a hex.
inline constexpr double subsectorKeyLeft = mapLeft + mapWidth + 16;
inline constexpr double subsectorKeyCell = 26;
inline constexpr double pictureWidth = subsectorKeyLeft + subsectorKeyCell * subsectorsPerSide + 12;
// A campaign over the hexes, which the index page's viewer draws by the same numbers: a
// hex's name stands this far below its centre, on the hex number's baseline, which its
// halo covers; an owner's outline inside the hex this far from centre to corner, between
// the labels and a system's ring; and a route's label this far above the middle of its
// line as far as the map shows it. A route's line stops this far short of each end's
// centre, clear of the planet and its value there. The players' key stands below the
// subsector key.
inline constexpr double campaignNameDrop = 14.6;
inline constexpr double ownerRadius = 16.9;
inline constexpr double routeLabelRise = 2.4;
inline constexpr double routeEndInset = 11;
inline constexpr double playerKeyTop = mapTop + subsectorKeyCell * subsectorsPerSide + 30;
inline constexpr double playerKeyRow = 18;

/// A block of whole columns and rows of the map, counted from 1.
struct HexBlock {
    int firstColumn = 1;
    int lastColumn = hexesPerSide;
    int firstRow = 1;
    int lastRow = hexesPerSide;
};

/// The columns and rows of subsector `index` (0 to 15, in reading order).
HexBlock subsectorBlock(int index);

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// The centre of a hex; row 33 is the row below the map, so that its tops are the map's bottom.
Point hexCentre(HexPosition position);

/// The hex of the map whose centre lies nearest `point`, which may lie off the map.
HexPosition nearestHex(Point point);

/// The map with the coordinates along its edges, without title and legend.
Box sectorMapBox();

/// The box around the hexes of subsector `index` (0 to 15).
Box subsectorBox(int index);

/// The tops of the hexes of `row` from column `first` to `last`, left to right, with the
/// slanted sides between them: the line between `row` and the row above it.
std::vector<Point> rowBoundary(int row, int first, int last);

/// The left (or right) side of `column` from the top of row `first` to the bottom of row
/// `last`, downwards.
std::vector<Point> columnSide(int column, bool right, int first, int last);

/// The outline of one hex as a closed subpath; with `radius`, of a hex that size.
void hexOutline(PathWriter& path, Point centre, double radius = hexRadius);

/// The same outline of a hex of the map's size, through `memo` (the same text).
void hexOutline(PathWriter& path, Point centre, PolygonMemo& memo);

/// A line through the points as one subpath.
void polyline(PathWriter& path, const std::vector<Point>& points);

/// The outline of a block as a closed subpath, along the sides of its hexes.
void blockOutline(PathWriter& path, const HexBlock& block);

/// The borders of the subsectors and of the whole map, as one line per border.
void subsectorBorders(PathWriter& path);

/// The outline of subsector `index` as a closed subpath.
void subsectorOutline(PathWriter& path, int index);

}  // namespace korvanth
