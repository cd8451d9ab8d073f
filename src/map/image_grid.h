// The hex grid of a picture drawn as an image for a virtual tabletop: from the size of a
// hex in pixels, the image's size, its scale, and where its first hex lies, which a
// tabletop's own hex grid is set by. korvanth-map's PNGs and the web page's downloads
// take these facts from here, and grid.json writes them beside the images.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/map_model.h"
#include "map/sector_layout.h"

namespace korvanth {

// A hex of 100 pixels across its flats is Foundry VTT's default grid size, which a flat-
// topped hex grid takes as the distance between two opposite sides.
inline constexpr int defaultHexPixels = 100;
inline constexpr int fewestHexPixels = 10;
inline constexpr int mostHexPixels = 200;
// The overview of nine sectors at a tabletop's hex size would be some ten thousand pixels
// a side; it is made smaller, its hexes with it, to this side at most.
inline constexpr int largestOverviewSide = 4096;

/// An image of a picture: its pixels, and its hexes' size and place in them.
struct ImageGrid {
    int hexPixels = 0;         // across the flats, top to bottom
    double acrossCorners = 0;  // left corner to right corner
    double scale = 0;          // pixels per picture unit
    Point shift;               // pixels the scaled picture is moved by: the first hex's box on whole pixels
    int width = 0;             // pixels
    int height = 0;            // pixels
    Point firstHexCentre;      // pixels
    Point firstHexCorner;      // the top left corner of the first hex's box, whole pixels
};

/// The image of a picture of `extent` (picture units) whose first hex is centred at
/// `firstCentre`, each hex `hexPixels` across its flats.
ImageGrid imageGrid(int hexPixels, const Box& extent, Point firstCentre);

/// The image of a sector's picture (appendSectorSvg).
ImageGrid sectorImageGrid(int hexPixels);

/// The image of the overview (appendOverviewSvg): hexes of `hexPixels`, or as many
/// whole pixels less as keep its sides within largestOverviewSide.
ImageGrid overviewImageGrid(int hexPixels);

/// One image described in grid.json, and for the overview the first hex of each sector
/// in it (in pixels), since the sectors' grids are set apart by a gap.
struct GridImage {
    std::string file;
    ImageGrid grid;
    std::vector<int> sectorNumbers;
    std::vector<Point> sectorFirstHexCentres;
};

/// The overview's image as grid.json describes it, named `file`, with the first hex of
/// each of the map's sectors.
GridImage overviewGridImage(const QuadrantMap& map, const ImageGrid& grid, std::string file);

/// grid.json: the orientation of the hexes and which columns are lower, then each image.
void appendGridJson(std::string& out, const std::vector<GridImage>& images);

}  // namespace korvanth
