// The pictures' style sheet, and the sizes of their text, which the places inside a hex
// are laid out for.
#pragma once

#include <string>

namespace korvanth {

// Sizes inside a hex, fixed so that a subsector printed at table size gives hex labels of
// about 8.5 pt and planet values of about 9.5 pt.
inline constexpr double labelSize = 4.8;
inline constexpr double valueSize = 5.4;
inline constexpr double edgeSize = 18;    // the coordinates along the map's edges
inline constexpr double letterSize = 18;  // the subsector letters, in the key beside the map
inline constexpr double legendTextSize = 16;
// A campaign's hex names and route labels print as large as the hex labels, the smallest
// text a page keeps; the players' key beside the map as its other words.
inline constexpr double campaignTextSize = labelSize;
inline constexpr double playerKeySize = 11;
// The owners' outlines in black and white, told apart by these dashes, player by player.
inline constexpr int ownerDashCount = 4;

/// The style sheet of every picture: sector maps, legend and overview.
void appendPictureStyles(std::string& out);

/// What black and white changes in that style sheet, rules to follow it: black symbols,
/// patterned fills, black planets and rings.
void appendMonoStyles(std::string& out);

/// The rules of a campaign's classes, which only a picture with a campaign carries: routes,
/// their labels, owners' outlines ("owner" and "dN", N the player's index modulo
/// ownerDashCount), hex names and the players' key.
void appendCampaignStyles(std::string& out);

/// What black and white changes in them, to follow appendMonoStyles.
void appendCampaignMonoStyles(std::string& out);
/// The rule a player's map adds to the style sheet: the fill of a hex that player has not
/// explored, "unexplored". Every other map goes without it.
void appendUnexploredStyle(std::string& out);

/// The same in black and white, to follow appendMonoStyles.
void appendUnexploredMonoStyle(std::string& out);

/// The patterns of the terrain classes in black and white, "fill-1" to "fill-15", which
/// appendMonoStyles refers to.
void appendMonoPatterns(std::string& out);

}  // namespace korvanth
