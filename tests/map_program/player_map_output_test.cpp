// A player's map as korvanth-map writes it, every file of it read whole, the PNGs' text
// chunks and the PDF's streams unpacked and its text taken out by pdftotext: nothing of a
// hex the player has not explored, no secret note, no player unseen, no totals, no seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "map/campaign_json.h"
#include "map/listing_parser.h"
#include "support/player_campaign.h"
#include "support/process_launcher.h"
#include "support/program_launch.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;

// Each file of the folder as text to search: its bytes, and for a PDF every stream
// inflated and the text pdftotext finds, for a PNG every chunk but the pixels, inflated
// where it is compressed. Written beside it as FILE.searched.
constexpr std::string_view unpackScript = R"(import os, re, subprocess, sys, zlib
for top, _, names in os.walk(sys.argv[1]):
    for name in names:
        path = os.path.join(top, name)
        data = open(path, 'rb').read()
        pieces = [data]
        if name.endswith('.pdf'):
            for stream in re.findall(rb'stream\r?\n(.*?)endstream', data, re.S):
                try:
                    pieces.append(zlib.decompress(stream))
                except zlib.error:
                    pass
            pieces.append(subprocess.run(['pdftotext', path, '-'], check=True, capture_output=True).stdout)
        if name.endswith('.png'):
            at = 8
            while at < len(data):
                size = int.from_bytes(data[at:at + 4], 'big')
                kind = data[at + 4:at + 8]
                body = data[at + 8:at + 8 + size]
                if kind == b'zTXt':
                    pieces.append(zlib.decompress(body[body.index(b'\0') + 2:]))
                elif kind != b'IDAT':
                    pieces.append(body)
                at += 12 + size
        open(os.path.join(sys.argv[2], name + '.searched'), 'wb').write(b'\n'.join(pieces))
)";

// The text in UTF-16 big-endian, as a PDF's outline and labels give what is not ASCII.
std::string utf16(const std::string& text) {
    std::string wide;
    for (const char character : text) {
        wide += '\0';
        wide += character;
    }
    return wide;
}

TEST(PlayerMapOutput, NoFileHoldsWhatThePlayerHasNotSeen) {
    const std::string python = testing::findOnPath("python3");
    if (python.empty() || testing::findOnPath("pdftotext").empty())
        GTEST_SKIP() << "python3 and pdftotext are needed";
    const testing::TempFolder folder;
    // Values of seven digits, which no coordinate, count or size in a file can be taken for.
    testing::runCommand({KORVANTH_BINARY, "--seed", "12:00:00", "--quadrant", "5", "--sectors", "2",
                         "--lowest", "1234567", "--highest", "7654321", "-q", "--output", "q.dat"},
                        folder.path);
    const std::string listing = testing::readWholeFile(folder.file("q.dat"));
    const ListingParse parse = parseListing(listing);
    ASSERT_TRUE(parse.ok) << parse.error.message;
    const QuadrantMap& map = parse.map;
    const std::string sha256 = testing::runCommand({"sha256sum", "q.dat"}, folder.path).output.substr(0, 64);
    const Campaign campaign = testing::threePlayerCampaign(map, {"5", 1, sha256});
    std::string campaignText;
    appendCampaignJson(campaignText, campaign);
    testing::writeWholeFile(folder.file("campaign.json"), campaignText);

    const testing::RunResult result =
        testing::runMap({"q.dat", "--campaign", "campaign.json", "--player", "Bo", "--csv", "--json", "--png",
                         "--hex-pixels", "24", "--pdf", "-o", "bo"},
                        folder.path);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    fs::create_directory(folder.path / "searched");
    const testing::RunResult unpacked =
        testing::runCommand({python, "-c", std::string(unpackScript), "bo", "searched"}, folder.path);
    ASSERT_EQ(unpacked.exitStatus, 0) << unpacked.errors;

    const std::set<std::string> shown = testing::valuesBoHasSeen(map, campaign);
    std::set<std::string> secrets = testing::unseenByBo(map, campaign);
    secrets.insert({"12:00:00", "--seed"});

    const std::vector<std::string> files = testing::folderContents(folder.path / "searched");
    for (const std::string written :
         {"index.html", "overview.svg", "sector-1.svg", "quadrant.csv", "quadrant.json", "sector-1.png",
          "overview.png", "grid.json", "quadrant.pdf"})
        EXPECT_NE(std::find(files.begin(), files.end(), written + ".searched"), files.end()) << written;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string text = testing::readWholeFile(folder.file("searched/" + name));
        for (const std::string& secret : secrets) {
            EXPECT_EQ(text.find(secret), std::string::npos) << "holds " << secret;
            EXPECT_EQ(text.find(utf16(secret)), std::string::npos) << "holds " << secret << " in UTF-16";
        }
        // What the player explored is there in every file that gives planet values.
        const bool givesValues = name.find(".png") == std::string::npos && name.rfind("overview", 0) != 0 &&
                                 name != "grid.json.searched";
        if (!givesValues) continue;
        bool any = false;
        for (const std::string& value : shown) any = any || text.find(value) != std::string::npos;
        EXPECT_TRUE(any) << "holds none of the values explored";
    }
}

}  // namespace
}  // namespace korvanth
