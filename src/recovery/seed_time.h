// The seeded states of a program start, and the times of day that give them.
#pragma once

#include <cstdint>
#include <optional>

#include "common/run_state.h"

namespace korvanth {

/// How many states a program start can seed the generator with: the time of day mixes
/// 16 bits into it.
inline constexpr std::uint32_t seededStateCount = 1u << 16;

/// The generator state of a program start whose time of day mixed `mixed` (0 to 65535) in.
std::uint32_t seededState(std::uint32_t mixed);

/// The earliest time of day that seeds a program start with `state`; nothing when no
/// time does.
std::optional<TimeOfDay> earliestTimeSeeding(std::uint32_t state);

/// The time of day `hundredths` hundredths of a second after midnight.
TimeOfDay timeOfDayAt(int hundredths);

}  // namespace korvanth
