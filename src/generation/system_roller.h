// Whether a hex holds a planetary system, and the system itself.
#pragma once

#include <cstdint>

#include "common/run_state.h"
#include "generation/random_source.h"

namespace korvanth {

/// One draw: yes when floor(r * 100) is 89 or more.
bool rollHexForSystem(RandomSource& source);

/// The rolls of one draw that only compare or floor a product of r = state / 2^24, decided
/// on the generator state it leaves. Each gives what its single-precision formula gives,
/// for every one of the 2^24 states.
bool holdsSystem(std::uint32_t state);        // floor(r * 100) >= 89
bool givesSecondPlanet(std::uint32_t state);  // floor(r * 5 + 0.25) == 5
bool givesThirdPlanet(std::uint32_t state);   // floor(r * 4.4 + 0.4) >= 4, in float constants
float moonsOf(std::uint32_t state);           // floor(r * 4 + 0.25) + 1, at most 4

struct RolledSystem {
    SystemRecord record;
    SystemKind kind = SystemKind::Single;
};

/// Rolls planets, values and moons (three to eight draws)
/// from run.settings' lowest and highest value, and raises the run's tallies.
RolledSystem rollSystem(RandomSource& source, RunState& run);

}  // namespace korvanth
