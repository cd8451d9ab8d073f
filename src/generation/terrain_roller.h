// The terrain class of a hex without a system.
#pragma once

#include <string_view>

#include "common/run_state.h"
#include "generation/random_source.h"

namespace korvanth {

/// The name a terrain line shows; class 16 differs between disc and printer.
std::string_view listingName(TerrainClass terrainClass, Destination destination);

struct RolledTerrain {
    TerrainClass terrainClass = TerrainClass::EmptySpace;
    std::string_view listingName;
};

/// One draw, two for terrain rolls 3 and 100; raises exactly one terrain count.
RolledTerrain rollTerrain(RandomSource& source, Destination destination, QuadrantTallies& tallies);

}  // namespace korvanth
