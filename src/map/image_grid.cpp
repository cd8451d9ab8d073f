#include "map/image_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/digit_text.h"
#include "map/markup_text.h"
#include "map/overview_writer.h"
#include "map/svg_writer.h"

namespace korvanth {

namespace {

// A whole number within a hair of `value` is taken as that number: places are products
// of floats.
double wholeAtOrAfter(double value) {
    const double nearest = std::round(value);
    if (std::fabs(value - nearest) < 1e-6) return nearest;
    return std::ceil(value);
}

// The fewest whole steps of `step` that reach `value`.
double wholeStepsAtOrAfter(double value, double step) { return wholeAtOrAfter(value / step); }

int pixelsToCover(double pixels) { return static_cast<int>(wholeAtOrAfter(pixels)); }

void appendPair(std::string& out, Point point) {
    out += '[';
    appendPrecise(out, point.x);
    out += ',';
    appendPrecise(out, point.y);
    out += ']';
}

void appendKey(std::string& out, std::string_view key) {
    appendJsonText(out, key);
    out += ':';
}

}  // namespace

// A tabletop's hex grid of flat-topped columns starts at the image's top left corner:
// the box of its first hex there, every second column the same box further on, each
// row a hex lower. The picture is moved right and down, less than two columns and a
// row, until its first hex lies on such a box, so that the grid fits the image with no
// offset; what that uncovers is white.
ImageGrid imageGrid(int hexPixels, const Box& extent, Point firstCentre) {
    ImageGrid grid;
    grid.hexPixels = hexPixels;
    grid.scale = hexPixels / (2 * hexHalfHeight);
    grid.acrossCorners = 2 * hexRadius * grid.scale;
    const double columnPair = 2 * columnStep * grid.scale;
    const double left = (firstCentre.x - hexRadius - extent.x) * grid.scale;
    const double top = (firstCentre.y - hexHalfHeight - extent.y) * grid.scale;
    grid.firstHexCorner = {wholeStepsAtOrAfter(left, columnPair) * columnPair,
                           wholeStepsAtOrAfter(top, hexPixels) * hexPixels};
    grid.shift = {grid.firstHexCorner.x - left, grid.firstHexCorner.y - top};
    grid.firstHexCentre = {grid.firstHexCorner.x + hexRadius * grid.scale,
                           grid.firstHexCorner.y + hexHalfHeight * grid.scale};
    grid.width = pixelsToCover(extent.width * grid.scale + grid.shift.x);
    grid.height = pixelsToCover(extent.height * grid.scale + grid.shift.y);
    return grid;
}

ImageGrid sectorImageGrid(int hexPixels) {
    return imageGrid(hexPixels, sectorPictureBox(), hexCentre({1, 1}));
}

ImageGrid overviewImageGrid(int hexPixels) {
    const Box box = overviewBox();
    const Point first = overviewSectorOrigin(0);
    const Point centre = hexCentre({1, 1});
    ImageGrid grid = imageGrid(hexPixels, box, {first.x + centre.x, first.y + centre.y});
    while (grid.hexPixels > 1 && std::max(grid.width, grid.height) > largestOverviewSide) {
        grid = imageGrid(grid.hexPixels - 1, box, {first.x + centre.x, first.y + centre.y});
    }
    return grid;
}

GridImage overviewGridImage(const QuadrantMap& map, const ImageGrid& grid, std::string file) {
    GridImage overview{std::move(file), grid, {}, {}};
    const Point first = overviewSectorOrigin(0);
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        const Point origin = overviewSectorOrigin(static_cast<int>(index));
        overview.sectorNumbers.push_back(map.sectors[index].sectorNumber);
        overview.sectorFirstHexCentres.push_back({grid.firstHexCentre.x + (origin.x - first.x) * grid.scale,
                                                  grid.firstHexCentre.y + (origin.y - first.y) * grid.scale});
    }
    return overview;
}

void appendGridJson(std::string& out, const std::vector<GridImage>& images) {
    out += "{";
    appendKey(out, "orientation");
    appendJsonText(out, "flat-topped");
    out += ",";
    // Counted from 1 as the map counts them; from 0, as most tabletops count, these are
    // the odd columns.
    appendKey(out, "lowerColumns");
    appendJsonText(out, "even");
    out += ",\n";
    appendKey(out, "images");
    out += '[';
    for (const GridImage& image : images) {
        out += &image == &images.front() ? "\n{" : ",\n{";
        appendKey(out, "file");
        appendJsonText(out, image.file);
        out += ',';
        appendKey(out, "width");
        appendWholeNumber(out, image.grid.width);
        out += ',';
        appendKey(out, "height");
        appendWholeNumber(out, image.grid.height);
        out += ',';
        appendKey(out, "hexAcrossFlats");
        appendWholeNumber(out, image.grid.hexPixels);
        out += ',';
        appendKey(out, "hexAcrossCorners");
        appendPrecise(out, image.grid.acrossCorners);
        out += ',';
        appendKey(out, "firstHexCentre");
        appendPair(out, image.grid.firstHexCentre);
        out += ',';
        appendKey(out, "firstHexCorner");
        appendPair(out, image.grid.firstHexCorner);
        if (!image.sectorNumbers.empty()) {
            out += ',';
            appendKey(out, "sectors");
            out += '[';
            for (std::size_t index = 0; index < image.sectorNumbers.size(); ++index) {
                out += index == 0 ? "{" : ",{";
                appendKey(out, "sector");
                appendWholeNumber(out, image.sectorNumbers[index]);
                out += ',';
                appendKey(out, "firstHexCentre");
                appendPair(out, image.sectorFirstHexCentres[index]);
                out += '}';
            }
            out += ']';
        }
        out += '}';
    }
    out += "\n]}\n";
}

}  // namespace korvanth
