// korvanth-map --campaign and --player as a user runs them: a good campaign drawn, a bad
// one refused with one line and nothing written, a player's map without the seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/campaign_fixture.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::runMap;

// Builds the text of a campaign that is good when the fingerprint, run and quadrant match the
// listing and the owner is Ada or Bo. Each refusal test spoils one argument and keeps the rest, so
// the error can only come from that one. The arguments go in without JSON escaping, so they must
// not hold quotes or backslashes. The route names one hex by number and the other by coordinate,
// which covers both forms.
std::string campaignOf(const std::string& sha256, int run = 1, const std::string& quadrant = "3",
                       const std::string& owner = "Ada") {
    return R"({"format": "korvanth-campaign", "formatVersion": 1,
  "listing": {"quadrant": ")" +
           quadrant + R"(", "run": )" + std::to_string(run) + R"(, "sha256": ")" + sha256 + R"("},
  "players": [{"name": "Ada", "colour": "#c03020"}, {"name": "Bo", "colour": "#2060c0"}],
  "hexes": [{"sector": 1, "hex": 37, "name": "Vega", "owner": ")" +
           owner + R"(", "explorers": ["Bo"]}],
  "routes": [{"from": {"sector": 1, "hex": 37}, "to": {"sector": 2, "coordinate": "0502"}}]})";
}

// Every file under `folder` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // A directory iterator gives no fixed order. Keyed by relative path, the map is sorted, so two
    // snapshots are equal whenever names and bytes are.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Folders themselves are passed over, so an added empty folder would not show in a
        // snapshot.
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] =
                testing::readWholeFile(entry.path().string());
    }
    return files;
}

TEST(CampaignOption, DrawsAGoodCampaignAndWritesAPlayersMapWithoutTheSeed) {
    const testing::CampaignFixture fixture;
    testing::writeWholeFile(fixture.folder.file("c.json"), campaignOf(fixture.sha256));
    const testing::RunResult drawn =
        runMap({"--campaign", "c.json", "-o", "gm", "q.dat"}, fixture.folder.path);
    EXPECT_EQ(drawn.exitStatus, 0) << drawn.errors;
    // Compares only the beginning of the line, which leaves the seed that follows open.
    EXPECT_EQ(drawn.errors.rfind("korvanth-map: 2 sectors of quadrant 3 -> gm/index.html, made at seed ", 0),
              0u)
        << drawn.errors;
    // Also gives the player's check below its force: the page without --player does hold this
    // text, so its absence there means that it was left out.
    EXPECT_NE(testing::readWholeFile(fixture.folder.file("gm/index.html")).find("--seed"), std::string::npos);

    const testing::RunResult seen =
        runMap({"--campaign", "c.json", "--player", "Bo", "-o", "bo", "q.dat"}, fixture.folder.path);
    EXPECT_EQ(seen.exitStatus, 0) << seen.errors;
    EXPECT_EQ(seen.errors, "korvanth-map: 2 sectors of quadrant 3 -> bo/index.html\n");
    EXPECT_EQ(testing::folderContents(fixture.folder.path / "bo"),
              (std::vector<std::string>{"index.html", "overview.svg", "sector-1.svg", "sector-2.svg"}));
    const std::string page = testing::readWholeFile(fixture.folder.file("bo/index.html"));
    EXPECT_EQ(page.find("--seed"), std::string::npos) << "the seed would give the whole quadrant away";
    EXPECT_EQ(page.find(fixture.sha256), std::string::npos) << "a player's map is never edited";
}

TEST(CampaignOption, ARefusalWritesNothingAndLeavesAnExistingFolderAsItWas) {
    const testing::CampaignFixture fixture;
    const fs::path& folder = fixture.folder.path;
    // As long as a real SHA-256 in hex, so the case differs from a good campaign in value and not
    // in form. The message shows the first 12 characters of each fingerprint.
    const std::string otherListing(64, 'a');
    testing::writeWholeFile(fixture.folder.file("good.json"), campaignOf(fixture.sha256));
    struct Case {
        std::string why;
        std::string campaign;  // the file's text; none: no file
        std::vector<std::string> options;
        std::string error;  // how the line on standard error begins
    };
    // The text {"format" is nine characters long, so the parser misses the rest at column 10. An
    // expected error that ends in a line feed fixes the whole line, since the loop also requires
    // the first line feed to be the last character; the others fix only the beginning.
    const std::vector<Case> cases{
        {"an owner who is no player",
         campaignOf(fixture.sha256, 1, "3", "Cy"),
         {},
         "korvanth-map: c.json: hexes[0].owner: \"Cy\" is not one of the players\n"},
        {"another listing",
         campaignOf(otherListing),
         {},
         "korvanth-map: c.json: listing.sha256: the campaign is of quadrant 3, run 1, sha256 aaaaaaaaaaaa, "
         "but "
         "the listing is quadrant 3, run 1, sha256 " +
             fixture.sha256.substr(0, 12) + "\n"},
        {"another quadrant",
         campaignOf(fixture.sha256, 1, "4"),
         {},
         "korvanth-map: c.json: listing.quadrant: "},
        {"another run", campaignOf(fixture.sha256, 2), {}, "korvanth-map: c.json: listing.run: "},
        {"no JSON", "{\"format\"", {}, "korvanth-map: c.json: not JSON: line 1, column 10: "},
        {"no campaign file", "", {}, "korvanth-map: cannot read c.json: No such file or directory\n"},
        {"a player the campaign has not",
         campaignOf(fixture.sha256),
         {"--player", "Cy"},
         "korvanth-map: --player Cy: c.json has no player of that name\n"},
    };
    ASSERT_EQ(runMap({"-q", "--campaign", "good.json", "-o", "kept", "q.dat"}, folder).exitStatus, 0);
    const std::map<std::string, std::string> kept = snapshot(folder / "kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Takes away the file of the case before, so that the case without a campaign file really
        // has none. In the first round there is nothing to remove, which std::filesystem::remove
        // does not count as an error.
        fs::remove(folder / "c.json");
        if (!c.campaign.empty()) testing::writeWholeFile(fixture.folder.file("c.json"), c.campaign);
        // Each case runs twice, once towards a folder that does not exist and once towards one
        // that holds finished maps.
        for (const std::string output : {"new", "kept"}) {
            std::vector<std::string> arguments{"--campaign", "c.json", "-o", output, "q.dat"};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const testing::RunResult refused = runMap(arguments, folder);
            EXPECT_EQ(refused.exitStatus, 1);
            EXPECT_EQ(refused.errors.rfind(c.error, 0), 0u) << refused.errors;
            // The first line feed has to be the last character. Empty output would pass this
            // check, as npos equals size() - 1 for size 0, but the check of the beginning above
            // fails on it.
            EXPECT_EQ(refused.errors.find('\n'), refused.errors.size() - 1) << "one line";
        }
        EXPECT_FALSE(fs::exists(folder / "new"));
        EXPECT_TRUE(snapshot(folder / "kept") == kept) << "the existing folder changed";
    }
}

TEST(CampaignOption, ConvertsOnlyTheRunACampaignNamesOfAFileOfSeveral) {
    const testing::CampaignFixture fixture;
    const fs::path& folder = fixture.folder.path;
    ASSERT_EQ(testing::runCommand({KORVANTH_BINARY, "--seed", "08:00:00", "--quadrant", "4", "--sectors", "2",
                                   "-q", "--output", "second.dat"},
                                  folder)
                  .exitStatus,
              0);
    const std::string second = testing::readWholeFile(fixture.folder.file("second.dat"));
    testing::writeWholeFile(fixture.folder.file("both.dat"), fixture.listing + second);
    // sha256sum prints 64 hex digits and then the file name. The sum is taken of the second
    // listing alone, because a campaign's fingerprint covers its own run and not the joined file.
    const std::string secondSha =
        testing::runCommand({"sha256sum", "second.dat"}, folder).output.substr(0, 64);
    testing::writeWholeFile(fixture.folder.file("c.json"), campaignOf(secondSha, 2, "4"));
    // The maps land directly in the output folder, as for a file of one listing, although both.dat
    // holds two. With --no-seed the message has no seed even though no player is named.
    const testing::RunResult drawn =
        runMap({"--campaign", "c.json", "--no-seed", "-o", "out", "both.dat"}, folder);
    EXPECT_EQ(drawn.exitStatus, 0) << drawn.errors;
    EXPECT_EQ(drawn.errors, "korvanth-map: 2 sectors of quadrant 4 -> out/index.html\n");
    EXPECT_EQ(testing::folderContents(folder / "out"),
              (std::vector<std::string>{"index.html", "overview.svg", "sector-1.svg", "sector-2.svg"}));

    // The first run's fingerprint with the second's number is still the wrong listing.
    testing::writeWholeFile(fixture.folder.file("c.json"), campaignOf(fixture.sha256, 2, "4"));
    // Run and quadrant both fit the second listing, so the fingerprint is the only thing left to
    // refuse.
    EXPECT_EQ(runMap({"--campaign", "c.json", "-o", "wrong", "both.dat"}, folder)
                  .errors.rfind("korvanth-map: c.json: listing.sha256: ", 0),
              0u);
    testing::writeWholeFile(fixture.folder.file("c.json"), campaignOf(secondSha, 3, "4"));
    const testing::RunResult missing = runMap({"--campaign", "c.json", "-o", "none", "both.dat"}, folder);
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.errors, "korvanth-map: c.json: listing.run: both.dat has no run 3, only 2\n");
    EXPECT_FALSE(fs::exists(folder / "none"));
    EXPECT_FALSE(fs::exists(folder / "wrong"));
}

TEST(CampaignOption, PlayerWithoutACampaignIsAWrongCommandLine) {
    const testing::CampaignFixture fixture;
    const testing::RunResult refused = runMap({"--player", "Ada", "-o", "out", "q.dat"}, fixture.folder.path);
    // A wrong command line ends with 2, while a campaign or listing that is refused ends with 1.
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.errors, "korvanth-map: --player needs --campaign (see korvanth-map --help)\n");
    EXPECT_FALSE(fs::exists(fixture.folder.path / "out"));
}

}  // namespace
}  // namespace korvanth
