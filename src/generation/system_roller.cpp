#include "generation/system_roller.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/float_bits.h"

namespace korvanth {

namespace {

constexpr float systemHexRoll = 89;       // hexRoll 89 to 99 holds a system
constexpr float secondPlanetRoll = 5;     // s = floor(r * 5 + 0.25) of 5 gives planet 2
constexpr float thirdPlanetRoll = 4;      // t = floor(r * 4.4 + 0.4) of 4 or more gives planet 3
constexpr float thirdPlanetScale = 4.4f;  // the single-precision constants, widened exactly
constexpr float thirdPlanetOffset = 0.4f;
constexpr float mostMoons = 4;

// The lowest state whose draw r has r * scale + offset >= bound, that is floor(...) >= bound
// for a whole bound. The sum is exact in double (r has 24 significant bits, and every scale
// and offset here is a float), as the formula evaluates it, and it grows with the state.
constexpr std::uint32_t firstStateReaching(double scale, double offset, double bound) {
    std::uint32_t low = 0;
    std::uint32_t high = 1u << 24;  // no state reaches it
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (static_cast<double>(middle) / 16777216.0 * scale + offset >= bound) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

constexpr std::uint32_t firstSystemState = firstStateReaching(100, 0, systemHexRoll);
// floor(r * 5 + 0.25) stays below 6, so reaching 5 is being 5.
constexpr std::uint32_t firstSecondPlanetState = firstStateReaching(5, 0.25, secondPlanetRoll);
constexpr std::uint32_t firstThirdPlanetState =
    firstStateReaching(thirdPlanetScale, thirdPlanetOffset, thirdPlanetRoll);

// a + b rounded once to float. The double sum is made round-to-odd from its exact error
// (TwoSum), so rounding it to float gives the float nearest the exact sum even when the double
// sum is inexact (a huge highest value with a fractional lowest one).
float sumRoundedOnce(double a, double b) {
    double sum = a + b;
    const double bPart = sum - a;
    const double error = (a - (sum - bPart)) + (b - bPart);
    if (error != 0 && (bitCast<std::uint64_t>(sum) & 1) == 0) {
        // One step of the last place toward the error's side, on the bits as nextafter
        // would take it (sum is neither zero nor infinite here); done by hand, so that the
        // program does not load the maths library for this one function.
        const bool awayFromZero = (error > 0) == (sum > 0);
        sum =
            bitCast<double>(awayFromZero ? bitCast<std::uint64_t>(sum) + 1 : bitCast<std::uint64_t>(sum) - 1);
    }
    return static_cast<float>(sum);
}

// floor(r * H) plus a float part of L, the sum rounded once to float.
float planetValueRoll(float r, float highest, float part) {
    return sumRoundedOnce(std::floor(static_cast<double>(r) * highest), part);
}

float moonRoll(RandomSource& source) { return moonsOf(nextState(source)); }

}  // namespace

bool holdsSystem(std::uint32_t state) { return state >= firstSystemState; }

bool givesSecondPlanet(std::uint32_t state) { return state >= firstSecondPlanetState; }

bool givesThirdPlanet(std::uint32_t state) { return state >= firstThirdPlanetState; }

float moonsOf(std::uint32_t state) {
    // floor((4 * state + 2^22) / 2^24) is exact in integers; the raw 5 is capped to 4.
    const float moons = static_cast<float>((state + (1u << 20)) >> 22) + 1;
    return moons > mostMoons ? mostMoons : moons;
}

bool rollHexForSystem(RandomSource& source) { return holdsSystem(nextState(source)); }

RolledSystem rollSystem(RandomSource& source, RunState& run) {
    const float lowest = run.settings.lowestValue;
    const float highest = run.settings.highestValue;
    const float halfLowest = lowest - lowest / 2;
    const float threeQuartersLowest = lowest - lowest / 4;
    const float halfHighest = highest - highest / 2;
    const float threeQuartersHighest = highest - highest / 4;

    RolledSystem rolled;
    Planet& first = rolled.record.planets[0];
    Planet& second = rolled.record.planets[1];
    Planet& third = rolled.record.planets[2];

    first.planetValue = planetValueRoll(draw(source), highest, halfLowest);
    if (first.planetValue < lowest) first.planetValue = lowest;
    if (first.planetValue > highest) first.planetValue = highest;
    first.moonCount = moonRoll(source);

    if (givesSecondPlanet(nextState(source))) {
        rolled.kind = SystemKind::Binary;
        second.planetValue = planetValueRoll(draw(source), highest, threeQuartersLowest);
        if (second.planetValue > threeQuartersHighest) second.planetValue = threeQuartersHighest;
        second.moonCount = moonRoll(source);

        if (givesThirdPlanet(nextState(source))) {
            rolled.kind = SystemKind::Triple;
            third.planetValue = planetValueRoll(draw(source), highest, halfLowest);
            if (third.planetValue > halfHighest) third.planetValue = halfHighest;
            third.moonCount = moonRoll(source);
        }
    }

    // The counts are cumulative: every system, every system with a second planet, every Triple.
    QuadrantTallies& tallies = run.tallies;
    tallies.sectorSingleSystems = tallies.sectorSingleSystems + 1;
    if (rolled.kind != SystemKind::Single) tallies.sectorBinarySystems = tallies.sectorBinarySystems + 1;
    if (rolled.kind == SystemKind::Triple) tallies.sectorTripleSystems = tallies.sectorTripleSystems + 1;
    const float valueSum = (first.planetValue + second.planetValue) + third.planetValue;
    const float moonSum = (first.moonCount + second.moonCount) + third.moonCount;
    tallies.quadrantValue = tallies.quadrantValue + valueSum;
    tallies.totalSatellites = tallies.totalSatellites + moonSum;
    return rolled;
}

}  // namespace korvanth
