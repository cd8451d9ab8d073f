// Whether a hex holds a planetary system, and the system itself.
#pragma once

#include "common/run_state.h"
#include "generation/random_source.h"

namespace korvanth {

/// One draw: yes when floor(r * 100) is 89 or more.
bool rollHexForSystem(RandomSource& source);

struct RolledSystem {
    SystemRecord record;
    SystemKind kind = SystemKind::Single;
};

/// Raises run.systemNumber, rolls planets, values and moons (three to eight draws)
/// from run.settings' lowest and highest value, and raises the run's tallies.
RolledSystem rollSystem(RandomSource& source, RunState& run);

}  // namespace korvanth
