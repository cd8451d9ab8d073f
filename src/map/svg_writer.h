// The picture of one sector: the 32 by 32 hex map as an SVG document.
#pragma once

#include <string>

#include "map/map_model.h"

namespace korvanth {

/// Appends the picture: flat-topped hexes in 32 columns, every even column half a hex
/// lower, each hex with its number, its planets or its terrain; a title above and a
/// legend below.
void appendSectorSvg(std::string& out, const QuadrantMap& map, const MapSector& sector,
                     HexNumbering numbering);

/// The file name of a sector's picture: "sector-3.svg".
std::string sectorSvgName(int sectorNumber);

}  // namespace korvanth
