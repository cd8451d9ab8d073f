/*
 * Checks that a player's map written as a JSON document reads back unchanged, keeps out what that
 * player has not seen, and is refused with the faulty field named when it is altered. A small map
 * and a campaign of three players are built by hand, and documentOf narrows them to one player
 * through playerMap. The tests write that document with playerDocumentText and read text back with
 * readPlayerDocument. The refusals start from Bo's document and rely on its layout: its first hex
 * is a system, its second is terrain.
 */
#include "campaign/player_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "map/campaign_json.h"

namespace korvanth {
namespace {

using Json = nlohmann::json;

// Two sectors of quadrant -2.5. Sector 1: hex 1 a triple system whose last value is the
// largest a float holds, hex 2 nebulae, hex 3 a system of a seven-digit value. Sector 2:
// hex 1 a system of another seven-digit value, hex 2 a black hole.
QuadrantMap twoSectors() {
    QuadrantMap map;
    map.destination = Destination::Printer;
    // A number is held twice, as its text and as a float, and the round trip compares both. -2.5
    // is exact in binary, so comparing with == is sound.
    map.quadrantNumber = {"-2.5", -2.5F};
    map.sectors.resize(2);
    for (std::size_t index = 0; index < 2; ++index)
        map.sectors[index].sectorNumber = static_cast<int>(index) + 1;
    MapSector& first = map.sectors[0];
    first.singleSystems = {"1", 1};
    first.hexes[0].kind = HexKind::System;
    first.hexes[0].planetCount = 3;
    // Each planet is its value, then its moons. The values run from 0 to the largest float,
    // written out in full, and the moons include 1 and 4, the last counts accepted: the refusals
    // below expect 0 and 5 to be turned away.
    first.hexes[0].planets = {
        {{{"23", 23}, 1}, {{"0", 0}, 4}, {{"340282346638528859811704183484516925440", 3.40282347e+38F}, 2}}};
    first.hexes[1].terrainClass = TerrainClass::Nebulae;
    first.hexes[2].kind = HexKind::System;
    first.hexes[2].planetCount = 1;
    // Nobody in threePlayers has explored this hex.
    first.hexes[2].planets[0] = {{"1234567", 1234567}, 3};
    MapSector& second = map.sectors[1];
    second.hexes[0].kind = HexKind::System;
    second.hexes[0].planetCount = 1;
    second.hexes[0].planets[0] = {{"7654321", 7654321}, 1};
    second.hexes[1].terrainClass = TerrainClass::BlackHole;
    // A text found nowhere else in the map, so the privacy test can search for it.
    map.totals.quadrantValue = {"8888911", 8888911};
    return map;
}

// Bo has explored sector 1's first two hexes; Ada sector 2's system, which Cy owns.
Campaign threePlayers() {
    Campaign campaign;
    // The run of a's stands out: the colours below have two in a row at most, so finding "aaaa" in
    // a document means that the fingerprint got into it.
    campaign.listing = {"-2.5", 2, std::string(64, 'a')};
    // The order matters: owners, explorers and documentOf refer to players by position, Ada 0, Bo
    // 1, Cy 2.
    campaign.players = {{"Ada", "#aa0000"}, {"Bo", "#00aa00"}, {"Cy", "#0000aa"}};
    // Place, name, owner, notes, whether the notes are public, explorers. Ada and Bo have both
    // explored this hex, so Bo's document has to keep the hex and yet leave Ada out of it.
    campaign.hexes.push_back({{1, 1}, "Vega <b>", 2, "the secret cache", false, {0, 1}});
    campaign.hexes.push_back({{1, 2}, "Mist", noPlayer, "known to all", true, {1}});
    campaign.hexes.push_back({{2, 1}, "Far", 2, "Cy's base", false, {0}});
    campaign.routes.push_back({{1, 1}, {1, 2}, "short"});
    // Bo has explored one end only, so this route must be missing from his document; Ada has
    // explored both.
    campaign.routes.push_back({{1, 1}, {2, 1}, "long"});
    return campaign;
}

// The document as written for one player, given as an index from 0 to 2; it is not checked here.
PlayerDocument documentOf(int player) {
    const Campaign campaign = threePlayers();
    PlayerDocument document;
    document.player = campaign.players[static_cast<std::size_t>(player)].name;
    document.seen = playerMap(twoSectors(), campaign, player);
    document.numbering = HexNumbering::Columns;
    document.labels = HexLabels::Coordinates;
    document.ink = PictureInk::Mono;
    return document;
}

TEST(PlayerDocument, ReadsBackToTheSameMapAndText) {
    // Cy owns two hexes but has explored none, so the last pass covers a player without
    // explorations.
    for (const int player : {0, 1, 2}) {
        const PlayerDocument written = documentOf(player);
        const std::string text = playerDocumentText(written);
        const PlayerDocumentRead read = readPlayerDocument(text);
        ASSERT_TRUE(read.ok) << read.error;
        // Writing the read document again must give the same bytes. That alone would miss
        // something both writings leave out, hence the comparisons with the original below.
        EXPECT_EQ(playerDocumentText(read.document), text);
        const PlayerDocument& document = read.document;
        EXPECT_EQ(document.player, written.player);
        EXPECT_EQ(document.numbering, HexNumbering::Columns);
        EXPECT_EQ(document.labels, HexLabels::Coordinates);
        EXPECT_EQ(document.ink, PictureInk::Mono);
        EXPECT_TRUE(document.seen.map.playerView) << "drawn and written as a player's map";
        EXPECT_EQ(document.seen.map.destination, Destination::Printer);
        EXPECT_EQ(document.seen.map.quadrantNumber.text, "-2.5");
        EXPECT_EQ(document.seen.map.quadrantNumber.value, -2.5F);
        // Both sectors are there for each player, even where the player has explored nothing in
        // one of them.
        ASSERT_EQ(document.seen.map.sectors.size(), 2U);
        for (std::size_t sector = 0; sector < 2; ++sector) {
            // Goes over the unexplored hexes too, which must come back just as playerMap left
            // them.
            for (std::size_t hex = 0; hex < hexesPerSector; ++hex) {
                const MapHex& expected = written.seen.map.sectors[sector].hexes[hex];
                const MapHex& got = document.seen.map.sectors[sector].hexes[hex];
                ASSERT_EQ(got.kind, expected.kind) << sector << " " << hex;
                EXPECT_EQ(got.terrainClass, expected.terrainClass);
                ASSERT_EQ(got.planetCount, expected.planetCount);
                // Compares the three places whatever planetCount says, so the unused ones must
                // match as well.
                for (std::size_t planet = 0; planet < 3; ++planet) {
                    EXPECT_EQ(got.planets[planet].planetValue.text,
                              expected.planets[planet].planetValue.text);
                    EXPECT_EQ(got.planets[planet].planetValue.value,
                              expected.planets[planet].planetValue.value);
                    EXPECT_EQ(got.planets[planet].moonCount, expected.planets[planet].moonCount);
                }
            }
        }
        // The campaigns are compared by the JSON written from them, which spares a comparison
        // field by field.
        std::string campaign;
        appendCampaignJson(campaign, document.seen.campaign);
        std::string expected;
        appendCampaignJson(expected, written.seen.campaign);
        EXPECT_EQ(campaign, expected);
    }
}

TEST(PlayerDocument, HoldsNothingThePlayerHasNotSeen) {
    // Bo: not Ada, not sector 2's values, not the secret note, not the totals.
    const std::string text = playerDocumentText(documentOf(1));
    // These are searched for as bare substrings of the whole text, so a new field whose name
    // contains "long", for one, would fail here too.
    for (const char* hidden :
         {"Ada", "7654321", "Far", "Cy's base", "the secret cache", "8888911", "long", "aaaa"}) {
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
    }
    // Guards against passing with an empty document. Cy is shown although Bo has not explored with
    // him, because he owns Vega.
    for (const char* shown : {"\"Bo\"", "\"Cy\"", "known to all", "\"23\"", "Vega"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    const Json document = Json::parse(text);
    // Only sector 1's hexes 1 and 2. The document is const, so [] cannot add a missing field and
    // needs it to be there.
    EXPECT_EQ(document["hexes"].size(), 2U);
    EXPECT_FALSE(document.contains("seed"));
    EXPECT_FALSE(document.contains("totals"));
}

// A change to a good document, and the start of the refusal it must give.
struct Refusal {
    // Shown when the case fails, to tell it from the others.
    const char* name;
    std::function<void(Json&)> change;
    const char* error;
};

TEST(PlayerDocument, RefusesWhatIsNotAPlayersMap) {
    const std::string good = playerDocumentText(documentOf(1));
    // Each case makes one change, and its error must start with the path of that change. Some
    // cases sit just past a limit: hex 0 and 1025, terrain -1 and 16, no planets and four.
    // 16777217 is 2^24 + 1, which a float rounds to 16777216, so the text and the value would
    // disagree. Faults in the campaign show two forms of path, "campaign.hexes[0]" and "campaign:
    // hexes[0].owner", and the difference is part of what is checked.
    const std::vector<Refusal> refusals{
        {"an unknown field", [](Json& d) { d["seed"] = "12:00:00.00"; }, "seed: is no field"},
        {"no campaign", [](Json& d) { d.erase("campaign"); }, "campaign: is missing"},
        {"another format", [](Json& d) { d["format"] = "korvanth-campaign"; }, "format: "},
        {"a newer version", [](Json& d) { d["formatVersion"] = 2; }, "formatVersion: is not 1"},
        {"a version as text", [](Json& d) { d["formatVersion"] = "1"; }, "formatVersion: is a string"},
        {"a player not in the campaign", [](Json& d) { d["player"] = "Ada"; }, "player: "},
        {"a quadrant with a leading zero", [](Json& d) { d["quadrant"] = "02.5"; }, "quadrant: "},
        {"a quadrant of script", [](Json& d) { d["quadrant"] = "<script>alert(1)</script>"; }, "quadrant: "},
        {"a quadrant as a number", [](Json& d) { d["quadrant"] = -2.5; }, "quadrant: is a number"},
        {"an unknown destination", [](Json& d) { d["destination"] = "tape"; }, "destination: "},
        {"an unknown numbering", [](Json& d) { d["numbering"] = "spiral"; }, "numbering: "},
        {"unknown labels", [](Json& d) { d["labels"] = "ccrr "; }, "labels: "},
        {"unknown ink", [](Json& d) { d["ink"] = nullptr; }, "ink: "},
        {"sectors out of order",
         [](Json& d) {
             // A braced list of plain numbers becomes the array [2, 1]. Both sectors are known, so
             // it is their order alone that is refused.
             d["sectors"] = {2, 1};
         },
         "sectors[0]: is not 1"},
        {"no sectors", [](Json& d) { d["sectors"] = Json::array(); }, "sectors: "},
        {"ten sectors", [](Json& d) { d["sectors"] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }, "sectors: "},
        {"a hex of an unknown field", [](Json& d) { d["hexes"][0]["name"] = "x"; },
         "hexes[0]: \"name\" is no field"},
        {"a hex of no sector", [](Json& d) { d["hexes"][1].erase("sector"); }, "hexes[1]: "},
        {"a hex of a sector not there", [](Json& d) { d["hexes"][1]["sector"] = 3; }, "hexes[1].sector: "},
        {"hex 1025", [](Json& d) { d["hexes"][1]["hex"] = 1025; }, "hexes[1].hex: "},
        {"hex 0", [](Json& d) { d["hexes"][0]["hex"] = 0; }, "hexes[0].hex: "},
        {"a hex as text", [](Json& d) { d["hexes"][0]["hex"] = "1"; }, "hexes[0].hex: "},
        {"a hex given twice", [](Json& d) { d["hexes"][1] = d["hexes"][0]; },
         "hexes[1]: the hexes are not each once"},
        {"hexes out of order", [](Json& d) { std::swap(d["hexes"][0], d["hexes"][1]); }, "hexes[1]: "},
        {"a hex both system and terrain", [](Json& d) { d["hexes"][1]["system"] = d["hexes"][0]["system"]; },
         "hexes[1]: a hex is either"},
        {"terrain class 16", [](Json& d) { d["hexes"][1]["terrain"] = 16; }, "hexes[1].terrain: "},
        {"terrain class -1", [](Json& d) { d["hexes"][1]["terrain"] = -1; }, "hexes[1].terrain: "},
        {"four planets", [](Json& d) { d["hexes"][0]["system"].push_back(d["hexes"][0]["system"][0]); },
         "hexes[0].system: "},
        {"no planets", [](Json& d) { d["hexes"][0]["system"] = Json::array(); }, "hexes[0].system: "},
        {"a value with a leading zero", [](Json& d) { d["hexes"][0]["system"][0]["value"] = "023"; },
         "hexes[0].system[0].value: "},
        {"a value with a fraction", [](Json& d) { d["hexes"][0]["system"][0]["value"] = "2.5"; },
         "hexes[0].system[0].value: "},
        {"a value no float holds", [](Json& d) { d["hexes"][0]["system"][0]["value"] = "16777217"; },
         "hexes[0].system[0].value: "},
        {"a value as a number", [](Json& d) { d["hexes"][0]["system"][0]["value"] = 23; },
         "hexes[0].system[0].value: is a number"},
        {"five moons", [](Json& d) { d["hexes"][0]["system"][0]["moons"] = 5; },
         "hexes[0].system[0].moons: "},
        {"no moons", [](Json& d) { d["hexes"][0]["system"][0]["moons"] = 0; }, "hexes[0].system[0].moons: "},
        {"a campaign naming a fingerprint",
         [](Json& d) { d["campaign"]["listing"]["sha256"] = std::string(64, 'a'); },
         "campaign.listing.sha256: "},
        {"a campaign note of a hex not explored", [](Json& d) { d["campaign"]["hexes"][0]["hex"] = 5; },
         "campaign.hexes[0]: is not one of the hexes"},
        {"a campaign owner who is no player", [](Json& d) { d["campaign"]["hexes"][0]["owner"] = "Ada"; },
         "campaign: hexes[0].owner: "},
        {"a campaign of another quadrant", [](Json& d) { d["campaign"]["listing"]["quadrant"] = "7"; },
         "campaign: listing"},
        {"a campaign nested deep",
         [](Json& d) {
             Json deep = Json::array();
             // Each pass wraps the array in another, giving 1001 levels in the end. Json::array
             // makes clear that a wrapper is meant, and moving avoids copying the growing nest at
             // each pass.
             for (int level = 0; level < 1000; ++level) deep = Json::array({std::move(deep)});
             d["campaign"]["routes"] = std::move(deep);
         },
         "campaign: nests deeper"},
    };
    for (const Refusal& refusal : refusals) {
        // Parsed afresh for each case, so that one change cannot carry over into the next.
        Json document = Json::parse(good);
        refusal.change(document);
        // Dumping this Json type sorts the fields by name, so the reader must find the fault
        // without relying on the writer's order.
        const PlayerDocumentRead read = readPlayerDocument(document.dump());
        EXPECT_FALSE(read.ok) << refusal.name;
        EXPECT_EQ(read.error.rfind(refusal.error, 0), 0U) << refusal.name << ": " << read.error;
    }
}

TEST(PlayerDocument, RefusesWhatIsNotJsonOrTooLarge) {
    // The oversized text is nothing but spaces, which is not JSON either; expecting "is larger
    // than" requires the size to be checked before parsing. The last text has the right format and
    // version, so the first thing found wrong is the missing player.
    const std::vector<std::pair<std::string, const char*>> refusals{
        {"", "the document: is not JSON"},
        {"{\"format\":", "the document: is not JSON"},
        {"[1, 2]", "the document: is an array"},
        {"\"<img src=x onerror=alert(1)>\"", "the document: is a string"},
        {std::string(largestPlayerDocument() + 1, ' '), "the document: is larger than"},
        {"{\"format\":\"korvanth-player-map\",\"formatVersion\":1}", "player: is missing"},
    };
    for (const auto& [text, error] : refusals) {
        const PlayerDocumentRead read = readPlayerDocument(text);
        // Labelled by the expected error and not by the text, which in one case is longer than the
        // largest document.
        EXPECT_FALSE(read.ok) << error;
        EXPECT_EQ(read.error.rfind(error, 0), 0U) << read.error;
    }
}

}  // namespace
}  // namespace korvanth
