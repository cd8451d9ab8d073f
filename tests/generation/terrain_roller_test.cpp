#include "generation/terrain_roller.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "support/chosen_draws.h"

namespace korvanth {
namespace {

using enum TerrainClass;
using testing::findDraws;
using testing::setNextDraw;
using testing::stateAhead;

constexpr Destination destinations[] = {Destination::DiscFile, Destination::Printer};

constexpr std::uint32_t firstStateOfRoll(std::uint64_t roll) {  // floor(r * 100) == roll
    return static_cast<std::uint32_t>((roll * testing::stateCount + 99) / 100);
}
constexpr std::uint32_t lastStateOfRoll(std::uint64_t roll) { return firstStateOfRoll(roll + 1) - 1; }

// The lowest second-draw states whose subRoll, rounded to float, reaches 85 and 54.
constexpr std::uint32_t subRoll85 = 14260633;  // 84.9999964 rounds to 85.0
constexpr std::uint32_t subRoll54 = 9059697;   // 9059696 gives 53.9999962, exact in float

// The terrain table without its second-draw rows 3 and 100: every roll not named
// here is EmptySpace, and the printer differs from the disc only at roll 91.
TerrainClass expectedClass(int roll, Destination destination) {
    static const std::map<int, TerrainClass> named = {
        {1, NebulaeAndGravityWave}, {2, HeatAndRadiationZone},
        {36, VariablePulsar},       {37, Nebulae},
        {38, RadiationZone},        {39, HeatZone},
        {40, GravityWaves},         {59, BlackHole},
        {64, DustClouds},           {65, DustCloudAndAsteroids},
        {91, IonStormsAndHeatZone}, {96, AsteroidFields},
        {97, AsteroidFields},       {98, IonStormField},
        {99, IonStormField},
    };
    if (roll == 91 && destination == Destination::Printer) return EmptySpace;
    const auto found = named.find(roll);
    return found == named.end() ? EmptySpace : found->second;
}

// Rolls the hex whose first draw is `start` and checks the class, the draws used
// and that exactly one count rose by 1.
void expectHex(std::uint32_t start, Destination destination, TerrainClass expected, long draws) {
    RandomSource source;
    QuadrantTallies tallies;
    tallies.terrainCount.fill(7);
    setNextDraw(source, start);
    EXPECT_EQ(rollTerrain(source, destination, tallies), expected);
    EXPECT_EQ(source.generatorState, stateAhead(start, draws - 1));
    for (std::size_t i = 0; i < terrainClassCount; ++i) {
        EXPECT_EQ(tallies.terrainCount[i], i == static_cast<std::size_t>(expected) ? 8 : 7) << i;
    }
}

TEST(TerrainRoll, EverySingleDrawRollOnBothTables) {
    for (Destination destination : destinations) {
        for (int roll = 1; roll <= 99; ++roll) {
            if (roll == 3) continue;
            for (std::uint32_t start : {firstStateOfRoll(roll), lastStateOfRoll(roll)}) {
                SCOPED_TRACE("roll " + std::to_string(roll) + " state " + std::to_string(start) +
                             (destination == Destination::Printer ? " printer" : " disc"));
                expectHex(start, destination, expectedClass(roll, destination), 1);
            }
        }
    }
}

// Rolls 3 and 100 take a second draw: a draw below 0.01 is roll 100 (subRoll below 54
// EmptySpace, else Wormhole), roll 3 splits at 85 (EmptySpace, else class 16).
TEST(TerrainRoll, SecondDrawRows) {
    struct Case {
        std::uint32_t firstLow, firstHigh;  // the states of the roll
        std::uint32_t split;                // the lowest second-draw state of the upper class
        TerrainClass below, atOrAbove;
    };
    const Case cases[] = {
        {firstStateOfRoll(3), lastStateOfRoll(3), subRoll85, EmptySpace, NebulaeRadHeatDustAsteroid},
        {0, lastStateOfRoll(0), subRoll54, EmptySpace, Wormhole},
    };
    for (Destination destination : destinations) {
        for (const Case& c : cases) {
            for (bool upper : {false, true}) {
                const std::uint32_t start = findDraws<2>([&c, upper](const auto& s) {
                    return s[0] >= c.firstLow && s[0] <= c.firstHigh && (s[1] >= c.split) == upper;
                });
                SCOPED_TRACE("state " + std::to_string(start));
                expectHex(start, destination, upper ? c.atOrAbove : c.below, 2);
            }
        }
    }
}

// subRoll is compared in its rounded form, so one state decides at each split.
TEST(TerrainRoll, SubRollRoundedBeforeTheSplit) {
    struct Case {
        float roll;
        std::uint32_t secondDraw;
        TerrainClass expected;
    };
    const Case cases[] = {{3, subRoll85, NebulaeRadHeatDustAsteroid},
                          {3, subRoll85 - 1, EmptySpace},
                          {3, 11794383, EmptySpace},  // subRoll 70.3
                          {100, subRoll54, Wormhole},
                          {100, subRoll54 - 1, EmptySpace}};
    for (Destination destination : destinations) {
        for (const Case& c : cases) {
            const float r = static_cast<float>(c.secondDraw) / 16777216.0f;
            EXPECT_EQ(terrainClassFor(destination, c.roll, r), c.expected) << c.roll << " " << c.secondDraw;
        }
    }
}

TEST(TerrainRoll, TablesDifferOnlyAtRoll91) {
    RandomSource disc, printer;
    QuadrantTallies discTallies, printerTallies;
    const int hexes = 20000;
    for (int hex = 0; hex < hexes; ++hex) {
        const std::uint32_t next = stateAhead(disc.generatorState);
        const bool roll91 = next >= firstStateOfRoll(91) && next < firstStateOfRoll(92);
        const TerrainClass onDisc = rollTerrain(disc, Destination::DiscFile, discTallies);
        const TerrainClass onPrinter = rollTerrain(printer, Destination::Printer, printerTallies);
        ASSERT_EQ(disc.generatorState, printer.generatorState);
        if (roll91) {
            EXPECT_EQ(onDisc, IonStormsAndHeatZone);
            EXPECT_EQ(onPrinter, EmptySpace);
        } else {
            EXPECT_EQ(onDisc, onPrinter);
        }
    }
    float total = 0;
    for (float count : discTallies.terrainCount) total += count;
    EXPECT_EQ(total, hexes);
    EXPECT_EQ(printerTallies.terrainCount[static_cast<std::size_t>(IonStormsAndHeatZone)], 0);
    EXPECT_GT(discTallies.terrainCount[static_cast<std::size_t>(IonStormsAndHeatZone)], 0);
}

}  // namespace
}  // namespace korvanth
