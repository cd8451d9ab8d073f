// A campaign kept beside a listing: the players, what the game master has written of
// hexes (names, owners, notes, who has explored them) and the routes between them. It
// never changes the listing; the maps draw it over the listing's hexes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/map_model.h"

namespace korvanth {

/// One hex of the quadrant: the number of its sector and the listing's number of the hex
/// in it (1 to 1024), which stays the same under either numbering of the maps.
struct HexPlace {
    int sector = 1;
    int hexNumber = 1;
};

inline bool operator==(HexPlace a, HexPlace b) { return a.sector == b.sector && a.hexNumber == b.hexNumber; }

/// The listing a campaign belongs to: its quadrant number as the listing prints it, the
/// run of the file it is (counted from 1) and the SHA-256 of that run's bytes, in
/// lower-case hexadecimal.
struct ListingIdentity {
    std::string quadrant;
    int run = 1;
    std::string sha256;
};

inline constexpr int noPlayer = -1;

struct CampaignPlayer {
    std::string name;
    std::string colour;  // "#rrggbb", six lower-case hexadecimal digits
};

/// What the campaign says of one hex; the players are indexes into Campaign::players.
struct HexNote {
    HexPlace place;
    std::string name;
    int owner = noPlayer;
    std::string notes;
    bool notesPublic = false;
    std::vector<int> explorers;  // in the order the file gives them, each once
};

struct CampaignRoute {
    HexPlace from;
    HexPlace to;
    std::string label;
};

struct Campaign {
    ListingIdentity listing;
    std::vector<CampaignPlayer> players;
    std::vector<HexNote> hexes;  // each place once
    std::vector<CampaignRoute> routes;
};

/// The campaign file's format version; a change of a field's name, place or meaning
/// raises it.
inline constexpr int campaignFormatVersion = 1;

/// Where a hex stands on the quadrant as one map: the sectors lie three by three in
/// reading order, edge to edge, so that column 1 of sector 2 is column 33 of the
/// quadrant. Counted from 1, as HexPosition is.
HexPosition quadrantPosition(HexPlace place, HexNumbering numbering);

/// How many hexes a move from `from` to `to` takes, one step to a neighbouring hex at a
/// time, across subsector and sector edges alike.
int hexDistance(HexPlace from, HexPlace to, HexNumbering numbering);

/// The note of `place`, or none.
const HexNote* noteAt(const Campaign& campaign, HexPlace place);

/// Whether `player` (an index into the players) has explored `place`.
bool exploredBy(const Campaign& campaign, HexPlace place, int player);

/// Whether `player` has explored the hex `note` is of.
bool exploredBy(const HexNote& note, int player);

}  // namespace korvanth
