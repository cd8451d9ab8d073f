// Listings made by korvanth at known seeds, their seed and answers found again from the
// listing alone, and the command found run to give the very same bytes.
#include "recovery/seed_recovery.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "control/command_line.h"
#include "generation/random_source.h"
#include "map/listing_parser.h"
#include "support/program_launch.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

using testing::TempFolder;

// A listing korvanth writes with these arguments, into `file`; the printer's goes there
// through KORVANTH_PRINTER.
std::string listingOf(const TempFolder& folder, std::vector<std::string> arguments, bool printer = false) {
    const std::string file = folder.file(printer ? "printed.prn" : "listing.dat");
    testing::Launch launch = testing::korvanthLaunch(folder);
    launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
    if (printer) {
        launch.environment.push_back("KORVANTH_PRINTER=" + file);
    } else {
        launch.command.insert(launch.command.end(), {"--output", file, "--quiet"});
    }
    const testing::RunResult result = testing::run(launch);
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    return testing::readWholeFile(file);
}

std::uint32_t stateSeededBy(TimeOfDay time) {
    RandomSource source;
    seedFromTimeOfDay(source, time);
    return source.generatorState;
}

// The words of the command found, run as they stand.
std::string listingOfCommand(const TempFolder& folder, const std::string& command, bool printer) {
    std::istringstream words(command);
    std::vector<std::string> arguments;
    std::string word;
    words >> word;
    EXPECT_EQ(word, "korvanth");
    while (words >> word) arguments.push_back(word);
    return listingOf(folder, arguments, printer);
}

struct KnownRun {
    std::string name;
    std::vector<std::string> arguments;  // after --seed
    std::string seed;
    bool printer = false;
};

class SeedOfListing : public ::testing::TestWithParam<KnownRun> {};

TEST_P(SeedOfListing, IsFoundAndItsCommandWritesTheListingAgain) {
    const KnownRun& known = GetParam();
    TempFolder made;
    std::vector<std::string> arguments{"--seed", known.seed};
    arguments.insert(arguments.end(), known.arguments.begin(), known.arguments.end());
    const std::string listing = listingOf(made, arguments, known.printer);
    const ListingParse parsed = parseListing(listing);
    ASSERT_TRUE(parsed.ok) << parsed.error.message;

    const SeedSearch search = recoverRun(listing, parsed.map);
    ASSERT_EQ(search.outcome, SeedSearch::Outcome::Found);
    const RecoveredRun* found = &search.run;
    EXPECT_EQ(seedSearchSummary(search), "made at seed " + timeOfDayText(found->seedTime));
    EXPECT_EQ(stateSeededBy(found->seedTime), stateSeededBy(*parseTimeOfDay(known.seed)))
        << timeOfDayText(found->seedTime);
    EXPECT_EQ(found->printer, known.printer);
    EXPECT_EQ(regenerateListing(*found), listing);
    TempFolder again;
    EXPECT_EQ(listingOfCommand(again, repeatCommand(*found), known.printer), listing)
        << repeatCommand(*found);
}

INSTANTIATE_TEST_SUITE_P(
    KnownSeeds, SeedOfListing,
    ::testing::Values(
        KnownRun{"MidnightOneSectorDefaults", {"--sectors", "1"}, "00:00:00.00"},
        KnownRun{"LastHundredthNineSectors",
                 {"--sectors", "9", "--lowest", "10", "--highest", "1000"},
                 "23:59:59.99"},
        KnownRun{"NoonFractionalValues",
                 {"--sectors", "2", "--lowest", "23.5", "--highest", "73.25"},
                 "12:00:00.00"},
        KnownRun{"Printer",
                 {"--printer", "--sectors", "1", "--lowest", "5", "--highest", "50"},
                 "08:15:30.42",
                 true},
        KnownRun{"PageFeeder",
                 {"--sectors", "3", "--lowest", "100", "--highest", "5000", "--style", "P"},
                 "17:45:00.07"},
        KnownRun{
            "HugeHighest", {"--sectors", "1", "--lowest", "1", "--highest", "1000000000"}, "06:30:00.50"},
        KnownRun{
            "HighestBelowLowest", {"--sectors", "1", "--lowest", "80", "--highest", "40"}, "03:00:00.00"},
        KnownRun{"OtherQuadrant",
                 {"--quadrant", "-7.5", "--sectors", "4", "--lowest", "2", "--highest", "9"},
                 "14:07:33.21"},
        KnownRun{
            "ManyDecimals", {"--sectors", "1", "--lowest", "1.234", "--highest", "3.7e2"}, "21:12:12.12"}),
    [](const ::testing::TestParamInfo<KnownRun>& info) { return info.param.name; });

// The answers found may differ from those typed where several give the same listing; a
// fractional one is then still found, and still repeats it.
TEST(SeedOfListing, FractionalAnswersAreFoundWhereNoWholeOnesFit) {
    TempFolder made;
    const std::string listing =
        listingOf(made, {"--seed", "09:09:09.09", "--sectors", "3", "--lowest", "20.4", "--highest", "60.6"});
    const ListingParse parsed = parseListing(listing);
    ASSERT_TRUE(parsed.ok);
    const SeedSearch search = recoverRun(listing, parsed.map);
    ASSERT_EQ(search.outcome, SeedSearch::Outcome::Found);
    const RecoveredRun* found = &search.run;
    EXPECT_NE(found->lowest.find('.'), std::string::npos) << found->lowest;
    EXPECT_EQ(regenerateListing(*found), listing);
}

TEST(SeedOfListing, TheSecondQuadrantOfASessionHasNone) {
    TempFolder folder;
    testing::Launch launch =
        testing::korvanthLaunch(folder, "\nd\nfirst.dat\n1\n\n\n\nY\n\nd\nsecond.dat\n1\n\n\n\nN\n");
    launch.command.insert(launch.command.end(), {"--seed", "10:20:30.40"});
    ASSERT_EQ(testing::run(launch).exitStatus, 0);
    for (const auto& [file, seeded] : {std::pair{"first.dat", true}, std::pair{"second.dat", false}}) {
        const std::string listing = testing::readWholeFile(folder.file(file));
        const ListingParse parsed = parseListing(listing);
        ASSERT_TRUE(parsed.ok) << file;
        const SeedSearch search = recoverRun(listing, parsed.map);
        EXPECT_EQ(search.outcome, seeded ? SeedSearch::Outcome::Found : SeedSearch::Outcome::NoSeed) << file;
        if (!seeded) {
            EXPECT_EQ(
                seedSearchSummary(search),
                "no seed repeats it: it is not the first quadrant after a program start, or it was changed");
        }
    }
}

TEST(SeedOfListing, AnEditedValueLeavesNone) {
    TempFolder made;
    std::string listing = listingOf(made, {"--seed", "12:00:00.00", "--sectors", "1"});
    // The first system's first planet value, one higher: the listing still reads.
    const std::size_t line = listing.find("\n                 7       62");
    ASSERT_NE(line, std::string::npos);
    listing.replace(line + 26, 2, "63");
    const ListingParse parsed = parseListing(listing);
    ASSERT_TRUE(parsed.ok) << parsed.error.message;
    const SeedSearch search = recoverRun(listing, parsed.map);
    EXPECT_EQ(search.outcome, SeedSearch::Outcome::NoValues);
    EXPECT_EQ(
        seedSearchSummary(search),
        "no seed repeats it: its hexes are those of a program start, but no lowest and highest values found "
        "give its planet values (one was changed, or they are too close to tell)");
}

TEST(SeedOfListing, LineFeedsAloneAreTheSameListing) {
    TempFolder made;
    std::string listing = listingOf(made, {"--seed", "12:00:00.00", "--sectors", "1"});
    std::erase(listing, '\r');
    const ListingParse parsed = parseListing(listing);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(recoverRun(listing, parsed.map).outcome, SeedSearch::Outcome::Found);
}

TEST(RepeatCommand, NamesEveryAnswerAndThePageAddressTheSame) {
    RecoveredRun run;
    run.seedTime = {7, 5, 3, 1};
    run.quadrant = "2";
    run.sectors = "9";
    run.lowest = "1.5";
    run.highest = "1e+09";
    run.style = "P";
    EXPECT_EQ(repeatCommand(run),
              "korvanth --seed 07:05:03.01 --quadrant 2 --sectors 9 --lowest 1.5 --highest 1e+09 --style P");
    EXPECT_EQ(pageAddress(run), "#seed=07:05:03.01&quadrant=2&sectors=9&lowest=1.5&highest=1e%2B09&style=P");
    run.style = "S";
    EXPECT_EQ(repeatCommand(run),
              "korvanth --seed 07:05:03.01 --quadrant 2 --sectors 9 --lowest 1.5 --highest 1e+09");
    run.printer = true;
    run.style.clear();
    EXPECT_EQ(repeatCommand(run),
              "korvanth --seed 07:05:03.01 --quadrant 2 --printer --sectors 9 --lowest 1.5 --highest 1e+09");
    EXPECT_EQ(pageAddress(run), "#seed=07:05:03.01&quadrant=2&printer&sectors=9&lowest=1.5&highest=1e%2B09");
}

}  // namespace
}  // namespace korvanth
