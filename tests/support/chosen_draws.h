// Chosen draws for tests. The generator is a bijection of its 2^24 states and runs backwards as
// well (16598013 * 602453 = 1 modulo 2^24), so setNextDraw(source, wanted) makes the next draw
// return exactly wanted / 2^24, and setNextDraw(source, wanted, skipped) the draw after `skipped`
// others (these fall where the sequence puts them). Only one draw of a sequence can be chosen so;
// to lay out a hex, set, call the roll, set again. When a test needs several draws of one call
// (a Triple, a roll 3 with a high second draw), findDraws<N>(wanted) walks the whole cycle from
// state 0 and returns the first state whose N states in a row satisfy wanted(states), states[0]
// being the one to give setNextDraw; it throws when none does. stateAhead(state, k) is the state
// k steps on (back for negative k); firstStateAtLeast(r) the lowest state whose draw is r or more.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "generation/random_source.h"

namespace korvanth::testing {

inline constexpr std::uint32_t stateCount = 1u << 24;
inline constexpr std::uint64_t stateMultiplier = 16598013;
inline constexpr std::uint64_t stateIncrement = 12820163;
inline constexpr std::uint64_t inverseMultiplier = 602453;
static_assert(stateMultiplier * inverseMultiplier % stateCount == 1);

constexpr std::uint32_t stateAhead(std::uint32_t state, long steps = 1) {
    std::uint64_t s = state;
    for (; steps > 0; --steps) s = (s * stateMultiplier + stateIncrement) % stateCount;
    for (; steps < 0; ++steps)
        s = (s + stateCount - stateIncrement) % stateCount * inverseMultiplier % stateCount;
    return static_cast<std::uint32_t>(s);
}

inline void setNextDraw(RandomSource& source, std::uint32_t wantedState, long skipped = 0) {
    source.generatorState = stateAhead(wantedState, -(skipped + 1));
}

inline std::uint32_t firstStateAtLeast(double r) {
    return static_cast<std::uint32_t>(std::ceil(r * stateCount));
}

template <std::size_t N, class Wanted>
std::uint32_t findDraws(Wanted wanted) {
    std::array<std::uint32_t, N> states{};
    for (std::size_t i = 1; i < N; ++i) states[i] = stateAhead(states[i - 1]);
    for (std::uint32_t tried = 0; tried < stateCount; ++tried) {
        if (wanted(static_cast<const std::array<std::uint32_t, N>&>(states))) return states[0];
        for (std::size_t i = 1; i < N; ++i) states[i - 1] = states[i];
        states[N - 1] = stateAhead(states[N - 1]);
    }
    throw std::runtime_error("findDraws: no state of the generator's cycle fits");
}

}  // namespace korvanth::testing
