// A quadrant as read back from its listing: every hex of every sector, the sector
// summaries and the report's totals, each number as the listing shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_state.h"
#include "layout/listing_layout.h"

namespace korvanth {

inline constexpr int hexesPerSide = 32;
static_assert(hexesPerSide * hexesPerSide == hexesPerSector, "a sector's map is square");

/// The quadrant's sectors lie three by three, in reading order.
inline constexpr int sectorsPerQuadrantRow = 3;

/// A number the listing prints as a number item: its text and the float it stands for.
struct ListedNumber {
    std::string text;
    float value = 0;
};

// A player's map holds nothing of a hex that player has not explored: it is Unexplored,
// with no class, planets or moons.
enum class HexKind { Terrain, System, Unexplored };

/// One planet of a system hex: its value rounded to a whole number, with every digit the
/// line gives (up to 39: values are floats), and its moons.
struct ListedPlanet {
    ListedNumber planetValue;
    std::int64_t moonCount = 0;
};

struct MapHex {
    HexKind kind = HexKind::Terrain;
    TerrainClass terrainClass = TerrainClass::EmptySpace;  // terrain hexes only
    int planetCount = 0;                                   // 1 to 3 for system hexes
    std::array<ListedPlanet, 3> planets{};                 // absent planets read 0 and 0
};

struct MapSector {
    // Every member has an initializer of its own. Without a constructor written out, a
    // sector made as MapSector() or by emplace_back() is value-initialized: its thousand
    // hexes are zero-filled first and then constructed all the same.
    MapSector() {}
    int sectorNumber = 0;
    std::array<MapHex, hexesPerSector> hexes;  // hex n at index n - 1
    ListedNumber singleSystems;                // the summary's counts, as printed
    ListedNumber binarySystems;
    ListedNumber tripleSystems;
};

struct ReportTotals {
    ListedNumber singleSystems;
    ListedNumber binarySystems;
    ListedNumber tripleSystems;
    ListedNumber satellites;
    ListedNumber quadrantValue;
    std::array<ListedNumber, terrainClassCount> terrainCounts;
};

struct QuadrantMap {
    Destination destination = Destination::DiscFile;
    ListedNumber quadrantNumber;
    std::vector<MapSector> sectors;
    ReportTotals totals;
    // A player's map (playerMap, campaign/player_view.h): the hexes that player has not
    // explored are Unexplored, and it has no summaries or totals, which every writer then
    // leaves out rather than show empty.
    bool playerView = false;
};

/// How hex numbers run over the 32 by 32 map.
enum class HexNumbering { Rows, Columns };

/// Column and row of a hex on the map, both counted from 1 at the top left.
struct HexPosition {
    int column = 1;
    int row = 1;
};

/// Where hex `hexNumber` (1 to 1024) stands under the given numbering.
inline HexPosition hexPosition(int hexNumber, HexNumbering numbering) {
    const int along = (hexNumber - 1) % hexesPerSide + 1;
    const int across = (hexNumber - 1) / hexesPerSide + 1;
    if (numbering == HexNumbering::Rows) return {along, across};
    return {across, along};
}

/// The number of hex `position` under the given numbering: the inverse of hexPosition.
inline int hexNumberAt(HexPosition position, HexNumbering numbering) {
    if (numbering == HexNumbering::Rows) return (position.row - 1) * hexesPerSide + position.column;
    return (position.column - 1) * hexesPerSide + position.row;
}

/// A choice of how the maps are made, and the word korvanth-map's options, the files it
/// writes and a player's link name it by.
template <typename Choice>
struct ChoiceName {
    Choice choice;
    std::string_view name;
};

inline constexpr std::array<ChoiceName<HexNumbering>, 2> numberingNames{{
    {HexNumbering::Rows, "rows"},
    {HexNumbering::Columns, "columns"},
}};

inline constexpr std::array<ChoiceName<Destination>, 2> destinationNames{{
    {Destination::DiscFile, "disc"},
    {Destination::Printer, "printer"},
}};

/// The word `names` give `choice`.
template <typename Choice, std::size_t count>
constexpr std::string_view nameOf(const std::array<ChoiceName<Choice>, count>& names, Choice choice) {
    for (const ChoiceName<Choice>& row : names) {
        if (row.choice == choice) return row.name;
    }
    return {};
}

/// The choice `names` give the word `name`, or none.
template <typename Choice, std::size_t count>
constexpr std::optional<Choice> choiceNamed(const std::array<ChoiceName<Choice>, count>& names,
                                            std::string_view name) {
    for (const ChoiceName<Choice>& row : names) {
        if (row.name == name) return row.choice;
    }
    return std::nullopt;
}

/// The words of `names` as a message lists them, each between `quote`s: "a, b or c".
template <typename Choice, std::size_t count>
std::string choiceWords(const std::array<ChoiceName<Choice>, count>& names, std::string_view quote = "") {
    std::string words;
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0) words += index + 1 == count ? " or " : ", ";
        words += quote;
        words += names[index].name;
        words += quote;
    }
    return words;
}

/// What each hex of a picture is labelled with: the listing's hex number, the four-digit
/// column-row coordinate of tabletop maps ("0502": column 5, row 2), or both.
enum class HexLabels { Numbers, Coordinates, Both };

inline constexpr std::array<ChoiceName<HexLabels>, 3> labelsNames{{
    {HexLabels::Numbers, "numbers"},
    {HexLabels::Coordinates, "ccrr"},
    {HexLabels::Both, "both"},
}};

/// How the pictures are drawn: in colour, or in black and white for a printer without
/// colour, in which terrain classes differ by symbol and pattern.
enum class PictureInk { Colour, Mono };

inline constexpr int subsectorsPerSide = 4;
inline constexpr int hexesPerSubsectorSide = hexesPerSide / subsectorsPerSide;

/// The letter of subsector `index`: 0 to 15 in reading order, lettered A to P.
inline char subsectorLetter(int index) { return static_cast<char>('A' + index); }

/// The subsector (0 to 15, in reading order) that `position` lies in.
inline int subsectorIndex(HexPosition position) {
    return (position.row - 1) / hexesPerSubsectorSide * subsectorsPerSide +
           (position.column - 1) / hexesPerSubsectorSide;
}

/// Puts the coordinate of a hex, column first, two digits each ("0502"), at `at`, and
/// gives the end of it.
inline char* putCoordinate(char* at, HexPosition position) {
    for (const int number : {position.column, position.row}) {
        *at++ = static_cast<char>('0' + number / 10);
        *at++ = static_cast<char>('0' + number % 10);
    }
    return at;
}

/// Appends the coordinate of a hex, as putCoordinate puts it.
inline void appendCoordinate(std::string& out, HexPosition position) {
    char text[4];
    out.append(text, static_cast<std::size_t>(putCoordinate(text, position) - text));
}

}  // namespace korvanth
