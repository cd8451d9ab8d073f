// The removal of stale pictures knows exactly the pictures the writers name: what the
// largest quadrant writes and what a folder loses when a smaller one is converted into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/listing_layout.h"
#include "map/output_names.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;

std::string listingOf(float sectors) {
    testing::ListingRun run;
    return run.produce(testing::discSettings(sectors), 0x13579B);
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputNames, StalePicturesAreExactlyThePicturesTheWritersName) {
    testing::TempFolder folder;
    testing::writeWholeFile(folder.file("large.dat"), listingOf(static_cast<float>(maxSectors)));
    testing::writeWholeFile(folder.file("small.dat"), listingOf(1));
    const fs::path out = folder.path / "out";

    ASSERT_EQ(
        testing::runMap({"-q", "--csv", "--json", "--png", "--hex-pixels", "10", "-o", "out", "large.dat"},
                        folder.path)
            .exitStatus,
        0);
    std::vector<std::string> pictures;
    for (const std::string& name : testing::folderContents(out)) {
        if (name != indexHtmlName && name != quadrantCsvName && name != quadrantJsonName)
            pictures.push_back(name);
    }
    // Every picture the largest quadrant has, and nothing else, is one that may go.
    EXPECT_EQ(pictures, sorted(replaceablePictureNames()));

    testing::writeWholeFile((out / "notes.txt").string(), "the game master's notes");
    ASSERT_EQ(testing::runMap({"-q", "-o", "out", "small.dat"}, folder.path).exitStatus, 0);
    // The pictures of the older quadrant went; the exports, which a conversion without
    // them leaves, and the user's files stay.
    EXPECT_EQ(testing::folderContents(out),
              sorted({std::string(indexHtmlName), "notes.txt", std::string(overviewSvgName),
                      std::string(quadrantCsvName), std::string(quadrantJsonName), sectorSvgName(1)}));
}

}  // namespace
}  // namespace korvanth
