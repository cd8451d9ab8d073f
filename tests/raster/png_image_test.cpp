// The PNG images: their size follows the hex size asked for, grid.json says where their
// hexes are, and each hex shows its class's fill there, as cairo's own PNG reader sees it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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
        // The whole picture, moved by less than two columns and a row to put its first
        // hex on a tabletop's grid, and no more.
        const double columnPair = 3 * pixels / std::sqrt(3.0);
        EXPECT_GE(sector.width(), sectorPictureBox().width * scale);
        EXPECT_LT(sector.width(), sectorPictureBox().width * scale + columnPair + 1);
        EXPECT_GE(sector.height(), sectorPictureBox().height * scale);
        EXPECT_LT(sector.height(), sectorPictureBox().height * scale + pixels + 1);
        const std::string line = gridLineOf(listing, "sector-1.png");
        EXPECT_EQ(gridNumber(line, "width"), sector.width());
        EXPECT_EQ(gridNumber(line, "height"), sector.height());
        EXPECT_EQ(gridNumber(line, "hexAcrossFlats"), pixels);
        EXPECT_NEAR(gridNumber(line, "hexAcrossCorners"), pixels * 2 / std::sqrt(3.0), 1e-3);
        // The first hex's box lies on a tabletop's grid that starts at the image's top
        // left corner: whole pairs of columns across, whole rows down.
        const double left = gridNumber(line, "firstHexCorner", 0);
        const double top = gridNumber(line, "firstHexCorner", 1);
        const double columnPairs = left / (1.5 * gridNumber(line, "hexAcrossCorners"));
        EXPECT_NEAR(columnPairs, std::round(columnPairs), 1e-4);
        EXPECT_EQ(top / pixels, std::round(top / pixels));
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

// The images are 8-bit RGB without alpha, their pixels compressed: a map's flat colours
// take under a fifth of the raw pixels' bytes.
TEST(PngImage, AnOpaqueRgbImageCompressed) {
    const ListingFolder listing(1);
    ASSERT_EQ(testing::convertListing(listing, {"--png", "--hex-pixels", "40"}).exitStatus, 0);
    for (const std::string name : {"sector-1.png", "overview.png"}) {
        SCOPED_TRACE(name);
        const std::string bytes = testing::readWholeFile(listing.outFile(name));
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(static_cast<int>(bytes[24]), 8);  // bits a channel
        EXPECT_EQ(static_cast<int>(bytes[25]), 2);  // RGB
        const ReadImage image(listing.outFile(name));
        ASSERT_TRUE(image.ok());
        EXPECT_LT(bytes.size() * 5, static_cast<std::size_t>(image.width()) * image.height() * 3);
    }
}

// Near the left corner of each hex, clear of its symbol, labels and planets, the image
// shows the fill of the hex's class, where a tabletop's own grid of flat-topped columns,
// odd columns (from 0) lower, starting at the image's corner, puts that hex: grid.json
// says which of the tabletop's hexes is the first.
TEST(PngImage, EachHexShowsItsClassFillWhereTheGridPutsIt) {
    const ListingFolder listing(2);
    constexpr int pixels = 40;
    ASSERT_EQ(testing::convertListing(listing, {"--png", "--hex-pixels", std::to_string(pixels)}).exitStatus,
              0);
    const ListingsParse parsed = parseListings(testing::readWholeFile(listing.folder.file("q.dat")));
    ASSERT_TRUE(parsed.ok);
    const QuadrantMap& map = parsed.runs.front();
    for (const MapSector& sector : map.sectors) {
        const std::string name = "sector-" + std::to_string(sector.sectorNumber) + ".png";
        SCOPED_TRACE(name);
        const ReadImage image(listing.outFile(name));
        ASSERT_TRUE(image.ok());
        const std::string line = gridLineOf(listing, name);
        const double width = gridNumber(line, "hexAcrossCorners");
        const int firstColumn =
            static_cast<int>(std::lround(gridNumber(line, "firstHexCorner", 0) / (0.75 * width)));
        const int firstRow = static_cast<int>(std::lround(gridNumber(line, "firstHexCorner", 1) / pixels));
        int sampled = 0;
        for (int hexNumber = 1; hexNumber <= hexesPerSector; hexNumber += 7) {
            const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
            if (hex.kind != HexKind::Terrain) continue;
            const HexPosition position = hexPosition(hexNumber, HexNumbering::Rows);
            const int column = firstColumn + position.column - 1;
            const int row = firstRow + position.row - 1;
            const double x = width / 2 + column * 0.75 * width - 0.7 * width / 2;
            const double y = pixels / 2.0 + row * pixels + (column % 2 == 1 ? pixels / 2.0 : 0);
            EXPECT_EQ(image.colourAt(x, y), terrainRow(hex.terrainClass).look.fill)
                << "hex " << hexNumber << " at " << x << "," << y;
            ++sampled;
        }
        EXPECT_GT(sampled, 50);
    }
}

// Where a sector's image shows the centre of the hex at `position`, in pixels.
Point pixelOf(const ImageGrid& grid, HexPosition position) {
    const Point first = hexCentre({1, 1});
    const Point centre = hexCentre(position);
    return {grid.firstHexCentre.x + (centre.x - first.x) * grid.scale,
            grid.firstHexCentre.y + (centre.y - first.y) * grid.scale};
}

// Whether a pixel of `colour` lies within two pixels of x, y.
bool colourNear(const ReadImage& image, double x, double y, const std::string& colour) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (image.colourAt(x + dx, y + dy) == colour) return true;
        }
    }
    return false;
}

// An owned hex shows its owner's colour on its outline, at the owner's radius, on each
// slanted side, clear of the labels above and the name below; a hex no one owns shows
// neither player's colour there.
TEST(PngImage, AnOwnersColourOutlinesTheOwnedHexes) {
    const testing::CampaignListing listing;
    constexpr int pixels = 80;
    ASSERT_EQ(listing.convert("out", {"--png", "--hex-pixels", std::to_string(pixels)}).exitStatus, 0);
    const ImageGrid grid = sectorImageGrid(pixels);
    const std::map<std::string, std::string> colours{{"Ada", "#c03020"}, {"Bo", "#2060c0"}};
    struct Sampled {
        HexPlace place;
        std::string owner;  // "" for none
    };
    std::vector<Sampled> hexes{{listing.unowned, ""}};
    for (const testing::NamedHex& hex : listing.named) hexes.push_back({hex.place, hex.owner});
    for (const Sampled& hex : hexes) {
        SCOPED_TRACE("sector " + std::to_string(hex.place.sector) + " hex " +
                     std::to_string(hex.place.hexNumber));
        const ReadImage image(listing.outFile("out", "sector-" + std::to_string(hex.place.sector) + ".png"));
        ASSERT_TRUE(image.ok());
        const Point centre = pixelOf(grid, hexPosition(hex.place.hexNumber, HexNumbering::Rows));
        // The middle of a side lies nearer the centre than a corner: the radius times cos 30°.
        const double reach = ownerRadius * std::sqrt(3.0) / 2 * grid.scale;
        for (const double degrees : {30.0, 150.0, 210.0, 330.0}) {
            const double angle = degrees * std::acos(-1.0) / 180;
            const double x = centre.x + reach * std::cos(angle);
            const double y = centre.y - reach * std::sin(angle);
            for (const auto& [player, colour] : colours) {
                EXPECT_EQ(colourNear(image, x, y, colour), player == hex.owner)
                    << player << "'s " << colour << " at " << degrees << " degrees, " << x << "," << y;
            }
        }
    }
}

// A player's image shows an unexplored hex in the unexplored fill of the player's
// picture's style sheet, near its left corner, and an explored hex in its own fill.
TEST(PngImage, APlayersUnexploredHexesShowTheUnexploredFill) {
    const testing::CampaignListing listing;
    constexpr int pixels = 40;
    ASSERT_EQ(
        listing.convert("bo", {"--png", "--player", "Bo", "--hex-pixels", std::to_string(pixels)}).exitStatus,
        0);
    const std::vector<std::string> fills =
        testing::matchesOf(testing::readWholeFile(listing.outFile("bo", "sector-1.svg")),
                           "\\.unexplored\\{fill:(#[0-9a-f]{6})\\}");
    ASSERT_EQ(fills.size(), 1u);
    const ImageGrid grid = sectorImageGrid(pixels);
    const struct {
        HexPlace place;
        bool explored;
    } cases[] = {{listing.named[0].place, true},
                 {listing.named[1].place, true},
                 {listing.unowned, false},
                 {listing.named[2].place, false},
                 {{2, 1}, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE("sector " + std::to_string(test.place.sector) + " hex " +
                     std::to_string(test.place.hexNumber));
        const ReadImage image(listing.outFile("bo", "sector-" + std::to_string(test.place.sector) + ".png"));
        ASSERT_TRUE(image.ok());
        const Point centre = pixelOf(grid, hexPosition(test.place.hexNumber, HexNumbering::Rows));
        const std::string colour = image.colourAt(centre.x - 0.7 * hexRadius * grid.scale, centre.y);
        EXPECT_EQ(colour == fills.front(), !test.explored) << colour;
    }
}

}  // namespace
}  // namespace korvanth
