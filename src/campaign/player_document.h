// A player's map as one JSON document, which the web page packs into a player link: the
// hexes the player has explored, the player's campaign and how the maps are drawn. It
// holds nothing the player may not see: no hex left unexplored, no seed and no totals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "campaign/player_view.h"
#include "map/map_model.h"

namespace korvanth {

struct PlayerDocument {
    std::string player;  // the player's name, one of seen.campaign's players
    PlayerMap seen;
    HexNumbering numbering = HexNumbering::Rows;
    HexLabels labels = HexLabels::Both;
    PictureInk ink = PictureInk::Colour;
};

/// The document's JSON text: the player, the quadrant's number and destination, how the
/// maps are numbered, labelled and inked, the sectors, every hex that is not Unexplored
/// with what it holds, and the player's campaign as its file writes it.
std::string playerDocumentText(const PlayerDocument& document);

struct PlayerDocumentRead {
    bool ok = false;
    PlayerDocument document;
    std::string error;  // when ok is false: the field by its JSON path, and why
};

/// The most bytes a player's document may hold.
std::size_t largestPlayerDocument();

/// The document in `text`, every hex it does not list Unexplored; or the first field that
/// is wrong, and why. It may come from anyone: every size is bounded, every type checked,
/// and a number is taken only as the listing writes it. Throws nothing but bad_alloc.
PlayerDocumentRead readPlayerDocument(std::string_view text);

}  // namespace korvanth
