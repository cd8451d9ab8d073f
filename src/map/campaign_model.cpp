#include "map/campaign_model.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvanth {

HexPosition quadrantPosition(HexPlace place, HexNumbering numbering) {
    const HexPosition inSector = hexPosition(place.hexNumber, numbering);
    const int slot = place.sector - 1;
    return {slot % sectorsPerQuadrantRow * hexesPerSide + inSector.column,
            slot / sectorsPerQuadrantRow * hexesPerSide + inSector.row};
}

int hexDistance(HexPlace from, HexPlace to, HexNumbering numbering) {
    // Every even column stands half a hex lower. As cube coordinates, a column's hexes
    // run along one axis and its rows along the two others; a sector is an even number
    // of columns wide, so the columns keep their parity from one sector to the next.
    const auto cube = [numbering](HexPlace place) {
        const HexPosition at = quadrantPosition(place, numbering);
        const int column = at.column - 1;
        const int row = at.row - 1;
        const int x = column;
        const int z = row - (column - (column & 1)) / 2;
        return std::array<int, 3>{x, z, -x - z};
    };
    const std::array<int, 3> a = cube(from);
    const std::array<int, 3> b = cube(to);
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

const HexNote* noteAt(const Campaign& campaign, HexPlace place) {
    for (const HexNote& note : campaign.hexes) {
        if (note.place == place) return &note;
    }
    return nullptr;
}

bool exploredBy(const Campaign& campaign, HexPlace place, int player) {
    const HexNote* note = noteAt(campaign, place);
    return note != nullptr && exploredBy(*note, player);
}

bool exploredBy(const HexNote& note, int player) {
    return std::find(note.explorers.begin(), note.explorers.end(), player) != note.explorers.end();
}

}  // namespace korvanth
