// The times of day found for a seeded state, against every time of the day.
#include "recovery/seed_time.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/command_line.h"
#include "generation/random_source.h"

namespace korvanth {
namespace {

constexpr int hundredthsPerDay = 8640000;

std::uint32_t stateAt(int hundredths) {
    RandomSource source;
    seedFromTimeOfDay(source, timeOfDayAt(hundredths));
    return source.generatorState;
}

int hundredthsOf(TimeOfDay time) {
    return ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
}

TEST(SeedTime, TimeOfDayAtCountsFromMidnight) {
    EXPECT_EQ(timeOfDayText(timeOfDayAt(0)), "00:00:00.00");
    EXPECT_EQ(timeOfDayText(timeOfDayAt(hundredthsPerDay - 1)), "23:59:59.99");
    EXPECT_EQ(timeOfDayText(timeOfDayAt(4320000)), "12:00:00.00");
    EXPECT_EQ(timeOfDayText(timeOfDayAt(361)), "00:00:03.61");
}

// Every time of the day seeds a state of the 65,536; the earliest of each is the one found,
// and a state no time seeds has none.
TEST(SeedTime, EarliestTimeIsTheFirstOfTheDayThatSeedsIt) {
    std::vector<int> earliest(seededStateCount, -1);
    for (int hundredths = 0; hundredths < hundredthsPerDay; ++hundredths) {
        const std::uint32_t state = stateAt(hundredths);
        ASSERT_EQ(seededState(state >> 8), state);
        int& first = earliest[(state >> 8) & 0xFFFF];
        if (first < 0) first = hundredths;
    }
    // Every state whose earliest time is at a power of two's edge, where the layout of t
    // changes, and a spread of all the others.
    std::vector<std::uint32_t> mixes;
    for (std::uint32_t mixed = 0; mixed < seededStateCount; mixed += 97) mixes.push_back(mixed);
    for (const int hundredths : {0, 1, 2, 3, 64, 128, 6399, 6400, 6401, 819200, 4320000, 6553600, 8639999}) {
        mixes.push_back((stateAt(hundredths) >> 8) & 0xFFFF);
    }
    int unseeded = 0;
    for (std::uint32_t mixed = 0; mixed < seededStateCount; ++mixed) {
        if (earliest[mixed] < 0 && unseeded++ < 50) mixes.push_back(mixed);
    }
    for (const std::uint32_t mixed : mixes) {
        const std::optional<TimeOfDay> found = earliestTimeSeeding(seededState(mixed));
        if (earliest[mixed] < 0) {
            EXPECT_FALSE(found.has_value()) << mixed;
        } else {
            ASSERT_TRUE(found.has_value()) << mixed;
            EXPECT_EQ(hundredthsOf(*found), earliest[mixed]) << mixed;
        }
    }
}

TEST(SeedTime, AStateNoProgramStartHasIsRefused) {
    EXPECT_FALSE(earliestTimeSeeding(seededState(0) + 1).has_value());
    EXPECT_FALSE(earliestTimeSeeding(1u << 24).has_value());
}

}  // namespace
}  // namespace korvanth
