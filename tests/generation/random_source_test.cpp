/*
 * Checks the random generator's integer states, the values drawn from them and the mixing of a
 * time of day into the state. A draw steps the 24-bit state once and returns it divided by 2^24,
 * so states are compared exactly and the documented decimals with a tolerance. The helpers that
 * step the generator in either direction are checked last, against the sequence pinned by the
 * first draws.
 */
#include "generation/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "support/chosen_draws.h"

namespace korvanth {
namespace {

constexpr float twoTo24 = 16777216.0f;

TEST(RandomSource, StartsAt327680) { EXPECT_EQ(RandomSource{}.generatorState, 327680u); }

TEST(RandomSource, ThreeDrawsFromTheStartValue) {
    struct Expected {
        std::uint32_t state;
        double shown;  // the value as the program documents it, seven decimals
    };
    const Expected expected[] = {{11837123, 0.7055475}, {8949370, 0.5334240}, {9722709, 0.5795186}};
    RandomSource source;
    for (const Expected& step : expected) {
        const float r = draw(source);
        EXPECT_EQ(source.generatorState, step.state);
        EXPECT_EQ(r, static_cast<float>(step.state) / twoTo24);
        // The tolerance is half a unit of the seventh decimal, the most that rounding to seven
        // decimals can shift a value.
        EXPECT_NEAR(r, step.shown, 5e-8);
    }
}

// The two ends of the draws: the lowest state gives 0, the highest stays below 1, so that
// a hundred-sided roll made from it is 99 at most.
TEST(RandomSource, DrawsRunFromZeroToBelowOne) {
    RandomSource source;
    // Places the generator one step before the given state, so that the following draw lands on
    // it.
    testing::setNextDraw(source, 0);
    EXPECT_EQ(draw(source), 0.0f);
    testing::setNextDraw(source, 16777215);
    const float highest = draw(source);
    EXPECT_EQ(source.generatorState, 16777215u);
    EXPECT_EQ(highest, 0.99999994f) << "1 - 2^-24, exact in float";
    EXPECT_LT(highest, 1.0f);
    EXPECT_EQ(std::floor(static_cast<double>(highest) * 100), 99);
}

struct SeedCase {
    TimeOfDay time;
    std::uint32_t seededState;
    std::uint32_t firstDrawState;
    double firstDrawShown;
};

class Seeding : public ::testing::TestWithParam<SeedCase> {};

TEST_P(Seeding, MixesTheTimeIntoTheStartValue) {
    const SeedCase& seed = GetParam();
    RandomSource source;
    seedFromTimeOfDay(source, seed.time);
    EXPECT_EQ(source.generatorState, seed.seededState);
    const float r = draw(source);
    EXPECT_EQ(source.generatorState, seed.firstDrawState);
    EXPECT_NEAR(r, seed.firstDrawShown, 5e-8);
}

// Noon is 43200 seconds, a double whose top words are 40E5 and 1800. Their exclusive or is 58E5,
// and with a low byte of 0 the state is 58E500, which is 5825792.
INSTANTIATE_TEST_SUITE_P(TimesOfDay, Seeding,
                         ::testing::Values(SeedCase{{0, 0, 0, 0}, 0, 12820163, 0.7641413},
                                           SeedCase{{12, 0, 0, 0}, 5825792, 9236419, 0.5505335},
                                           // t rounds to 86399.9921875: top words 40F5 and 17FF, m = 570A.
                                           SeedCase{{23, 59, 59, 99}, 0x570A00, 6717635, 0.4004022},
                                           // 0.49 rounded to float first: a double 0.49 would give 63F700.
                                           SeedCase{{0, 0, 0, 49}, 0x63F600, 15711427, 0.9364740}),
                         [](const auto& info) {
                             const TimeOfDay& t = info.param.time;
                             return "at_" + std::to_string(t.hours) + "_" + std::to_string(t.minutes) + "_" +
                                    std::to_string(t.seconds) + "_" + std::to_string(t.hundredths);
                         });

TEST(RandomSource, SeedingKeepsTheLowByte) {
    RandomSource source;
    source.generatorState = 0xABCDEF;
    seedFromTimeOfDay(source, {12, 0, 0, 0});
    // The low byte EF stays from ABCDEF, while the upper two bytes are replaced. Seeding again
    // with midnight gives 0000EF, so nothing of the earlier 58E5 is mixed in.
    EXPECT_EQ(source.generatorState, 0x58E5EFu);
    seedFromTimeOfDay(source, {0, 0, 0, 0});
    EXPECT_EQ(source.generatorState, 0xEFu);
}

TEST(ChosenDraws, SetsTheNextDrawAndStepsBothWays) {
    RandomSource source;
    testing::setNextDraw(source, 8949370);
    // The states run 327680, 11837123, 8949370, 9722709, so the state that comes before 8949370 is
    // 11837123.
    EXPECT_EQ(source.generatorState, 11837123u);
    EXPECT_EQ(testing::stateAhead(327680, 3), 9722709u);
    EXPECT_EQ(testing::stateAhead(9722709, -3), 327680u);
    // The last argument counts the draws that come before the chosen one: from 327680 two others
    // are drawn first, and 9722709 is the third.
    testing::setNextDraw(source, 9722709, 2);
    EXPECT_EQ(source.generatorState, 327680u);
    // The result is the first state of the matching pair, the one drawn right before 9722709.
    EXPECT_EQ(testing::findDraws<2>([](const auto& s) { return s[1] == 9722709; }), 8949370u);
}

}  // namespace
}  // namespace korvanth
