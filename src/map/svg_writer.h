// The pictures of a sector: the 32 by 32 hex map as an SVG document of its own, and the
// same drawing in parts for the index page, which shares what every sector has in common.
#pragma once

#include <string>
#include <string_view>

#include "map/map_model.h"
#include "map/sector_layout.h"

namespace korvanth {

struct DrawingOptions {
    HexNumbering numbering = HexNumbering::Rows;
    HexLabels labels = HexLabels::Both;
};

/// The style sheet of every picture: sector maps, legend and overview.
void appendPictureStyles(std::string& out);

/// The symbols of the terrain classes, which every map and the legend refer to.
void appendTerrainMarks(std::string& out);

/// The clip of each subsector, "clip-A" to "clip-P", for pages of one subsector.
void appendSubsectorClips(std::string& out);

/// The hex outlines of one subsector (0 to 15), the same in every sector.
void appendSubsectorGrid(std::string& out, int subsector);

/// The hex labels of one subsector, the same in every sector of one numbering.
void appendSubsectorLabels(std::string& out, const DrawingOptions& options, int subsector);

/// Empty space under the whole map, which the other classes cover.
void appendSea(std::string& out);

/// What lies above every sector alike: the subsector letters and borders and the
/// coordinates along the edges.
void appendSharedFrame(std::string& out);

/// One sector's map in the units of sector_layout.h, subsector by subsector so that a
/// page of one subsector needs only its own part. Without `idPrefix` the map holds
/// everything itself; with it, each subsector's part gets the id "PREFIX-A" to "PREFIX-P"
/// and the shared parts are referred to as "sea", "grid-A", "labels-A" and "frame".
void appendSectorMap(std::string& out, const MapSector& sector, const DrawingOptions& options,
                     std::string_view idPrefix);

/// The legend's entries: the sixteen terrain classes, then systems of one to three planets.
inline constexpr int legendEntryCount = static_cast<int>(terrainClassCount) + 3;

/// What a legend entry stands for: "Gravity Waves", "System of two planets".
std::string legendEntryName(int entry);

/// The sample hex of a legend entry, centred on 0,0.
void appendLegendSample(std::string& out, int entry);

/// The legend: a sample of every terrain class and of each size of system, in a box of
/// pictureWidth by legendHeight.
void appendLegend(std::string& out);
inline constexpr double legendHeight = 252;

/// The whole picture as a document of its own: title, summary, map and legend.
void appendSectorSvg(std::string& out, const QuadrantMap& map, const MapSector& sector,
                     const DrawingOptions& options);

/// The file name of a sector's picture: "sector-3.svg".
std::string sectorSvgName(int sectorNumber);

}  // namespace korvanth
