// The terrain classes, one row each: every text the program writes of a class and every
// attribute it draws it with. The listing's layout, the map and the exports read these rows;
// no other place spells a terrain name.
#pragma once

#include <string_view>

#include "common/run_state.h"

namespace korvanth {

/// A text in the disc file's wording and in the printer's.
struct DestinationText {
    std::string_view disc;
    std::string_view printer;
};

inline std::string_view textFor(const DestinationText& text, Destination destination) {
    return destination == Destination::Printer ? text.printer : text.disc;
}

/// How the maps draw a hex of the class.
struct TerrainLook {
    std::string_view fill;
    std::string_view symbol;   // SVG, drawn around 0,0 within a radius of about 8
    bool lightNumber = false;  // the hex number is drawn light on the fill
    // In black and white the symbol is drawn black and the fill is this pattern: SVG of a
    // tile 8 by 8 that repeats, drawn in currentColor (lines stroked, shapes given
    // fill="currentColor"); empty for a plain white fill.
    std::string_view monoPattern;
};

struct TerrainRow {
    TerrainClass terrainClass;
    std::string_view displayName;  // the maps and the exports: "Gravity Waves"
    DestinationText lineName;      // a terrain line of the listing: "Gravity Wave Field"
    int lineIndent = 0;            // blanks before the name on a terrain line, beyond the usual gap
    DestinationText reportName;    // the label of the class's report line
    int printerLeaderGap = 0;      // blanks between the printer's report label and its dot leader; 0: none
    TerrainLook look;
};

/// The row of a class.
const TerrainRow& terrainRow(TerrainClass terrainClass);

}  // namespace korvanth
