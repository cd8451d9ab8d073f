// The pictures as a real browser and an XML parser see them: chromium renders the index
// page and a sector picture to something that is not blank, xmllint accepts every
// picture, and a picture draws each hex of the listing with its class, in few elements.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "map/listing_parser.h"
#include "map/output_names.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Counts the distinct colours of a PNG screenshot; python3's zlib decodes it.
constexpr const char* colourCounter = R"(import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, idat, width, height, depth, kind = 8, b'', 0, 0, 0, 0
while pos < len(data):
    length, tag = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if tag == b'IHDR':
        width, height, depth, kind = struct.unpack('>IIBB', body[:10])
    elif tag == b'IDAT':
        idat += body
    pos += 12 + length
assert depth == 8 and kind in (2, 6), 'unexpected PNG format'
size = 3 if kind == 2 else 4
raw = zlib.decompress(idat)
stride = width * size
previous = bytearray(stride)
colours = set()
for row in range(height):
    start = row * (stride + 1)
    kind_of_filter = raw[start]
    line = bytearray(raw[start + 1:start + 1 + stride])
    for i in range(stride):
        left = line[i - size] if i >= size else 0
        up = previous[i]
        corner = previous[i - size] if i >= size else 0
        if kind_of_filter == 1: line[i] = (line[i] + left) & 255
        elif kind_of_filter == 2: line[i] = (line[i] + up) & 255
        elif kind_of_filter == 3: line[i] = (line[i] + (left + up) // 2) & 255
        elif kind_of_filter == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    if row % 8 == 0:
        for i in range(0, stride, size * 4):
            colours.add(bytes(line[i:i + 3]))
    previous = line
print(len(colours))
)";

// Counts what the map of a sector picture draws of each class: the hex shapes of its fill
// (the closed subpaths of the paths of class tN, "sys" for systems) and the places of its
// symbol (the line ends of the paths of class kN), as "name shapes places" lines.
constexpr const char* drawnCounter = R"(import sys, re, collections
import xml.etree.ElementTree as tree
shapes, marks = collections.Counter(), collections.Counter()
drawing = tree.parse(sys.argv[1]).find('{http://www.w3.org/2000/svg}g[@class="map"]')
for element in drawing.iter('{http://www.w3.org/2000/svg}path'):
    name, data = element.get('class', ''), element.get('d', '')
    if re.fullmatch(r't([1-9]|1[0-5])|sys', name):
        shapes[name] += data.count('z')
    elif re.fullmatch(r'k\d+', name):
        marks['t' + name[1:]] += data.count('L')
for name in sorted(set(shapes) | set(marks)):
    print(name, shapes[name], marks[name])
)";

struct Tools {
    std::string chromium = testing::findOnPath("chromium");
    std::string xmllint = testing::findOnPath("xmllint");
    std::string python = testing::findOnPath("python3");
    Tools() {
        if (chromium.empty()) chromium = testing::findOnPath("chromium-browser");
    }
};

int coloursOf(const Tools& tools, const TempFolder& folder, const std::string& png) {
    testing::writeWholeFile(folder.file("colours.py"), colourCounter);
    const testing::RunResult result =
        testing::runCommand({tools.python, "colours.py", png}, folder.path.string());
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    return result.exitStatus == 0 ? std::stoi(result.output) : 0;
}

std::string screenshot(const Tools& tools, const TempFolder& folder, const std::string& page,
                       const std::string& png) {
    std::vector<std::string> command{tools.chromium,
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + folder.file("profile-" + png)};
    if (::geteuid() == 0) command.push_back("--no-sandbox");
    command.push_back("--screenshot=" + folder.file(png));
    command.push_back("--window-size=1200,1600");
    command.push_back("file://" + page);
    const testing::RunResult result = testing::runCommand(command, folder.path.string());
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    return folder.file(png);
}

TEST(MapInBrowser, PicturesRenderAndHoldEveryHex) {
    const Tools tools;
    if (tools.chromium.empty() || tools.xmllint.empty() || tools.python.empty()) {
        GTEST_SKIP() << "needs chromium, xmllint (libxml2-utils) and python3";
    }
    TempFolder folder;
    testing::ListingSettings settings = testing::discSettings(2);
    testing::ListingRun run;
    testing::writeWholeFile(folder.file("quad.dat"), run.produce(settings, 0x13579B));
    ASSERT_EQ(testing::runMap({"--numbering", "columns", "quad.dat"}, folder.path.string()).exitStatus, 0);
    const fs::path out = folder.path / "quad-map";

    const ListingParse listing = parseListing(testing::readWholeFile(folder.file("quad.dat")));
    ASSERT_TRUE(listing.ok);
    testing::writeWholeFile(folder.file("drawn.py"), drawnCounter);
    for (const MapSector& sector : listing.map.sectors) {
        const std::string picture = (out / sectorSvgName(sector.sectorNumber)).string();
        const testing::RunResult lint = testing::runCommand({tools.xmllint, "--noout", picture}, folder.path);
        EXPECT_EQ(lint.exitStatus, 0) << picture << ": " << lint.errors;
        EXPECT_EQ(lint.errors, "") << picture;
        // Each class but empty space once per hex, its symbol as often; systems as often
        // as the listing has them.
        std::map<std::string, int> hexes;
        for (const MapHex& hex : sector.hexes) {
            if (hex.kind == HexKind::System) {
                ++hexes["sys"];
            } else if (hex.terrainClass != TerrainClass::EmptySpace) {
                ++hexes["t" + std::to_string(static_cast<int>(hex.terrainClass))];
            }
        }
        std::string expected;
        for (const auto& [name, count] : hexes) {
            const int marks = name == "sys" ? 0 : count;
            expected += name + " " + std::to_string(count) + " " + std::to_string(marks) + "\n";
        }
        const testing::RunResult drawn =
            testing::runCommand({tools.python, "drawn.py", picture}, folder.path.string());
        EXPECT_EQ(drawn.output, expected) << picture << ": " << drawn.errors;
        // Drawing elements for each hex, as pictures once had, would be two thousand and
        // more. Only the labels are pieces of their own, a piece of text each.
        const testing::RunResult elements = testing::runCommand(
            {tools.xmllint, "--xpath", "count(//*[local-name() != 'tspan'])", picture}, folder.path.string());
        EXPECT_LT(std::stoi(elements.output), 1500) << picture;
    }
    const testing::RunResult lint = testing::runCommand(
        {tools.xmllint, "--noout", (out / "overview.svg").string()}, folder.path.string());
    EXPECT_EQ(lint.exitStatus, 0) << lint.errors;
    // A white page with a little text would give a handful of colours; the map's fills,
    // marks and anti-aliased outlines give many.
    EXPECT_GT(
        coloursOf(tools, folder, screenshot(tools, folder, (out / "sector-2.svg").string(), "sector.png")),
        20);
    EXPECT_GT(coloursOf(tools, folder, screenshot(tools, folder, (out / "index.html").string(), "index.png")),
              20);
}

}  // namespace
}  // namespace korvanth
