// What the PNG and PDF tests share: a listing of a few sectors converted by korvanth-map
// in a folder of its own, and the tools that read what it wrote.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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
