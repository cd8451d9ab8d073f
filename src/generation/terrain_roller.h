// The terrain class of a hex without a system.
#pragma once

#include <cstdint>

#include "common/run_state.h"
#include "generation/random_source.h"

namespace korvanth {

/// The class that terrain roll `terrainRoll` (1 to 100) gives on the destination's table. Rows 3
/// and 100 pick between their two classes by subRoll, `secondDraw` * 100 rounded to float; every
/// other row ignores `secondDraw`. rollTerrain decides every hex through it; tests use it to put a
/// chosen second draw after a chosen roll, which one generator sequence cannot always do.
TerrainClass terrainClassFor(Destination destination, float terrainRoll, float secondDraw);

/// The terrain roll of one draw, floor(r * 100) with 0 read as 100, decided on the generator
/// state it leaves (r = state / 2^24); the same as the formula for every one of the 2^24 states.
float terrainRollOf(std::uint32_t state);

/// One draw, two for terrain rolls 3 and 100; raises exactly one terrain count.
TerrainClass rollTerrain(RandomSource& source, Destination destination, QuadrantTallies& tallies);

}  // namespace korvanth
