// The names of what korvanth-map writes into its output folder, each spelled here alone:
// the writers, the links between the files and the removal of stale files all take them
// from here, so that they cannot drift apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/map_model.h"

namespace korvanth {

inline constexpr std::string_view indexHtmlName = "index.html";
inline constexpr std::string_view overviewSvgName = "overview.svg";
inline constexpr std::string_view quadrantCsvName = "quadrant.csv";
inline constexpr std::string_view quadrantJsonName = "quadrant.json";
inline constexpr std::string_view overviewPngName = "overview.png";
inline constexpr std::string_view gridJsonName = "grid.json";
inline constexpr std::string_view quadrantPdfName = "quadrant.pdf";

/// The id of a sector's view in the index page, and the fragment that links to it: "sector-3".
std::string sectorViewId(int sectorNumber);

/// The link to a sector's view from the overview, in its own file as in the index page:
/// "index.html#sector-3".
std::string sectorViewLink(int sectorNumber);

/// The file name of a sector's picture: "sector-3.svg".
std::string sectorSvgName(int sectorNumber);

/// The file name of a sector's image: "sector-3.png".
std::string sectorPngName(int sectorNumber);

/// The folder of run `run` (counted from 1) of a file of several listings: "quadrant-4-run-2".
std::string runFolderName(const QuadrantMap& map, int run);

/// The pictures a folder of maps may hold from an earlier conversion, which go when a
/// conversion into it writes none of that name: every sector's picture and image a
/// quadrant can have, the overview's, and the images' grid.json, which a folder of
/// several runs does not have.
std::vector<std::string> replaceablePictureNames();

}  // namespace korvanth
