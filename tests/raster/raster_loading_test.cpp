// librsvg and cairo are loaded only for PNG or PDF: a conversion to SVG alone maps
// neither, the program is not linked to them, and without them a PNG or PDF is refused
// with one line, nothing written.
#include <gtest/gtest.h>

#include <string>

#include "raster_support.h"

namespace korvanth {
namespace {

using testing::ListingFolder;

// The libraries the dynamic loader says it opened for a conversion with these options.
std::string loadedLibraries(const ListingFolder& listing, std::vector<std::string> options) {
    testing::Launch launch;
    launch.command = {KORVANTH_MAP_BINARY};
    options.insert(options.end(), {"-q", "-o", "out", "q.dat"});
    launch.command.insert(launch.command.end(), options.begin(), options.end());
    launch.folder = listing.folder.path;
    launch.environment = {"LD_DEBUG=files"};
    const testing::RunResult result = testing::run(launch);
    EXPECT_EQ(result.exitStatus, 0);
    return result.errors;
}

TEST(RasterLoading, OnlyAConversionToPngOrPdfLoadsTheLibraries) {
    const ListingFolder listing(1);
    struct Case {
        std::vector<std::string> options;
        bool loads;
    };
    for (const Case& c : std::vector<Case>{{{}, false},
                                           {{"--csv", "--json"}, false},
                                           {{"--png", "--hex-pixels", "10"}, true},
                                           {{"--pdf", "--pages", "totals"}, true}}) {
        const std::string loaded = loadedLibraries(listing, c.options);
        SCOPED_TRACE(c.options.empty() ? "no options" : c.options.front());
        EXPECT_EQ(loaded.find("file=librsvg-2.so.2") != std::string::npos, c.loads);
        EXPECT_EQ(loaded.find("file=libcairo.so.2") != std::string::npos, c.loads);
        EXPECT_EQ(loaded.find("file=libpng16.so.16") != std::string::npos, c.loads);
        EXPECT_EQ(loaded.find("file=libnettle"), std::string::npos);
    }
    const std::string linked = testing::toolOutput({"ldd", KORVANTH_MAP_BINARY});
    EXPECT_NE(linked.find("libc.so"), std::string::npos) << linked;
    EXPECT_EQ(linked.find("librsvg"), std::string::npos) << linked;
    EXPECT_EQ(linked.find("libcairo"), std::string::npos) << linked;
    EXPECT_EQ(linked.find("libpng"), std::string::npos) << linked;
    // The listing's fingerprint is nettle's, linked in from its static archive.
    EXPECT_EQ(linked.find("libnettle"), std::string::npos) << linked;
}

TEST(RasterLoading, WithoutTheLibraryNothingIsWritten) {
    if (testing::addressSanitized) GTEST_SKIP() << "the sanitizer's runtime must be the first preload";
    const ListingFolder listing(1);
    for (const char* option : {"--png", "--pdf"}) {
        SCOPED_TRACE(option);
        testing::Launch launch;
        launch.command = {KORVANTH_MAP_BINARY, option, "-o", "out", "q.dat"};
        launch.folder = listing.folder.path;
        launch.environment = {"LD_PRELOAD=" NO_RASTER_PROBE};
        const testing::RunResult result = testing::run(launch);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.errors,
                  "korvanth-map: the library librsvg-2.so.2 cannot be loaded (is it installed?)\n");
        EXPECT_FALSE(std::filesystem::exists(listing.out()));
    }
}

}  // namespace
}  // namespace korvanth
