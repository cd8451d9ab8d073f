// The quadrant as data: one CSV row per hex, or JSON nested by sector with the totals.
// Both are appended piece by piece, so that a long export can go out while it is made.
#pragma once

#include <string>

#include "map/map_model.h"

namespace korvanth {

/// "quadrant,sector,hex,column,row,kind,planets,values,moons,terrain" and its line end.
void appendCsvHeader(std::string& out);

/// One row per hex of the sector, in hex order; values and moons list the planets in
/// order, separated by blanks, and the terrain is empty for a system.
void appendCsvRows(std::string& out, const QuadrantMap& map, const MapSector& sector, HexNumbering numbering);

/// The opening of the JSON document: quadrant number, destination, numbering and the
/// start of the sector list.
void appendJsonOpening(std::string& out, const QuadrantMap& map, HexNumbering numbering);

/// One sector object with its summary and its hexes, the CSV's fields for each; a system
/// hex leaves out the terrain and a terrain hex the planets. `first` leaves out the comma.
void appendJsonSector(std::string& out, const MapSector& sector, HexNumbering numbering, bool first);

/// The end of the sector list, the report's totals and the end of the document.
void appendJsonClosing(std::string& out, const QuadrantMap& map);

}  // namespace korvanth
