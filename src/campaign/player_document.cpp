/*
 * Turns a PlayerDocument into one JSON text and takes such a text apart again, stopping at the
 * first thing wrong. Writing appends to a single string, field by field. Reading parses the whole
 * text into a Json tree, fills a QuadrantMap from it and hands the nested campaign to readCampaign
 * as text. The order of reading matters: the sectors are sized before readHex indexes them, and
 * the hexes are filled before the campaign's places are checked against them. The functions that
 * read a part return an error text, empty on success, which refused() turns into the result.
 */
#include "campaign/player_document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/campaign_file.h"
#include "common/digit_text.h"
#include "map/campaign_json.h"
#include "map/listing_parser.h"
#include "map/markup_text.h"

namespace korvanth {
namespace {

using Json = nlohmann::json;

constexpr std::string_view documentFormat = "korvanth-player-map";
constexpr int documentFormatVersion = 1;

// The names the document gives each choice are those of korvanth-map's options and files
// (map/map_model.h), and for the ink these.
constexpr std::array<ChoiceName<PictureInk>, 2> inkNames{{
    {PictureInk::Colour, "colour"},
    {PictureInk::Mono, "mono"},
}};

// This list is both what may stand at the top level and what must: readPlayerDocument refuses a
// key outside it and a document that lacks a name in it. A name added here has to be written by
// playerDocumentText too, or its own output is refused on reading.
constexpr std::array documentFields{"format",      "formatVersion", "player",  "quadrant",
                                    "destination", "numbering",     "labels",  "ink",
                                    "sectors",     "hexes",         "campaign"};
constexpr std::array hexFields{"sector", "hex", "system", "terrain"};
constexpr std::array planetFields{"value", "moons"};

// The most sectors a quadrant has, and the deepest a campaign's file nests its values:
// the campaign, its hexes, a hex, its explorers.
constexpr std::int64_t mostSectors = 9;
constexpr int deepestCampaign = 4;

// The comma comes first, so this serves every field of an object but the first; playerDocumentText
// writes "format" by hand for that reason.
void appendField(std::string& out, std::string_view name) {
    out += ',';
    appendJsonText(out, name);
    out += ':';
}

// Writes a hex as, for example, {"sector":2,"hex":5,"terrain":0}. Whatever is not a System goes
// out as terrain, so the caller must pass over Unexplored hexes first.
void appendHex(std::string& out, int sectorNumber, int hexNumber, const MapHex& hex) {
    out += "{\"sector\":";
    appendWholeNumber(out, sectorNumber);
    out += ",\"hex\":";
    appendWholeNumber(out, hexNumber);
    if (hex.kind == HexKind::System) {
        out += ",\"system\":[";
        for (int index = 0; index < hex.planetCount; ++index) {
            const ListedPlanet& planet = hex.planets[static_cast<std::size_t>(index)];
            if (index > 0) out += ',';
            out += "{\"value\":";
            // The value goes out as its text and not as the float, so that no rounding or
            // reformatting changes it before listedFieldValue reads it back.
            appendJsonText(out, planet.planetValue.text);
            out += ",\"moons\":";
            appendWholeNumber(out, planet.moonCount);
            out += '}';
        }
        out += ']';
    } else {
        out += ",\"terrain\":";
        // Terrain travels as the number of its enumerator, which readHex casts back; reordering
        // TerrainClass would change the meaning of documents already written.
        appendWholeNumber(out, static_cast<std::int64_t>(hex.terrainClass));
    }
    out += '}';
}

// A refusal: the field by its JSON path, and why.
PlayerDocumentRead refused(std::string error) {
    PlayerDocumentRead read;
    read.error = std::move(error);
    return read;
}

std::string typeName(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "true or false";
    if (value.is_null()) return "null";
    return "a number";
}

// Meant to follow a path: a formatVersion of 1.5 gives "formatVersion: is a number, not a whole
// number", since typeName has one name for whole numbers and fractions.
std::string wrongType(const std::string& what, const Json& value) {
    return "is " + typeName(value) + ", not " + what;
}

// A field's value, or null where the object lacks it.
const Json* fieldOf(const Json& object, std::string_view name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// The first key of `object` that is not one of `known`, or null.
template <std::size_t count>
const std::string* unknownKey(const Json& object, const std::array<const char*, count>& known) {
    // For an object, `key` is a reference to the key stored in it, so its address outlasts the
    // loop. The callers have each checked is_object() before.
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* name : known) found = found || key == name;
        if (!found) return &key;
    }
    return nullptr;
}

// Both bounds are included; 3.0 is a float to the parser and so gives none.
std::optional<std::int64_t> wholeIn(const Json& value, std::int64_t low, std::int64_t high) {
    if (!value.is_number_integer()) return std::nullopt;
    // An unsigned number above INT64_MAX would turn negative as int64_t: 18446744073709551615
    // would become -1. It is replaced by high + 1, which the range test then refuses, so `high`
    // must itself be below INT64_MAX.
    const std::int64_t whole = value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX
                                   ? high + 1
                                   : value.get<std::int64_t>();
    if (whole < low || whole > high) return std::nullopt;
    return whole;
}

std::string range(std::int64_t low, std::int64_t high) {
    return "a whole number from " + wholeNumberText(low) + " to " + wholeNumberText(high);
}

// The choice a text of the document names, or none.
template <typename Choice, std::size_t count>
std::optional<Choice> choiceIn(const std::array<ChoiceName<Choice>, count>& names, const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return choiceNamed(names, value.get_ref<const std::string&>());
}

// How deep `value` nests, counted without recursion, up to `limit` + 1.
int depthOf(const Json& value, int limit) {
    // Only objects and arrays count: 5 is 0 deep, [] is 1, and {"hexes":[{"explorers":[0]}]} is 4.
    // The values still to visit wait in this vector with their depths, so a deeply nested document
    // uses heap and not call stack.
    std::vector<std::pair<const Json*, int>> waiting{{&value, 1}};
    int deepest = 0;
    while (!waiting.empty()) {
        const auto [at, depth] = waiting.back();
        waiting.pop_back();
        if (!at->is_structured()) continue;
        deepest = std::max(deepest, depth);
        // Children are queued one level below a value within the limit, so the first excess is
        // exactly limit + 1 and the rest need no visit.
        if (deepest > limit) return deepest;
        for (const Json& inner : *at) waiting.push_back({&inner, depth + 1});
    }
    return deepest;
}

std::string hexPath(std::size_t index) {
    return "hexes[" + wholeNumberText(static_cast<std::int64_t>(index)) + "]";
}

// One hex of "hexes" into `map`; the error, or "".
std::string readHex(const Json& entry, const std::string& path, QuadrantMap& map, HexPlace& last) {
    if (!entry.is_object()) return path + ": " + wrongType("an object", entry);
    if (const std::string* key = unknownKey(entry, hexFields))
        return path + ": \"" + *key + "\" is no field of a hex";
    const Json* sector = fieldOf(entry, "sector");
    const Json* hex = fieldOf(entry, "hex");
    if (sector == nullptr) return path + ": the hex has no \"sector\"";
    if (hex == nullptr) return path + ": the hex has no \"hex\"";
    // The upper bound is the count of sectors the document gave, already in `map`, which keeps the
    // index into map.sectors below in range.
    const std::optional<std::int64_t> sectorNumber =
        wholeIn(*sector, 1, static_cast<std::int64_t>(map.sectors.size()));
    if (!sectorNumber) {
        return path + ".sector: is not one of the sectors (" +
               range(1, static_cast<std::int64_t>(map.sectors.size())) + ")";
    }
    const std::optional<std::int64_t> hexNumber = wholeIn(*hex, 1, hexesPerSector);
    if (!hexNumber) return path + ".hex: is not " + range(1, hexesPerSector);
    const HexPlace place{static_cast<int>(*sectorNumber), static_cast<int>(*hexNumber)};
    // Places must rise strictly: after sector 2 hex 5, hex 6 of sector 2 or hex 1 of sector 3 may
    // follow, but hex 5 again, hex 4 or anything in sector 1 is refused. This also rules out a hex
    // given twice with different contents.
    if (place.sector < last.sector || (place.sector == last.sector && place.hexNumber <= last.hexNumber)) {
        return path + ": the hexes are not each once, by sector and then by hex";
    }
    last = place;
    MapHex& shown = map.sectors[static_cast<std::size_t>(place.sector - 1)]
                        .hexes[static_cast<std::size_t>(place.hexNumber - 1)];
    const Json* system = fieldOf(entry, "system");
    const Json* terrain = fieldOf(entry, "terrain");
    if ((system == nullptr) == (terrain == nullptr))
        return path + ": a hex is either a \"system\" or a \"terrain\"";
    if (terrain != nullptr) {
        const std::optional<std::int64_t> terrainClass =
            wholeIn(*terrain, 0, static_cast<std::int64_t>(terrainClassCount) - 1);
        if (!terrainClass) {
            return path + ".terrain: is not a terrain class (" +
                   range(0, static_cast<std::int64_t>(terrainClassCount) - 1) + ")";
        }
        shown.kind = HexKind::Terrain;
        shown.terrainClass = static_cast<TerrainClass>(*terrainClass);
        return "";
    }
    if (!system->is_array()) return path + ".system: " + wrongType("an array", *system);
    // The bound is the room for planets in a MapHex, so the loop below cannot write past it, and
    // planetCount is at least 1.
    if (system->empty() || system->size() > shown.planets.size()) {
        return path + ".system: a system has one to three planets";
    }
    shown.kind = HexKind::System;
    shown.planetCount = static_cast<int>(system->size());
    for (std::size_t index = 0; index < system->size(); ++index) {
        const Json& planet = (*system)[index];
        const std::string planetPath =
            path + ".system[" + wholeNumberText(static_cast<std::int64_t>(index)) + "]";
        if (!planet.is_object()) return planetPath + ": " + wrongType("an object", planet);
        if (const std::string* key = unknownKey(planet, planetFields)) {
            return planetPath + ": \"" + *key + "\" is no field of a planet";
        }
        const Json* value = fieldOf(planet, "value");
        const Json* moons = fieldOf(planet, "moons");
        if (value == nullptr || moons == nullptr)
            return planetPath + ": a planet has a \"value\" and \"moons\"";
        if (!value->is_string()) return planetPath + ".value: " + wrongType("a string", *value);
        const std::optional<float> listed = listedFieldValue(value->get_ref<const std::string&>());
        if (!listed) return planetPath + ".value: is not a planet value as a listing writes it";
        const std::optional<std::int64_t> moonCount = wholeIn(*moons, 1, 4);
        if (!moonCount) return planetPath + ".moons: is not " + range(1, 4);
        shown.planets[index] = {{value->get<std::string>(), *listed}, *moonCount};
    }
    return "";
}

// The place is not range-checked here, so it must lie on the map; readPlayerCampaign passes only
// places from a campaign that readCampaign has accepted.
bool listed(const QuadrantMap& map, HexPlace place) {
    return map.sectors[static_cast<std::size_t>(place.sector - 1)]
               .hexes[static_cast<std::size_t>(place.hexNumber - 1)]
               .kind != HexKind::Unexplored;
}

// The player's campaign, read as its file is; the error, or "".
std::string readPlayerCampaign(const Json& given, PlayerDocument& document) {
    if (!given.is_object()) return "campaign: " + wrongType("an object", given);
    // Checked before dump() below, which recurses into nested values and would use call stack for
    // each level.
    if (depthOf(given, deepestCampaign) > deepestCampaign)
        return "campaign: nests deeper than a campaign does";
    const Json* listing = fieldOf(given, "listing");
    if (listing == nullptr || !listing->is_object()) return "campaign.listing: is not an object";
    const Json* sha256 = fieldOf(*listing, "sha256");
    // playerMap carries over only the quadrant and the run of the listing, and this holds a
    // document to the same rule.
    if (sha256 == nullptr || !sha256->is_string() || !sha256->get_ref<const std::string&>().empty()) {
        return "campaign.listing.sha256: a player's campaign names no fingerprint (\"\")";
    }
    const Json* run = fieldOf(*listing, "run");
    const std::optional<std::int64_t> runNumber =
        run == nullptr ? std::nullopt : wholeIn(*run, 1, static_cast<std::int64_t>(maxListingsInAFile));
    if (!runNumber)
        return "campaign.listing.run: is not " + range(1, static_cast<std::int64_t>(maxListingsInAFile));
    // No listing is at hand, so the identity to compare with is put together from the document's
    // quadrant number and the campaign's own run.
    const ListingIdentity identity{document.seen.map.quadrantNumber.text, static_cast<int>(*runNumber), ""};
    // The subtree is written out as text again so that readCampaign applies the same checks as to
    // a file. Naming that file "campaign" makes its errors start like the other paths here. The
    // replace handler keeps dump() from throwing on text that is not valid UTF-8.
    CampaignRead read = readCampaign("campaign", given.dump(-1, ' ', false, Json::error_handler_t::replace),
                                     document.seen.map, document.numbering, identity);
    if (!read.ok) return read.error;
    const int player = playerNamed(read.campaign, document.player);
    if (player == noPlayer) return "player: is not one of the campaign's players";
    // What the campaign says of a hex is of one the player has explored.
    for (std::size_t index = 0; index < read.campaign.hexes.size(); ++index) {
        if (!listed(document.seen.map, read.campaign.hexes[index].place)) {
            return "campaign.hexes[" + wholeNumberText(static_cast<std::int64_t>(index)) +
                   "]: is not one of the hexes";
        }
    }
    for (std::size_t index = 0; index < read.campaign.routes.size(); ++index) {
        const CampaignRoute& route = read.campaign.routes[index];
        // playerMap keeps a route only with both ends explored, and the same is demanded here.
        if (!listed(document.seen.map, route.from) || !listed(document.seen.map, route.to)) {
            return "campaign.routes[" + wholeNumberText(static_cast<std::int64_t>(index)) +
                   "]: an end is not one of the hexes";
        }
    }
    document.seen.campaign = std::move(read.campaign);
    return "";
}

}  // namespace

std::string playerDocumentText(const PlayerDocument& document) {
    const QuadrantMap& map = document.seen.map;
    std::string out = "{\"format\":";
    appendJsonText(out, documentFormat);
    out += ",\"formatVersion\":";
    appendWholeNumber(out, documentFormatVersion);
    appendField(out, "player");
    appendJsonText(out, document.player);
    appendField(out, "quadrant");
    appendJsonText(out, map.quadrantNumber.text);
    appendField(out, "destination");
    appendJsonText(out, nameOf(destinationNames, map.destination));
    appendField(out, "numbering");
    appendJsonText(out, nameOf(numberingNames, document.numbering));
    appendField(out, "labels");
    appendJsonText(out, nameOf(labelsNames, document.labels));
    appendField(out, "ink");
    appendJsonText(out, nameOf(inkNames, document.ink));
    appendField(out, "sectors");
    out += '[';
    for (const MapSector& sector : map.sectors) {
        if (&sector != &map.sectors.front()) out += ',';
        appendWholeNumber(out, sector.sectorNumber);
    }
    out += ']';
    appendField(out, "hexes");
    out += '[';
    // Kept across both loops, because a sector may have no hex to write, and the comma depends on
    // any hex before it in the whole map.
    bool first = true;
    for (const MapSector& sector : map.sectors) {
        for (std::size_t index = 0; index < sector.hexes.size(); ++index) {
            if (sector.hexes[index].kind == HexKind::Unexplored) continue;
            if (!first) out += ',';
            // With the sectors numbered 1, 2 and on, this walk gives the rising places readHex
            // insists on. The hex number is the index in the sector plus one, whatever `numbering`
            // says.
            appendHex(out, sector.sectorNumber, static_cast<int>(index) + 1, sector.hexes[index]);
            first = false;
        }
    }
    out += ']';
    appendField(out, "campaign");
    appendCampaignJson(out, document.seen.campaign);
    out += '}';
    return out;
}

// A campaign's own limit plus 8 MiB (8 shifted by 20 bits, 8388608 bytes) for the rest of the
// document.
std::size_t largestPlayerDocument() { return largestCampaignFile() + (std::size_t{8} << 20); }

PlayerDocumentRead readPlayerDocument(std::string_view text) {
    if (text.size() > largestPlayerDocument()) {
        return refused("the document: is larger than " +
                       wholeNumberText(static_cast<std::int64_t>(largestPlayerDocument())) + " bytes");
    }
    // The false turns the parser's exceptions off; bad JSON comes back as a discarded value
    // instead.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return refused("the document: is not JSON");
    if (!root.is_object()) return refused("the document: " + wrongType("an object", root));
    if (const std::string* key = unknownKey(root, documentFields)) {
        return refused(*key + ": is no field of a player's map");
    }
    // operator[] on a const Json requires the key to exist, so this loop has to run before the
    // root[...] lookups below.
    for (const char* name : documentFields) {
        if (fieldOf(root, name) == nullptr) return refused(std::string(name) + ": is missing");
    }
    const Json& format = root["format"];
    if (!format.is_string() || format.get_ref<const std::string&>() != documentFormat) {
        return refused("format: is not \"" + std::string(documentFormat) + "\"");
    }
    const Json& version = root["formatVersion"];
    if (!version.is_number_integer())
        return refused("formatVersion: " + wrongType("a whole number", version));
    if (!wholeIn(version, documentFormatVersion, documentFormatVersion)) {
        return refused("formatVersion: is not " + wholeNumberText(documentFormatVersion) +
                       " (a larger one is made by a newer korvanth)");
    }

    // Filled in place from here on, but each refusal returns a fresh result instead, so a
    // half-read document never reaches the caller.
    PlayerDocumentRead read;
    PlayerDocument& document = read.document;
    const Json& player = root["player"];
    if (!player.is_string()) return refused("player: " + wrongType("a string", player));
    document.player = player.get<std::string>();
    const Json& quadrant = root["quadrant"];
    if (!quadrant.is_string()) return refused("quadrant: " + wrongType("a string", quadrant));
    const std::optional<float> quadrantValue = listedItemValue(quadrant.get_ref<const std::string&>());
    if (!quadrantValue) return refused("quadrant: is not a quadrant number as a listing writes it");
    QuadrantMap& map = document.seen.map;
    map.playerView = true;  // what the writers leave out of a player's map, they leave out here
    map.quadrantNumber = {quadrant.get<std::string>(), *quadrantValue};

    const std::optional<Destination> destination = choiceIn(destinationNames, root["destination"]);
    if (!destination) return refused("destination: is not " + choiceWords(destinationNames, "\""));
    map.destination = *destination;
    const std::optional<HexNumbering> numbering = choiceIn(numberingNames, root["numbering"]);
    if (!numbering) return refused("numbering: is not " + choiceWords(numberingNames, "\""));
    document.numbering = *numbering;
    const std::optional<HexLabels> labels = choiceIn(labelsNames, root["labels"]);
    if (!labels) return refused("labels: is not " + choiceWords(labelsNames, "\""));
    document.labels = *labels;
    const std::optional<PictureInk> ink = choiceIn(inkNames, root["ink"]);
    if (!ink) return refused("ink: is not " + choiceWords(inkNames, "\""));
    document.ink = *ink;

    // The sectors a listing has: 1, 2 and on, as many as the quadrant has.
    const Json& sectors = root["sectors"];
    if (!sectors.is_array()) return refused("sectors: " + wrongType("an array", sectors));
    if (sectors.empty() || sectors.size() > static_cast<std::size_t>(mostSectors)) {
        return refused("sectors: a quadrant has one to " + wholeNumberText(mostSectors) + " sectors");
    }
    map.sectors.resize(sectors.size());
    for (std::size_t index = 0; index < sectors.size(); ++index) {
        const auto number = static_cast<std::int64_t>(index) + 1;
        // Entry by entry the array must be 1, 2, 3 and so on: [1,3] is refused with "sectors[1]:
        // is not 2", the path counting from 0 and the sectors from 1.
        if (!wholeIn(sectors[index], number, number)) {
            return refused("sectors[" + wholeNumberText(number - 1) + "]: is not " + wholeNumberText(number));
        }
        MapSector& sector = map.sectors[index];
        sector.sectorNumber = static_cast<int>(number);
        // readHex touches only the hexes that are given, so the others keep this kind.
        for (MapHex& hex : sector.hexes) hex.kind = HexKind::Unexplored;
    }

    const Json& hexes = root["hexes"];
    if (!hexes.is_array()) return refused("hexes: " + wrongType("an array", hexes));
    HexPlace last{0, 0};
    for (std::size_t index = 0; index < hexes.size(); ++index) {
        const std::string error = readHex(hexes[index], hexPath(index), map, last);
        if (!error.empty()) return refused(error);
    }
    // Last, because it needs the quadrant, the numbering, the player and every explored hex
    // already in `document`.
    if (std::string error = readPlayerCampaign(root["campaign"], document); !error.empty()) {
        return refused(std::move(error));
    }
    read.ok = true;
    return read;
}

}  // namespace korvanth
