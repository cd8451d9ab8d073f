// The korvanth-map command: its options, and one whole conversion of a listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/image_grid.h"
#include "map/map_model.h"
#include "map/page_list.h"

namespace korvanth {

struct MapOptions {
    std::string listingPath;
    std::string outputFolder;  // empty: beside the listing, see defaultOutputFolder
    HexNumbering numbering = HexNumbering::Rows;
    HexLabels labels = HexLabels::Both;
    PictureInk ink = PictureInk::Colour;
    bool csv = false;
    bool json = false;
    bool png = false;
    int hexPixels = defaultHexPixels;  // across a hex's flats, in the PNGs
    bool pdf = false;
    Paper paper = a4Paper;
    std::vector<PageChoice> pages;  // none: every page
    bool quiet = false;             // no line on success
    bool noSeed = false;            // no search for the seed the listing was made at
    std::string campaignPath;       // empty: no campaign drawn
    std::string player;             // empty: the game master's maps, else this player's
    bool help = false;
    bool version = false;
};

struct OptionsParse {
    bool ok = false;
    MapOptions options;
    std::string error;
};

/// Reads the command line, program name excluded.
OptionsParse parseMapOptions(const std::vector<std::string>& arguments);

/// The listing's path without its extension, plus "-map": "maps/Quad.Dat" gives "maps/Quad-map".
std::string defaultOutputFolder(const std::string& listingPath);

/// Runs the command: 0 when done, 1 when the listing is refused or cannot be read or
/// written, 2 for a wrong command line. Messages, and unless quiet the line that says
/// what was written where, go to standard error.
int runMapCommand(const std::vector<std::string>& arguments, std::string_view version);

}  // namespace korvanth
