/*
 * Tests the roll that decides whether a hex has a system and the roll that builds one, by choosing
 * random draws in advance. A test puts a state at a known draw position with setNextDraw, or has
 * findDraws search for a start whose coming draws meet a condition. It then rolls and compares the
 * returned record, the run's tallies and, in some tests, the state at which the generator stopped.
 * The conditions index draws by position, so they hold only while rollSystem keeps its order of
 * draws. Thresholds are written as whole states out of stateCount, which lets a test stand exactly
 * on either side of a boundary.
 */
#include "generation/system_roller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "support/chosen_draws.h"

namespace korvanth {
namespace {

using testing::findDraws;
using testing::firstStateAtLeast;
using testing::setNextDraw;
using testing::stateAhead;

// The first state whose draw r has floor(r * n) == k.
constexpr std::uint32_t firstStateOf(std::uint64_t k, std::uint64_t n) {
    // Adding n - 1 before the division rounds the quotient up: for k = 89 and n = 100, 14931722.24
    // becomes 14931723. The last state of k is therefore the first state of k + 1, less 1.
    return static_cast<std::uint32_t>((k * testing::stateCount + n - 1) / n);
}
constexpr std::uint32_t floorOf(std::uint32_t state, std::uint64_t n) {
    return static_cast<std::uint32_t>(state * n / testing::stateCount);
}

// Draws of rollSystem, by position: 0 P1, 1 M1, 2 second-planet roll, 3 P2, 4 M2,
// 5 third-planet roll, 6 P3, 7 M3. The kind thresholds keep a margin around 9/11.
constexpr std::uint32_t secondPlanet = 15938356;  // the lowest state >= 0.95
bool single(std::uint32_t s2) { return s2 < secondPlanet; }
// Third-planet rolls from 0.81 up to 0.83 satisfy neither binary nor triple, so a search using
// these conditions cannot land next to the threshold near 0.818.
bool binary(std::uint32_t s2, std::uint32_t s5) { return s2 >= secondPlanet && s5 < firstStateAtLeast(0.81); }
bool triple(std::uint32_t s2, std::uint32_t s5) {
    return s2 >= secondPlanet && s5 >= firstStateAtLeast(0.83);
}

RunState runWith(float lowest, float highest) {
    RunState run;
    run.settings.lowestValue = lowest;
    run.settings.highestValue = highest;
    return run;
}

TEST(HexRoll, SystemFrom89) {
    struct Case {
        std::uint32_t state;
        bool system;
    };
    // The middle pair are neighbours, 14931722 and 14931723, so moving the threshold by a single
    // state fails the test. The outer pair are the lowest and highest states.
    const Case cases[] = {
        {0, false}, {firstStateOf(89, 100) - 1, false}, {firstStateOf(89, 100), true}, {16777215, true}};
    for (const Case& c : cases) {
        RandomSource source;
        setNextDraw(source, c.state);
        EXPECT_EQ(rollHexForSystem(source), c.system) << c.state;
        EXPECT_EQ(source.generatorState, c.state);  // one draw
    }
}

TEST(SystemRoll, SecondPlanetFromJustAbove095) {
    for (std::uint32_t state : {secondPlanet - 1, secondPlanet}) {
        RandomSource source;
        RunState run = runWith(23, 73);
        // Position 2 leaves two draws, P1 and M1, to be taken before the chosen state comes up as
        // the second-planet roll.
        setNextDraw(source, state, 2);
        const RolledSystem rolled = rollSystem(source, run);
        const bool second = state == secondPlanet;
        EXPECT_EQ(rolled.kind != SystemKind::Single, second) << state;
        EXPECT_EQ(rolled.record.planets[1].moonCount > 0, second) << state;
        if (!second) {
            EXPECT_EQ(source.generatorState, state);  // three draws, the last one the roll
            EXPECT_EQ(rolled.record.planets[1].planetValue, 0);
            EXPECT_EQ(rolled.record.planets[2].planetValue, 0);
            EXPECT_EQ(rolled.record.planets[2].moonCount, 0);
        }
    }
}

TEST(SystemRoll, FirstPlanetMoonsCappedAtFour) {
    struct Case {
        std::uint32_t state;
        float moons;
    };
    // The count rises at 3/16, 7/16 and 11/16 of the range: 3145728 is 3/16 of 2^24 and gives the
    // second moon. Another step of the same width would fall at 15/16, state 15728640, but there
    // the count stays at 4.
    const Case cases[] = {{0, 1},        {3145727, 1},  {3145728, 2},  {7340031, 2},  {7340032, 3},
                          {11534335, 3}, {11534336, 4}, {15728639, 4}, {15728640, 4}, {16777215, 4}};
    for (const Case& c : cases) {
        RandomSource source;
        RunState run = runWith(23, 73);
        setNextDraw(source, c.state, 1);
        EXPECT_EQ(rollSystem(source, run).record.planets[0].moonCount, c.moons) << c.state;
    }
}

TEST(SystemRoll, SecondAndThirdPlanetMoonsCapped) {
    struct Case {
        int planet;
        // A plain function pointer works here because the outer lambdas capture nothing. They
        // receive high as an argument, and only the inner condition captures it.
        std::uint32_t (*find)(bool high);
    };
    const Case cases[] = {
        {1,
         [](bool high) {
             // Five draws reach just as far as M2 at position 4. The third-planet roll is left
             // open, since it comes after the moons checked here.
             return findDraws<5>([high](const auto& s) {
                 return s[2] >= secondPlanet && (high ? s[4] >= 15728640 : s[4] < 3145728);
             });
         }},
        {2,
         [](bool high) {
             return findDraws<8>([high](const auto& s) {
                 return triple(s[2], s[5]) && (high ? s[7] >= 15728640 : s[7] < 3145728);
             });
         }},
    };
    for (const Case& c : cases) {
        for (bool high : {false, true}) {
            RandomSource source;
            RunState run = runWith(23, 73);
            setNextDraw(source, c.find(high));
            EXPECT_EQ(rollSystem(source, run).record.planets[c.planet].moonCount, high ? 4 : 1) << c.planet;
        }
    }
}

// Default settings L = 23, H = 73; k = floor(r * 73) of the planet's value draw.
TEST(SystemRoll, DefaultValueRanges) {
    // The first planet's value is k + 23/2, held between 23 and 73: k = 11 gives 22.5 and is
    // raised to 23, k = 12 gives 23.5, and k = 62 gives 73.5 and is cut to 73. The second planet
    // starts from 0.75 * 23 = 17.25 and stops at 0.75 * 73 = 54.75, and the third uses one half in
    // the same way, 11.5 and 36.5. Their lowest results already equal their lower limits, so only
    // the upper limit shows.
    for (std::uint32_t k = 0; k < 73; ++k) {
        const float k_ = static_cast<float>(k);
        const float expected[3] = {k <= 11   ? 23
                                   : k <= 61 ? k_ + 11.5f
                                             : 73,
                                   k <= 37 ? k_ + 17.25f : 54.75f, k <= 24 ? k_ + 11.5f : 36.5f};
        // Both ends of the range of states sharing one k must give the same value. For k = 72 the
        // upper end is the highest state, 16777215.
        for (std::uint32_t state : {firstStateOf(k, 73), firstStateOf(k + 1, 73) - 1}) {
            RandomSource source;
            RunState run = runWith(23, 73);
            setNextDraw(source, state);
            EXPECT_EQ(rollSystem(source, run).record.planets[0].planetValue, expected[0]) << k;
        }
        RandomSource source;
        RunState run = runWith(23, 73);
        setNextDraw(source, findDraws<4>([k](const auto& s) {
                        return s[2] >= secondPlanet && floorOf(s[3], 73) == k;
                    }));
        EXPECT_EQ(rollSystem(source, run).record.planets[1].planetValue, expected[1]) << k;
        setNextDraw(source, findDraws<7>(
                                [k](const auto& s) { return triple(s[2], s[5]) && floorOf(s[6], 73) == k; }));
        const RolledSystem rolled = rollSystem(source, run);
        // The record is worth comparing only if the search really led to three planets, so a wrong
        // kind ends the test here.
        ASSERT_EQ(rolled.kind, SystemKind::Triple);
        EXPECT_EQ(rolled.record.planets[2].planetValue, expected[2]) << k;
    }
}

TEST(SystemRoll, HighestBelowLowest) {
    const std::uint32_t starts[] = {
        findDraws<8>([](const auto& s) { return triple(s[2], s[5]); }),
        findDraws<8>(
            [](const auto& s) { return triple(s[2], s[5]) && s[0] >= 16000000 && s[3] >= 16000000; }),
    };
    for (std::uint32_t start : starts) {
        RandomSource source;
        RunState run = runWith(50, 30);
        setNextDraw(source, start);
        const SystemRecord record = rollSystem(source, run).record;
        EXPECT_EQ(record.planets[0].planetValue, 30);
        EXPECT_EQ(record.planets[1].planetValue, 22.5f);
        EXPECT_EQ(record.planets[2].planetValue, 15);
    }
}

struct KindCase {
    const char* name;
    std::uint32_t (*start)();  // finds the state of the hex roll's draw
    SystemKind kind;
    long draws;                    // including the hex roll
    // The counts are cumulative: a triple system also raises the single and binary counts, and a
    // binary system raises the single count too.
    float single, binary, triple;  // raise of the three sector counts
};

class SystemKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(SystemKinds, DrawsRecordAndCumulativeCounts) {
    const KindCase& c = GetParam();
    RandomSource source;
    RunState run = runWith(23, 73);
    // Different nonzero starting counts show that the roll adds to the tallies instead of
    // overwriting them, and that no two counts are swapped.
    run.tallies.sectorSingleSystems = 10;
    run.tallies.sectorBinarySystems = 5;
    run.tallies.sectorTripleSystems = 1;
    const std::uint32_t start = c.start();
    setNextDraw(source, start);
    ASSERT_TRUE(rollHexForSystem(source));
    const RolledSystem rolled = rollSystem(source, run);
    EXPECT_EQ(rolled.kind, c.kind);
    // The state start already belongs to the first draw, so the generator must stand draws - 1
    // steps further on. A binary system takes the hex roll plus six draws, 7 in all, and so ends 6
    // steps after start.
    EXPECT_EQ(source.generatorState, stateAhead(start, c.draws - 1));
    EXPECT_EQ(run.tallies.sectorSingleSystems, 10 + c.single);
    EXPECT_EQ(run.tallies.sectorBinarySystems, 5 + c.binary);
    EXPECT_EQ(run.tallies.sectorTripleSystems, 1 + c.triple);
    const auto& p = rolled.record.planets;
    const int planets = c.kind == SystemKind::Single ? 1 : c.kind == SystemKind::Binary ? 2 : 3;
    // Slots beyond the kind's planet count must stay at zero in both fields, as the sums below add
    // all three slots whatever the kind.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].moonCount > 0, i < planets) << i;
        EXPECT_EQ(p[i].planetValue > 0, i < planets) << i;
    }
    EXPECT_EQ(run.tallies.quadrantValue, (p[0].planetValue + p[1].planetValue) + p[2].planetValue);
    EXPECT_EQ(run.tallies.totalSatellites, (p[0].moonCount + p[1].moonCount) + p[2].moonCount);
}

bool hexHasSystem(std::uint32_t s0) { return s0 >= firstStateOf(89, 100); }

INSTANTIATE_TEST_SUITE_P(SingleBinaryTriple, SystemKinds,
                         ::testing::Values(KindCase{"Single",
                                                    [] {
                                                        // The hex roll takes s[0], so the positions of
                                                        // rollSystem move up by one here: its second-planet
                                                        // roll is s[3] and its third-planet roll is s[6].
                                                        return findDraws<4>([](const auto& s) {
                                                            return hexHasSystem(s[0]) && single(s[3]);
                                                        });
                                                    },
                                                    SystemKind::Single, 4, 1, 0, 0},
                                           KindCase{"Binary",
                                                    [] {
                                                        return findDraws<7>([](const auto& s) {
                                                            return hexHasSystem(s[0]) && binary(s[3], s[6]);
                                                        });
                                                    },
                                                    SystemKind::Binary, 7, 1, 1, 0},
                                           KindCase{"Triple",
                                                    [] {
                                                        return findDraws<9>([](const auto& s) {
                                                            return hexHasSystem(s[0]) && triple(s[3], s[6]);
                                                        });
                                                    },
                                                    SystemKind::Triple, 9, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The system's sums are formed first and then added, every addition in float: at 2^24 the sum
// 2.25 adds 2, where adding 1, 0.75 and 0.5 one by one would add nothing.
TEST(SystemRoll, SumsFormedBeforeTheyAreAdded) {
    RandomSource source;
    RunState run = runWith(1, 1);
    run.tallies.quadrantValue = 16777216;
    run.tallies.totalSatellites = 16777216;
    // Keeping the three moon draws below 3/16 gives each planet one moon, so the system's moon sum
    // is exactly 3. The planet values need no such condition, because equal limits of 1 fix them
    // at 1, 0.75 and 0.5.
    setNextDraw(source, findDraws<8>([](const auto& s) {
                    return triple(s[2], s[5]) && s[1] < 3145728 && s[4] < 3145728 && s[7] < 3145728;
                }));
    const SystemRecord record = rollSystem(source, run).record;
    EXPECT_EQ(record.planets[0].planetValue, 1);
    EXPECT_EQ(record.planets[1].planetValue, 0.75f);
    EXPECT_EQ(record.planets[2].planetValue, 0.5f);
    EXPECT_EQ(run.tallies.quadrantValue, 16777218);    // 2^24 + 2.25
    EXPECT_EQ(run.tallies.totalSatellites, 16777220);  // 2^24 + 3, a tie to even

    // Left to right within the system: (1407.5 + 13628691) + 12860628 is 26490726 in float,
    // 1407.5 + (13628691 + 12860628) would be 26490728.
    run = runWith(1, 3e7f);
    // The fresh run starts its tallies anew, so quadrantValue shows this system's sum alone. State
    // 787 gives floor(787 / 2^24 * 3e7) = 1407, plus 0.5. Adding 13628691 gives 13630098.5, which
    // rounds to the even 13630098, and the last addition is then exact.
    setNextDraw(source, 787);
    const SystemRecord large = rollSystem(source, run).record;
    EXPECT_EQ(large.planets[0].planetValue, 1407.5f);
    EXPECT_EQ(large.planets[1].planetValue, 13628691.0f);
    EXPECT_EQ(large.planets[2].planetValue, 12860628.0f);
    EXPECT_EQ(run.tallies.quadrantValue, 26490726.0f);
}

// floor(r * H) + L/2 is rounded to float once. Each case's shortcut gives a different value.
TEST(SystemRoll, PlanetValueRoundedOnce) {
    struct Case {
        float highest;
        std::uint32_t state;
        double exactFloor;
        float expected;
        float shortcut;  // floor rounded to float first, or the sum rounded to double first
    };
    const Case cases[] = {
        // H = 3e7: floor 16777217 rounds to 16777216 in float, but 16777217.75 rounds to 16777218.
        {3e7f, 9382500, 16777217.0, 16777218.0f, static_cast<float>(16777217.0) + 0.75f},
        // H = 8388611 * 2^40: floor 0.75 H lies halfway between two floats and the .75 lost in a
        // double sum decides the rounding.
        {std::ldexp(8388611.0f, 40), 12582912, 3.0 * 8388611 * std::ldexp(1.0, 38),
         std::ldexp(25165834.0f, 38), static_cast<float>(3.0 * 8388611 * std::ldexp(1.0, 38) + 0.75)},
    };
    for (const Case& c : cases) {
        // This guards the table itself. Dividing by 2^24 is exact and the product of two 24-bit
        // numbers fits a double, so the floor computed here carries no rounding error.
        ASSERT_EQ(std::floor(static_cast<double>(c.state) / testing::stateCount * c.highest), c.exactFloor);
        // A case whose shortcut happened to give the expected value would prove nothing about the
        // rounding.
        ASSERT_NE(c.shortcut, c.expected);
        RandomSource source;
        // A lowest value of 1.5 makes the added half 0.75. In the second case the floor is
        // 25165833 * 2^38, and a plain tie would go down to 25165832 * 2^38; the 0.75 puts the
        // exact sum above the tie, so it must round up.
        RunState run = runWith(1.5f, c.highest);
        setNextDraw(source, c.state);
        EXPECT_EQ(rollSystem(source, run).record.planets[0].planetValue, c.expected) << c.highest;
    }
}

}  // namespace
}  // namespace korvanth
