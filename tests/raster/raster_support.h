// What the PNG and PDF tests share: a listing of a few sectors converted by korvanth-map
// in a folder of its own, and the tools that read what it wrote.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "map/campaign_model.h"
#include "support/campaign_fixture.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth::testing {

/// A folder holding q.dat, a disc listing of `sectors` sectors.
struct ListingFolder {
    TempFolder folder;
    explicit ListingFolder(float sectors) {
        ListingRun run;
        writeWholeFile(folder.file("q.dat"), run.produce(discSettings(sectors), 0x2468AC));
    }
    std::filesystem::path out() const { return folder.path / "out"; }
    std::string outFile(const std::string& name) const { return (out() / name).string(); }
};

/// korvanth-map on q.dat into out/, quietly, with these options.
inline RunResult convertListing(const ListingFolder& listing, std::vector<std::string> options) {
    options.insert(options.end(), {"-q", "-o", "out", "q.dat"});
    return runMap(options, listing.folder.path);
}

/// A tool's standard output, or empty with the test failed when it does not run.
inline std::string toolOutput(const std::vector<std::string>& command) {
    const RunResult result = runCommand(command, ".");
    EXPECT_EQ(result.exitStatus, 0) << command.front() << ": " << result.errors;
    return result.output;
}

/// A named hex of the campaign of CampaignListing.
struct NamedHex {
    HexPlace place;
    std::string name;
    std::string owner;
};

/// The two-sector fixture listing with a campaign over it in campaign.json: Ada's and Bo's
/// hexes in sector 1 (one of them at its left edge), Ada's in sector 2 with a route to it from sector 1, and
/// a hex no one owns. Bo has explored his own hex and Ada's first.
struct CampaignListing {
    CampaignFixture fixture;
    const std::vector<NamedHex> named{{{1, 37}, "Vegamoor", "Ada"},
                                      {{1, 7 * 32 + 20}, "Kelthorne", "Bo"},
                                      {{2, 9 * 32 + 5}, "Rigelhaven", "Ada"},
                                      // Far wider than its hex, at the map's left edge.
                                      {{1, 3 * 32 + 1}, "Westmost Longreach", "Bo"}};
    const HexPlace unowned{1, 4 * 32 + 10};
    const std::string routeLabel = "Spice lane";

    CampaignListing() {
        std::string hexes;
        for (const NamedHex& hex : named) {
            if (!hexes.empty()) hexes += ",\n";
            hexes += "{\"sector\": " + std::to_string(hex.place.sector) +
                     ", \"hex\": " + std::to_string(hex.place.hexNumber) + ", \"name\": \"" + hex.name +
                     "\", \"owner\": \"" + hex.owner + "\"" +
                     (hex.place.sector == 1 ? ", \"explorers\": [\"Bo\"]" : "") + "}";
        }
        writeWholeFile(
            fixture.folder.file("campaign.json"),
            "{\"format\": \"korvanth-campaign\", \"formatVersion\": 1,\n"
            "\"listing\": {\"quadrant\": \"3\", \"run\": 1, \"sha256\": \"" +
                fixture.sha256 +
                "\"},\n"
                "\"players\": [{\"name\": \"Ada\", \"colour\": \"#c03020\"}, {\"name\": \"Bo\", "
                "\"colour\": \"#2060c0\"}],\n"
                "\"hexes\": [" +
                hexes +
                "],\n"
                "\"routes\": [{\"from\": {\"sector\": 1, \"hex\": 37}, \"to\": {\"sector\": 2, \"hex\": " +
                std::to_string(named[2].place.hexNumber) + "}, \"label\": \"" + routeLabel + "\"}]}\n");
    }

    /// korvanth-map on q.dat with the campaign into folder `out`, quietly, with these options.
    RunResult convert(const std::string& out, std::vector<std::string> options) const {
        options.insert(options.end(), {"--campaign", "campaign.json", "-q", "-o", out, "q.dat"});
        return runMap(options, fixture.folder.path);
    }
    std::string outFile(const std::string& out, const std::string& name) const {
        return fixture.folder.file(out + "/" + name);
    }
};

/// Every match of `pattern`'s first group in `text`, in order.
inline std::vector<std::string> matchesOf(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1].str());
    return found;
}

}  // namespace korvanth::testing
