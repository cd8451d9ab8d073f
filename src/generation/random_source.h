// The one source of randomness: a 24-bit linear congruential generator.
#pragma once

#include <cstdint>

#include "common/run_state.h"

namespace korvanth {

struct RandomSource {
    std::uint32_t generatorState = 327680;
};

/// Advance the generator one step and return the new state, 0 to 2^24 - 1.
std::uint32_t nextState(RandomSource& source);

/// Advance the generator one step and return state / 2^24, in [0, 1).
float draw(RandomSource& source);

/// Mix a time of day into bits 8 to 23 of the state; done once per program start.
void seedFromTimeOfDay(RandomSource& source, TimeOfDay time);

}  // namespace korvanth
