// A file of several listings one after another, as a printer stream captured over several
// runs or disc files joined: every listing becomes maps of its own, each checked against
// its own report, with an index of them all.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "map/listing_parser.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::folderContents;
using testing::runMap;
using testing::TempFolder;

// Produces the text of one listing from the given state. Each call uses a ListingRun of its own,
// so nothing in that object passes from one listing to the next. The destination is assigned after
// discSettings has filled the settings, so the argument decides it whatever value stood there.
std::string listingOf(float quadrant, float sectors, Destination destination, std::uint32_t state) {
    testing::ListingSettings settings = testing::discSettings(sectors);
    settings.quadrantNumber = quadrant;
    settings.destination = destination;
    testing::ListingRun run;
    return run.produce(settings, state);
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// One pair of listings to join. GoogleTest makes the name part of the test's name, so it has to be
// unique here and free of spaces and punctuation. The first destination also decides the expected
// messages, while the second only shapes the second listing's bytes.
struct Joined {
    const char* name;
    Destination first;
    Destination second;
};

class SeveralRuns : public ::testing::TestWithParam<Joined> {};

// Converts the joined file once and each listing by itself, then compares the folders byte for
// byte. This shows anything one run carries over into the other without stating what a map has to
// hold.
TEST_P(SeveralRuns, EachRunGetsTheMapsItWouldGetAlone) {
    const Joined& joined = GetParam();
    TempFolder folder;
    // The first as a program start writes it at noon; the second, from a state no start
    // has, as later quadrants of a session are.
    const std::string first = listingOf(2, 1, joined.first, 0x58E500);
    const std::string second = listingOf(5, 2, joined.second, 0x654321);
    testing::writeWholeFile(folder.file("first.txt"), first);
    testing::writeWholeFile(folder.file("second.txt"), second);
    testing::writeWholeFile(folder.file("both.txt"), first + second);

    // Each run's own bytes, as the seed search compares them with the listing written again.
    const std::string both = first + second;
    // The parts come back as string views, which own no text, so the joined text stays in a named
    // string until they have been compared.
    const ListingsParse parsed = parseListings(both);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.runBytes, (std::vector<std::string_view>{first, second}));

    const testing::RunResult result = runMap({"--csv", "-o", "out", "both.txt"}, folder.path);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // Only run 1 is given a seed, so the expected command and web address follow the first
    // listing's destination alone. A printer listing adds --printer and &printer, a disc listing
    // &style=S.
    const std::string answers =
        joined.first == Destination::Printer ? " --printer --sectors 1" : " --sectors 1";
    const std::string style = joined.first == Destination::Printer ? "" : "&style=S";
    const std::string page = joined.first == Destination::Printer ? "&printer" : "";
    // The whole of standard error is compared, so the order of the lines counts too. The exit
    // status is 0 although run 2 has no seed: a seed not found is reported, not treated as a
    // failure.
    EXPECT_EQ(
        result.errors,
        "korvanth-map: 2 runs (1 sector of quadrant 2, 2 sectors of quadrant 5) -> out/index.html\n"
        "korvanth-map: run 1: made at seed 00:10:11.05\n"
        "korvanth-map:   again: korvanth --seed 00:10:11.05 --quadrant 2" +
            answers +
            " --lowest 23 --highest 73\n"
            "korvanth-map:   on the web page: #seed=00:10:11.05&quadrant=2" +
            page + "&sectors=1&lowest=23&highest=73" + style +
            "\n"
            "korvanth-map: run 2: no seed repeats it: it is not the first quadrant after a program start, "
            "or it was changed\n");
    const fs::path out = folder.path / "out";
    EXPECT_EQ(folderContents(out),
              (std::vector<std::string>{"index.html", "quadrant-2-run-1", "quadrant-5-run-2"}));
    struct Run {
        const char* alone;
        const char* folder;
        const char* inFile;  // how its index page names which run of the file it is
    };
    for (const Run& run : {Run{"first.txt", "quadrant-2-run-1", ",\"run\":1,"},
                           Run{"second.txt", "quadrant-5-run-2", ",\"run\":2,"}}) {
        SCOPED_TRACE(run.folder);
        ASSERT_EQ(runMap({"-q", "--csv", "-o", std::string("alone-") + run.folder, run.alone}, folder.path)
                      .exitStatus,
                  0);
        const fs::path alone = folder.path / (std::string("alone-") + run.folder);
        const std::vector<std::string> files = folderContents(alone);
        // The loop below takes its names from the lone conversion, so a surplus file in the run's
        // folder would pass unseen without this comparison.
        EXPECT_EQ(folderContents(out / run.folder), files);
        for (const std::string& name : files) {
            std::string inFile = testing::readWholeFile((out / run.folder / name).string());
            if (name == "index.html") {
                // A campaign names the run of the file it belongs to; alone, a listing is run 1.
                const std::size_t at = inFile.find(run.inFile);
                // std::string::replace throws when the position is npos, so the test has to stop
                // here if the entry is not found.
                ASSERT_NE(at, std::string::npos);
                // For run 1 this puts back the same text; for run 2 it turns the 2 into a 1. Only
                // the first occurrence changes, so a second one would make the comparison fail.
                inFile.replace(at, std::strlen(run.inFile), ",\"run\":1,");
            }
            EXPECT_TRUE(inFile == testing::readWholeFile((alone / name).string())) << name;
        }
    }
    const std::string index = testing::readWholeFile((out / "index.html").string());
    for (const char* link : {"href=\"quadrant-2-run-1/index.html\"", "href=\"quadrant-5-run-2/index.html\"",
                             "src=\"quadrant-5-run-2/overview.svg\""}) {
        EXPECT_NE(index.find(link), std::string::npos) << link;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listings, SeveralRuns,
    ::testing::Values(Joined{"TwoPrinterRunsAppended", Destination::Printer, Destination::Printer},
                      Joined{"TwoDiscListingsJoined", Destination::DiscFile, Destination::DiscFile},
                      Joined{"ADiscListingThenAPrinterRun", Destination::DiscFile, Destination::Printer}),
    [](const ::testing::TestParamInfo<Joined>& info) { return std::string(info.param.name); });

TEST(SeveralRunsRefused, EachListingIsCheckedAgainstItsOwnReport) {
    const std::string first = listingOf(1, 1, Destination::DiscFile, 0x111111);
    std::string second = listingOf(3, 1, Destination::DiscFile, 0x222222);
    // The second listing's report gives one wormhole more than its hex lines hold.
    const std::size_t row = second.rfind("Wormhole");
    ASSERT_NE(row, std::string::npos);
    const std::size_t count = second.find_first_of("0123456789", second.find('=', row));
    // One digit replaces another, so the listing keeps its length and its lines. A 3 becomes 4,
    // but a 9 becomes 8, because the character after '9' is no digit.
    second[count] = second[count] == '9' ? '8' : static_cast<char>(second[count] + 1);
    const int reportLine = lineCount(first) + lineCount(second.substr(0, row)) + 1;

    const ListingsParse parse = parseListings(first + second);
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(parse.error.lineNumber, reportLine);
    EXPECT_NE(parse.error.message.find("the report gives"), std::string::npos) << parse.error.message;
    EXPECT_NE(parse.error.message.find("hexes of Wormhole"), std::string::npos) << parse.error.message;

    TempFolder folder;
    testing::writeWholeFile(folder.file("both.dat"), first + second);
    const testing::RunResult result = runMap({"-o", "out", "both.dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors.rfind("korvanth-map: both.dat: line " + std::to_string(reportLine) + ": ", 0), 0u)
        << result.errors;
    // The first listing agrees with its report, yet none of its maps are written either: one bad
    // listing refuses the whole file.
    EXPECT_FALSE(fs::exists(folder.path / "out"));
}

TEST(SeveralRunsRefused, WhatFollowsAReportMustBeAWholeListing) {
    const std::string first = listingOf(1, 1, Destination::DiscFile, 0x111111);
    const std::string second = listingOf(2, 1, Destination::DiscFile, 0x222222);
    struct Case {
        const char* name;
        std::string bytes;
        int line;
        const char* expected;
    };
    // Cutting two bytes takes away the line end of the first of three empty lines, so the header
    // stands where the third should be, at lineCount(first) + 3. The note comes after one empty
    // line, hence + 2. Where half a listing ends depends on its length, so that case gives 0,
    // which leaves the line unchecked.
    const std::vector<Case> cases{
        {"two empty lines before the next listing", first + second.substr(2), lineCount(first) + 3,
         "three empty lines and the page header of a further listing"},
        {"a note after the report", first + "\r\nP.S.\r\n", lineCount(first) + 2,
         "the end of the listing after the quadrant report"},
        {"the next listing cut short", first + second.substr(0, second.size() / 2), 0, "the listing ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListingsParse parse = parseListings(c.bytes);
        EXPECT_FALSE(parse.ok);
        if (c.line != 0) {
            EXPECT_EQ(parse.error.lineNumber, c.line);
        }
        EXPECT_NE(parse.error.message.find(c.expected), std::string::npos) << parse.error.message;
    }
    // One listing is still one: the readers that take a single listing refuse a second.
    EXPECT_TRUE(parseListings(first + second).ok);
    EXPECT_FALSE(parseListing(first + second).ok);
    std::string many;
    // Counting up to and including the limit appends one listing too many: 17 copies for the limit
    // of 16 that the message names.
    for (std::size_t run = 0; run <= maxListingsInAFile; ++run) many += first;
    const ListingsParse tooMany = parseListings(many);
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(tooMany.error.message.find("at most 16 listings"), std::string::npos) << tooMany.error.message;
    // Without the last copy exactly the limit is left, which is still accepted.
    EXPECT_EQ(parseListings(many.substr(0, many.size() - first.size())).runs.size(), maxListingsInAFile);
}

TEST(SeveralRunsFolder, ConvertingAgainKeepsWhatTheGameMasterPutInARunsFolder) {
    TempFolder folder;
    const std::string first = listingOf(2, 1, Destination::Printer, 0x123456);
    const std::string second = listingOf(5, 1, Destination::Printer, 0x654321);
    testing::writeWholeFile(folder.file("stream.prn"), first + second);
    testing::writeWholeFile(folder.file("one.prn"), first);
    // Fills the folder with the maps of a single listing, which the next conversion into the same
    // folder has to clear away.
    ASSERT_EQ(runMap({"-q", "-o", "out", "one.prn"}, folder.path).exitStatus, 0);
    ASSERT_EQ(runMap({"-q", "-o", "out", "stream.prn"}, folder.path).exitStatus, 0);
    const fs::path run = folder.path / "out" / "quadrant-2-run-1";
    testing::writeWholeFile((run / "notes.txt").string(), "the game master's notes");
    // The name has the form of the program's own sector pictures, but this listing has only one
    // sector, so the next conversion is expected to remove the file while it leaves notes.txt
    // alone.
    testing::writeWholeFile((run / "sector-7.svg").string(), "a picture of an older run");
    ASSERT_EQ(runMap({"-q", "-o", "out", "stream.prn"}, folder.path).exitStatus, 0);
    // The maps of one listing that stood in the folder before made way for the index of
    // the runs; in a run's folder only the program's files changed.
    EXPECT_EQ(folderContents(folder.path / "out"),
              (std::vector<std::string>{"index.html", "quadrant-2-run-1", "quadrant-5-run-2"}));
    EXPECT_EQ(folderContents(run),
              (std::vector<std::string>{"index.html", "notes.txt", "overview.svg", "sector-1.svg"}));
    EXPECT_EQ(testing::readWholeFile((run / "notes.txt").string()), "the game master's notes");
    // A file where a run's folder goes stops the conversion before anything changes.
    fs::remove_all(folder.path / "out" / "quadrant-5-run-2");
    testing::writeWholeFile((folder.path / "out" / "quadrant-5-run-2").string(), "a file");
    const testing::RunResult refused = runMap({"-q", "-o", "out", "stream.prn"}, folder.path);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.errors.find("quadrant-5-run-2: it is not a folder"), std::string::npos)
        << refused.errors;
    EXPECT_EQ(testing::readWholeFile((folder.path / "out" / "quadrant-5-run-2").string()), "a file");
    EXPECT_EQ(folderContents(folder.path / "out"),
              (std::vector<std::string>{"index.html", "quadrant-2-run-1", "quadrant-5-run-2"}));
}

}  // namespace
}  // namespace korvanth
