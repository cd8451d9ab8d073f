// The campaign file read back, and every way of getting it wrong refused by the field at
// fault; the table of refusals is the one the browser tests hold the page to.
#include "campaign/campaign_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "map/listing_parser.h"
#include "support/campaign_fixture.h"

namespace korvanth {
namespace {

using Json = nlohmann::ordered_json;

const std::string fileName = "fixture.json";

// What the tests below share: the made listing, the map parsed from it and the identity that
// readCampaign is given. The constructor can only use EXPECT, since ASSERT has to return from a
// void function; after a failed parse the tests therefore still run, on whatever map the parse
// left.
struct Fixture {
    testing::CampaignFixture made;
    QuadrantMap map;
    ListingIdentity listing;

    Fixture() {
        const ListingParse parsed = parseListing(made.listing);
        EXPECT_TRUE(parsed.ok) << parsed.error.message;
        map = parsed.map;
        // The same quadrant and run as in the text of campaignWith; change them together.
        listing = {"3", 1, made.sha256};
    }

    // The text goes through marked first: the @sha256@ that campaignWith writes is read back as
    // the fingerprint of the made listing.
    CampaignRead read(const std::string& text, HexNumbering numbering = HexNumbering::Rows) const {
        return readCampaign(fileName, made.marked(text), map, numbering, listing);
    }
};

// Built at the first call, inside a running test, so a listing that fails to parse is reported by
// that test. Later calls get the same object, which const keeps one test from changing for the
// next.
const Fixture& fixture() {
    static const Fixture shared;
    return shared;
}

// What a refusal of `field` begins with: the file, then the field's JSON path.
std::string refusalHead(const std::string& field) {
    // "players[0].name" gives "fixture.json: players[0].name: "; an empty field, for a fault of
    // the file as a whole, gives "fixture.json: ".
    return fileName + ": " + (field.empty() ? "" : field + ": ");
}

TEST(CampaignFile, RefusesEveryCaseOfTheTableByTheFieldAtFault) {
    const Json table = Json::parse(testing::readWholeFile(testing::badCampaignsPath()));
    ASSERT_TRUE(table.is_array());
    // A case names its field, why, campaign and says. A missing one makes at() throw, which fails
    // the test rather than skipping the case.
    for (const Json& c : table) {
        const std::string field = c.at("field").get<std::string>();
        SCOPED_TRACE(c.at("why").get<std::string>());
        // The ordered Json type keeps the members in the table's order when dumped, where the
        // plain one would sort them by name.
        const CampaignRead read = fixture().read(c.at("campaign").dump());
        EXPECT_FALSE(read.ok);
        const std::string head = refusalHead(field);
        // rfind from position 0 can match at the very start only, so this asks whether the error
        // begins with the head.
        EXPECT_EQ(read.error.rfind(head, 0), 0u) << read.error;
        EXPECT_GT(read.error.size(), head.size()) << "no reason given";
        EXPECT_NE(read.error.find(c.at("says").get<std::string>()), std::string::npos) << read.error;
        EXPECT_TRUE(read.campaign.players.empty() && read.campaign.hexes.empty())
            << "a refused campaign is empty";
    }
}

// The smallest campaign the file can be, to which each case below adds.
std::string campaignWith(const std::string& fields) {
    // The object's last member has no comma after it, so fields must be empty or begin with one.
    return R"({"format": "korvanth-campaign", "formatVersion": 1,
               "listing": {"quadrant": "3", "run": 1, "sha256": "@sha256@"})" +
           fields + "}";
}

TEST(CampaignFile, ReadsPlayersHexesAndRoutes) {
    const std::string text = campaignWith(R"(,
        "players": [{"name": "Ada", "colour": "#C03020"}, {"name": "Bo", "colour": "#2060c0"}],
        "hexes": [
          {"sector": 2, "hex": 37, "name": "Vega", "owner": "Bo", "notes": "Shipyards\n\tdry dock",
           "notesPublic": true, "explorers": ["Bo", "Ada"]},
          {"sector": 1, "coordinate": "0502", "name": "Rigel"},
          {"sector": 1, "hex": 1024, "coordinate": "3232"}
        ],
        "routes": [{"from": {"sector": 2, "hex": 37}, "to": {"sector": 1, "coordinate": "0502"},
                    "label": "Trade run"},
                   {"from": {"sector": 1, "hex": 1}, "to": {"sector": 1, "hex": 2}}])");
    struct Case {
        HexNumbering numbering;
        int rigel;  // the number of hex 0502
    };
    // Coordinate 0502 is column 5, row 2 of a sector 32 hexes wide and high. Counted along rows it
    // is (2 - 1) * 32 + 5 = 37, down columns (5 - 1) * 32 + 2 = 130. A place given by its hex
    // number keeps that number in both passes.
    for (const Case c : {Case{HexNumbering::Rows, 37}, Case{HexNumbering::Columns, 130}}) {
        SCOPED_TRACE(c.rigel);
        const CampaignRead read = fixture().read(text, c.numbering);
        ASSERT_TRUE(read.ok) << read.error;
        const Campaign& campaign = read.campaign;
        EXPECT_EQ(campaign.listing.quadrant, "3");
        EXPECT_EQ(campaign.listing.run, 1);
        EXPECT_EQ(campaign.listing.sha256, fixture().made.sha256);
        // ASSERT, because the indexing below would run past the end of a shorter list.
        ASSERT_EQ(campaign.players.size(), 2u);
        EXPECT_EQ(campaign.players[0].name, "Ada");
        EXPECT_EQ(campaign.players[0].colour, "#c03020") << "a colour is kept in lower case";
        EXPECT_EQ(campaign.players[1].colour, "#2060c0");
        ASSERT_EQ(campaign.hexes.size(), 3u);
        const HexNote& vega = campaign.hexes[0];
        EXPECT_EQ(vega.place, (HexPlace{2, 37}));
        EXPECT_EQ(vega.name, "Vega");
        // Owners and explorers are held as 0-based indexes into players, so "Bo" is 1. The
        // explorers keep the order of the file, 1 before 0, and are not sorted.
        EXPECT_EQ(vega.owner, 1);
        EXPECT_EQ(vega.notes, "Shipyards\n\tdry dock");
        EXPECT_TRUE(vega.notesPublic);
        EXPECT_EQ(vega.explorers, (std::vector<int>{1, 0}));
        const HexNote& rigel = campaign.hexes[1];
        EXPECT_EQ(rigel.place, (HexPlace{1, c.rigel}));
        EXPECT_EQ(rigel.owner, noPlayer);
        EXPECT_EQ(rigel.notes, "");
        EXPECT_FALSE(rigel.notesPublic);
        EXPECT_TRUE(rigel.explorers.empty());
        EXPECT_EQ(campaign.hexes[2].place, (HexPlace{1, 1024})) << "hex and coordinate agree at the corner";
        ASSERT_EQ(campaign.routes.size(), 2u);
        EXPECT_EQ(campaign.routes[0].from, (HexPlace{2, 37}));
        EXPECT_EQ(campaign.routes[0].to, (HexPlace{1, c.rigel}));
        EXPECT_EQ(campaign.routes[0].label, "Trade run");
        EXPECT_EQ(campaign.routes[1].label, "");
    }
}

TEST(CampaignFile, TakesAFileWithoutPlayersHexesOrRoutes) {
    // Leaving the three lists out and giving them empty must both be accepted.
    const CampaignRead read = fixture().read(campaignWith(""));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(read.campaign.players.empty());
    EXPECT_TRUE(read.campaign.hexes.empty());
    EXPECT_TRUE(read.campaign.routes.empty());
    const CampaignRead empty = fixture().read(campaignWith(R"(, "players": [], "hexes": [], "routes": [])"));
    EXPECT_TRUE(empty.ok) << empty.error;
}

TEST(CampaignFile, TextsMayBeAsLongAsTheirLimitAndNoLonger) {
    struct Case {
        std::string field;
        std::string campaign;  // with @TEXT@ for the text
        std::size_t longest;
    };
    const std::string player = R"(, "players": [{"name": "@TEXT@", "colour": "#000000"}])";
    const std::string hex = R"(, "hexes": [{"sector": 1, "hex": 1, "@FIELD@": "@TEXT@"}])";
    const std::string route =
        R"(, "routes": [{"from": {"sector": 1, "hex": 1}, "to": {"sector": 1, "hex": 2}, "label": "@TEXT@"}])";
    for (const Case& c : {Case{"players[0].name", player, 64}, Case{"hexes[0].name", hex, 4096},
                          Case{"hexes[0].notes", hex, 65536}, Case{"routes[0].label", route, 4096}}) {
        SCOPED_TRACE(c.field);
        for (const std::size_t size : {c.longest, c.longest + 1}) {
            // Three-byte characters count as three: the limits are of bytes.
            std::string text(size % 3, 'x');
            // With the filler above, the text has exactly size bytes: 64 is one x and 21 euro
            // signs, 65 is two x and 21. The 65 bytes are only 23 characters, so a limit that
            // counted characters would wrongly let them through.
            for (std::size_t at = text.size(); at < size; at += 3) text += "\xE2\x82\xAC";
            std::string fields = c.campaign;
            fields.replace(fields.find("@TEXT@"), 6, text);
            // Only the hex template has this mark; it takes what follows the dot, so
            // "hexes[0].notes" gives "notes". The text already put in holds no @ and cannot be
            // mistaken for it.
            if (const std::size_t at = fields.find("@FIELD@"); at != std::string::npos)
                fields.replace(at, 7, c.field.substr(c.field.find('.') + 1));
            const CampaignRead read = fixture().read(campaignWith(fields));
            EXPECT_EQ(read.ok, size == c.longest) << read.error;
            if (!read.ok) {
                EXPECT_EQ(read.error.rfind(refusalHead(c.field), 0), 0u) << read.error;
            }
        }
    }
}

TEST(CampaignFile, TextThatIsNoJsonIsRefusedWithItsLineAndColumn) {
    struct Case {
        std::string text;
        std::string says;
    };
    // Columns count from 1 and point at the byte where reading fails: the line break after "tru",
    // the brace after the trailing comma, the stray byte after "k". In that last literal the o
    // ends the \xFF escape, being no hex digit.
    for (const Case& c : {Case{"", "line 1, column 1"}, Case{"{\n  \"format\": tru\n}", "line 2, column 16"},
                          Case{"{\"format\": \"korvanth-campaign\",}", "line 1, column 32"},
                          Case{"{\"format\": \"k\xFForvanth\"}", "line 1, column 14"}}) {
        SCOPED_TRACE(c.text);
        const CampaignRead read = fixture().read(c.text);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.rfind(fileName + ": not JSON: " + c.says + ": ", 0), 0u) << read.error;
    }
}

TEST(CampaignFile, MessagesQuoteWhatWasTypedSafelyAndShortly) {
    // A name that is not a player's is quoted with JSON's escapes, so that what the file
    // holds cannot move the terminal's cursor, and cut short.
    const std::string longName(200, 'y');
    // The doubled backslash puts a JSON escape into the text; the control character itself appears
    // only once the string is decoded.
    const CampaignRead read = fixture().read(
        campaignWith(R"(, "hexes": [{"sector": 1, "hex": 1, "owner": ")" + longName + "\\u001b[2J\"}]"));
    ASSERT_FALSE(read.ok);
    EXPECT_EQ(read.error.find('\x1b'), std::string::npos) << read.error;
    // The name alone is 200 bytes, so an error this short cannot quote it whole.
    EXPECT_LT(read.error.size(), 160u) << read.error;
}

TEST(CampaignFile, TheRunACampaignNamesPicksItsListingFromAFileOfSeveral) {
    struct Case {
        std::string text;
        int run;
    };
    // campaignRun answers with a run even for text that is no usable campaign: a run of the wrong
    // type, a zero, a listing that is no object and broken JSON all give 1, and a number too large
    // for an int gives the largest int.
    for (const Case& c : {Case{R"({"listing": {"run": 3}})", 3}, Case{R"({"listing": {"run": "3"}})", 1},
                          Case{R"({"listing": {"run": 0}})", 1}, Case{R"({"listing": 3})", 1}, Case{"[", 1},
                          Case{R"({"listing": {"run": 99999999999}})", 2147483647}}) {
        EXPECT_EQ(campaignRun(c.text), c.run) << c.text;
    }
}

}  // namespace
}  // namespace korvanth
