// The rolls decided on the generator's integer state, against the single-precision
// formulas they replace, for every one of the 2^24 states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "generation/system_roller.h"
#include "generation/terrain_roller.h"

namespace korvanth {
namespace {

// The formulas as the draws evaluate them: r = state / 2^24 in float, the product and sum
// in double, then floored.
float flooredRoll(float r, double scale, double offset = 0) {
    return static_cast<float>(std::floor(static_cast<double>(r) * scale + offset));
}

TEST(IntegerRolls, EveryStateGivesWhatTheFormulaGives) {
    long mismatches = 0;
    for (std::uint32_t state = 0; state < (1u << 24); ++state) {
        const float r = static_cast<float>(state) / 16777216.0f;
        const bool system = flooredRoll(r, 100) >= 89;
        const bool second = flooredRoll(r, 5, 0.25) == 5;
        const bool third = flooredRoll(r, 4.4f, 0.4f) >= 4;
        const float moons = std::fmin(flooredRoll(r, 4, 0.25) + 1, 4);
        float terrainRoll = static_cast<float>(std::floor(r * 100.0));
        if (terrainRoll == 0) terrainRoll = 100;
        const bool same = holdsSystem(state) == system && givesSecondPlanet(state) == second &&
                          givesThirdPlanet(state) == third && moonsOf(state) == moons &&
                          terrainRollOf(state) == terrainRoll;
        if (!same && ++mismatches <= 5) {
            ADD_FAILURE() << "state " << state << ": system " << system << ", second " << second << ", third "
                          << third << ", moons " << moons << ", terrain roll " << terrainRoll;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace korvanth
