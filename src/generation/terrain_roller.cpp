#include "generation/terrain_roller.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korvanth {

namespace {

using enum TerrainClass;

// What one row gives: a class, or, when `split` is above 0, a second draw whose subRoll picks
// `terrainClass` below the split and `atOrAbove` from it on.
struct TerrainOutcome {
    TerrainClass terrainClass = EmptySpace;
    float split = 0;
    TerrainClass atOrAbove = EmptySpace;
};

constexpr TerrainOutcome only(TerrainClass terrainClass) { return {terrainClass}; }
constexpr TerrainOutcome subRollSplit(TerrainClass below, float split, TerrainClass atOrAbove) {
    return {below, split, atOrAbove};
}

struct RollRow {
    int firstRoll;
    int lastRoll;
    TerrainOutcome disc;
    TerrainOutcome printer;
};

// The roll table, both destinations side by side. The printer's open rolls 95 and 96 give
// one class and one count each, as on the disc table.
constexpr std::array rollTable = {
    RollRow{1, 1, only(NebulaeAndGravityWave), only(NebulaeAndGravityWave)},
    RollRow{2, 2, only(HeatAndRadiationZone), only(HeatAndRadiationZone)},
    RollRow{3, 3, subRollSplit(EmptySpace, 85, NebulaeRadHeatDustAsteroid),
            subRollSplit(EmptySpace, 85, NebulaeRadHeatDustAsteroid)},
    RollRow{4, 35, only(EmptySpace), only(EmptySpace)},
    RollRow{36, 36, only(VariablePulsar), only(VariablePulsar)},
    RollRow{37, 37, only(Nebulae), only(Nebulae)},
    RollRow{38, 38, only(RadiationZone), only(RadiationZone)},
    RollRow{39, 39, only(HeatZone), only(HeatZone)},
    RollRow{40, 40, only(GravityWaves), only(GravityWaves)},
    RollRow{41, 58, only(EmptySpace), only(EmptySpace)},
    RollRow{59, 59, only(BlackHole), only(BlackHole)},
    RollRow{60, 63, only(EmptySpace), only(EmptySpace)},
    RollRow{64, 64, only(DustClouds), only(DustClouds)},
    RollRow{65, 65, only(DustCloudAndAsteroids), only(DustCloudAndAsteroids)},
    RollRow{66, 90, only(EmptySpace), only(EmptySpace)},
    RollRow{91, 91, only(IonStormsAndHeatZone), only(EmptySpace)},
    RollRow{92, 94, only(EmptySpace), only(EmptySpace)},
    RollRow{95, 95, only(EmptySpace), only(EmptySpace)},
    RollRow{96, 96, only(AsteroidFields), only(AsteroidFields)},
    RollRow{97, 97, only(AsteroidFields), only(AsteroidFields)},
    RollRow{98, 99, only(IonStormField), only(IonStormField)},
    RollRow{100, 100, subRollSplit(EmptySpace, 54, Wormhole), subRollSplit(EmptySpace, 54, Wormhole)},
};

constexpr bool coversEveryRollOnce() {
    int next = 1;
    for (const RollRow& row : rollTable) {
        if (row.firstRoll != next || row.lastRoll < row.firstRoll) return false;
        next = row.lastRoll + 1;
    }
    return next == 101;
}
static_assert(coversEveryRollOnce(), "the roll table must give every roll 1 to 100 one row");

constexpr float lowestRoll = 1;
constexpr float highestRoll = 100;

// The row of every roll, looked up directly: a search of the ranges costs a mispredicted
// branch or two on every terrain hex.
constexpr std::array<std::uint8_t, 101> rowOfRoll = [] {
    std::array<std::uint8_t, 101> rows{};
    for (std::size_t row = 0; row < rollTable.size(); ++row) {
        for (int roll = rollTable[row].firstRoll; roll <= rollTable[row].lastRoll; ++roll) {
            rows[static_cast<std::size_t>(roll)] = static_cast<std::uint8_t>(row);
        }
    }
    return rows;
}();

const TerrainOutcome& outcomeFor(Destination destination, float terrainRoll) {
    const int roll = static_cast<int>(std::clamp(terrainRoll, lowestRoll, highestRoll));
    const RollRow& row = rollTable[rowOfRoll[static_cast<std::size_t>(roll)]];
    return destination == Destination::Printer ? row.printer : row.disc;
}

TerrainClass classOf(const TerrainOutcome& outcome, float secondDraw) {
    if (outcome.split <= 0) return outcome.terrainClass;
    const float subRoll = secondDraw * 100.0f;  // r * 100 rounded to float, not floored
    return subRoll < outcome.split ? outcome.terrainClass : outcome.atOrAbove;
}

}  // namespace

TerrainClass terrainClassFor(Destination destination, float terrainRoll, float secondDraw) {
    return classOf(outcomeFor(destination, terrainRoll), secondDraw);
}

float terrainRollOf(std::uint32_t state) {
    // floor(state * 100 / 2^24) is exact in integers: the product stays below 2^31.
    const float terrainRoll = static_cast<float>((state * 100u) >> 24);
    return terrainRoll == 0 ? highestRoll : terrainRoll;
}

TerrainClass rollTerrain(RandomSource& source, Destination destination, QuadrantTallies& tallies) {
    const TerrainOutcome& outcome = outcomeFor(destination, terrainRollOf(nextState(source)));
    const float secondDraw = outcome.split > 0 ? draw(source) : 0;
    const TerrainClass terrainClass = classOf(outcome, secondDraw);
    float& count = tallies.terrainCount[static_cast<std::size_t>(terrainClass)];
    count = count + 1;
    return terrainClass;
}

}  // namespace korvanth
