// Hexes of a sector to build a campaign's cases on, found in whatever listing a test has.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "map/map_model.h"

namespace korvanth::testing {

/// The hex numbers of a sector's first two systems and of its first terrain hex that is
/// not empty space.
struct Landmarks {
    int firstSystem = 0;
    int secondSystem = 0;
    int terrain = 0;
};

inline Landmarks landmarksOf(const MapSector& sector) {
    Landmarks found;
    for (int hex = 1; hex <= hexesPerSector; ++hex) {
        const MapHex& held = sector.hexes[static_cast<std::size_t>(hex - 1)];
        if (held.kind == HexKind::System) {
            if (found.firstSystem == 0) {
                found.firstSystem = hex;
            } else if (found.secondSystem == 0) {
                found.secondSystem = hex;
            }
        } else if (found.terrain == 0 && held.terrainClass != TerrainClass::EmptySpace) {
            found.terrain = hex;
        }
    }
    EXPECT_TRUE(found.firstSystem != 0 && found.secondSystem != 0 && found.terrain != 0);
    return found;
}

}  // namespace korvanth::testing
