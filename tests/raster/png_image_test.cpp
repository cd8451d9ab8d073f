// The PNG images: their size follows the hex size asked for, grid.json says where their
// hexes are, and each hex shows its class's fill there, as cairo's own PNG reader sees it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/terrain_table.h"
#include "map/image_grid.h"
#include "map/listing_parser.h"
#include "map/sector_layout.h"
#include "map/svg_writer.h"
#include "raster_support.h"

namespace korvanth {
namespace {

using testing::ListingFolder;

// An image read back by cairo, freed when it goes.
struct ReadImage {
    cairo_surface_t* surface = nullptr;
    explicit ReadImage(const std::string& path)
        : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~ReadImage() { cairo_surface_destroy(surface); }
    ReadImage(const ReadImage&) = delete;
    ReadImage& operator=(const ReadImage&) = delete;
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // "#rrggbb" of the pixel at x, y; the images are opaque, so no alpha is undone.
    std::string colourAt(double x, double y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) +
            static_cast<std::ptrdiff_t>(std::floor(y)) * cairo_image_surface_get_stride(surface);
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(std::floor(x)) * 4, sizeof pixel);
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", (pixel >> 16) & 0xff, (pixel >> 8) & 0xff,
                      pixel & 0xff);
        return text;
    }
};

// The one number after `"key":` in a line of grid.json, or the pair after it.
double gridNumber(const std::string& line, const std::string& key, int index = 0) {
    const std::vector<std::string> found =
        testing::matchesOf(line, "\"" + key + "\":\\[?(-?[0-9.]+(,-?[0-9.]+)?)");
    EXPECT_FALSE(found.empty()) << key << " in " << line;
    if (found.empty()) return 0;
    const std::string value = found.front();
    const std::size_t comma = value.find(',');
    return std::stod(index == 0 ? value.substr(0, comma) : value.substr(comma + 1));
}

std::string gridLineOf(const ListingFolder& listing, const std::string& file) {
    for (const std::string& line :
         testing::splitLines(testing::readWholeFile(listing.outFile("grid.json")))) {
        if (line.find("\"file\":\"" + file + "\"") != std::string::npos) return line;
    }
    ADD_FAILURE() << file << " is not in grid.json";
    return "";
}

TEST(PngImage, SizeFollowsTheHexSize) {
    const ListingFolder listing(1);
    for (const int pixels : {10, 33, 70, 100}) {
        SCOPED_TRACE(pixels);
        ASSERT_EQ(
            testing::convertListing(listing, {"--png", "--hex-pixels", std::to_string(pixels)}).exitStatus,
            0);
        const ReadImage sector(listing.outFile("sector-1.png"));
        ASSERT_TRUE(sector.ok());
        // Pixels per picture unit, from a hex's height: its two half heights.
        const double scale = pixels / (2 * hexHalfHeight);
        // The whole picture, moved by less than a pixel to put the first hex on whole
        // pixels, and no more.
        EXPECT_GE(sector.width(), sectorPictureBox().width * scale);
        EXPECT_LT(sector.width(), sectorPictureBox().width * scale + 2);
        EXPECT_GE(sector.height(), sectorPictureBox().height * scale);
        EXPECT_LT(sector.height(), sectorPictureBox().height * scale + 2);
        const std::string line = gridLineOf(listing, "sector-1.png");
        EXPECT_EQ(gridNumber(line, "width"), sector.width());
        EXPECT_EQ(gridNumber(line, "height"), sector.height());
        EXPECT_EQ(gridNumber(line, "hexAcrossFlats"), pixels);
        EXPECT_NEAR(gridNumber(line, "hexAcrossCorners"), pixels * 2 / std::sqrt(3.0), 1e-3);
        // The first hex's box starts on whole pixels, so a tabletop's offset is whole.
        const double left = gridNumber(line, "firstHexCorner", 0);
        const double top = gridNumber(line, "firstHexCorner", 1);
        EXPECT_EQ(left, std::round(left));
        EXPECT_EQ(top, std::round(top));
        EXPECT_NEAR(gridNumber(line, "firstHexCentre", 0), left + pixels / std::sqrt(3.0), 1e-3);
        EXPECT_NEAR(gridNumber(line, "firstHexCentre", 1), top + pixels / 2.0, 1e-3);
        const ReadImage overview(listing.outFile("overview.png"));
        ASSERT_TRUE(overview.ok());
        EXPECT_LE(std::max(overview.width(), overview.height()), largestOverviewSide);
        const std::string overviewLine = gridLineOf(listing, "overview.png");
        EXPECT_EQ(gridNumber(overviewLine, "width"), overview.width());
        EXPECT_LE(gridNumber(overviewLine, "hexAcrossFlats"), pixels);
    }
}

// Near the left corner of each hex, clear of its symbol, labels and planets, the image
// shows the fill of the hex's class, found where grid.json puts the hexes.
TEST(PngImage, EachHexShowsItsClassFillWhereTheGridPutsIt) {
    const ListingFolder listing(2);
    constexpr int pixels = 40;
    ASSERT_EQ(testing::convertListing(listing, {"--png", "--hex-pixels", std::to_string(pixels)}).exitStatus,
              0);
    const ListingsParse parsed = parseListings(testing::readWholeFile(listing.folder.file("q.dat")));
    ASSERT_TRUE(parsed.ok);
    const QuadrantMap& map = parsed.runs.front();
    const double scale = pixels / (2 * hexHalfHeight);
    for (const MapSector& sector : map.sectors) {
        const std::string name = "sector-" + std::to_string(sector.sectorNumber) + ".png";
        SCOPED_TRACE(name);
        const ReadImage image(listing.outFile(name));
        ASSERT_TRUE(image.ok());
        const std::string line = gridLineOf(listing, name);
        const Point first{gridNumber(line, "firstHexCentre", 0), gridNumber(line, "firstHexCentre", 1)};
        const Point origin = hexCentre({1, 1});
        int sampled = 0;
        for (int hexNumber = 1; hexNumber <= hexesPerSector; hexNumber += 7) {
            const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
            if (hex.kind != HexKind::Terrain) continue;
            const Point centre = hexCentre(hexPosition(hexNumber, HexNumbering::Rows));
            const double x = first.x + (centre.x - origin.x - 0.7 * hexRadius) * scale;
            const double y = first.y + (centre.y - origin.y) * scale;
            EXPECT_EQ(image.colourAt(x, y), terrainRow(hex.terrainClass).look.fill)
                << "hex " << hexNumber << " at " << x << "," << y;
            ++sampled;
        }
        EXPECT_GT(sampled, 50);
    }
}

}  // namespace
}  // namespace korvanth
