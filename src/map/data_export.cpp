#include "map/data_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>

#include "common/terrain_table.h"
#include "layout/listing_layout.h"
#include "map/markup_text.h"

namespace korvanth {

namespace {

using namespace std::string_view_literals;

std::string_view exportName(TerrainClass terrainClass) { return terrainRow(terrainClass).displayName; }

std::string_view destinationName(Destination destination) { return nameOf(destinationNames, destination); }

std::string_view numberingName(HexNumbering numbering) { return nameOf(numberingNames, numbering); }

void appendJsonKey(std::string& out, std::string_view key) {
    appendJsonText(out, key);
    out += ':';
}

// The hexes' rows are put together in a batch, with no call for each field, appended to
// the output when the next row might not fit: a few thousand characters at a time
// instead of a few at a time. Some fifty rows: the batch stays in the first-level cache
// from its filling to its copying, and its append costs little for each row.
constexpr std::size_t batchBytes = 2048;

// RFC 4180: a field that holds a comma, a quote or a line break is put in quotes, and
// a quote in it is doubled. Every other field stands as it is.
constexpr bool needsCsvQuotes(std::string_view text) {
    for (const char character : text) {
        if (character == ',' || character == '"' || character == '\r' || character == '\n') return true;
    }
    return false;
}

// The most a text can take as a CSV field: every character a doubled quote, and the quotes.
constexpr std::size_t csvTextRoom(std::string_view text) { return 2 * text.size() + 2; }

char* putCsvText(char* at, std::string_view text) {
    if (!needsCsvQuotes(text)) return putText(at, text);
    *at++ = '"';
    for (const char character : text) {
        if (character == '"') *at++ = '"';
        *at++ = character;
    }
    *at++ = '"';
    return at;
}

// What a system hex's row needs beyond its fixed fields: its planets' value texts, quoted
// at worst, and their separators.
std::size_t planetValuesRoom(const MapHex& hex) {
    std::size_t room = 0;
    for (int index = 0; index < hex.planetCount; ++index) {
        room += csvTextRoom(hex.planets[static_cast<std::size_t>(index)].planetValue.text) + 1;
    }
    return room;
}

// Texts made once and put for many hexes are kept with a block of room after them, so
// that one of up to `blockBytes` characters is copied as that fixed-size block, in a few
// moves, instead of by a call that copies its length. What the block puts past the text
// is overwritten by what follows it; each row's room has a block to spare for it.
constexpr std::size_t blockBytes = 64;

struct PaddedText {
    std::string chars;  // the text, then a block of room
    std::size_t size = 0;
};

PaddedText padded(std::string text) {
    const std::size_t size = text.size();
    text.resize(size + blockBytes);
    return {std::move(text), size};
}

inline char* putPadded(char* at, const PaddedText& text) {
    if (text.size <= blockBytes) {
        std::memcpy(at, text.chars.data(), blockBytes);
    } else {
        std::memcpy(at, text.chars.data(), text.size);
    }
    return at + text.size;
}

// A terrain hex's row ends the same for every hex of its class: the texts are made once
// for an export, not once a hex.
using TerrainEndings = std::array<PaddedText, terrainClassCount>;

std::size_t longest(const TerrainEndings& endings) {
    std::size_t length = 0;
    for (const PaddedText& ending : endings) length = std::max(length, ending.size);
    return length;
}

// The fields of a hex, one for each column, in order. The JSON's hexes give theirs by the
// same names, and a planet's two fields go by the names of its pair in every place.
enum class CsvColumn {
    Quadrant,
    Sector,
    Hex,
    Coordinate,
    Subsector,
    Column,
    Row,
    Kind,
    Planets,
    PlanetValue,
    PlanetMoons,
    Terrain
};

// What a CSV field is the same for: every row of a sector, every hex of one number in
// every sector, or (a system's being its own) every terrain hex of one class.
enum class CsvScope { Sector, Place, Contents };

struct CsvColumnRow {
    CsvColumn column;
    std::string_view name;
    CsvScope scope;
    std::size_t planet = 0;  // which planet, from 0, for a planet's value and moons
};

// The header and every row, whichever way it is put together, are made from this list. A
// planet the system lacks and the terrain of a system are empty, as are a terrain hex's
// planets.
constexpr std::array<CsvColumnRow, 16> csvColumns{{
    {CsvColumn::Quadrant, "quadrant", CsvScope::Sector},
    {CsvColumn::Sector, "sector", CsvScope::Sector},
    {CsvColumn::Hex, "hex", CsvScope::Place},
    {CsvColumn::Coordinate, "coordinate", CsvScope::Place},
    {CsvColumn::Subsector, "subsector", CsvScope::Place},
    {CsvColumn::Column, "column", CsvScope::Place},
    {CsvColumn::Row, "row", CsvScope::Place},
    {CsvColumn::Kind, "kind", CsvScope::Contents},
    {CsvColumn::Planets, "planets", CsvScope::Contents},
    {CsvColumn::PlanetValue, "planet1Value", CsvScope::Contents, 0},
    {CsvColumn::PlanetMoons, "planet1Moons", CsvScope::Contents, 0},
    {CsvColumn::PlanetValue, "planet2Value", CsvScope::Contents, 1},
    {CsvColumn::PlanetMoons, "planet2Moons", CsvScope::Contents, 1},
    {CsvColumn::PlanetValue, "planet3Value", CsvScope::Contents, 2},
    {CsvColumn::PlanetMoons, "planet3Moons", CsvScope::Contents, 2},
    {CsvColumn::Terrain, "terrain", CsvScope::Contents},
}};

// A row is put together from pieces made once for many rows, one for each scope:
// the columns of a scope follow each other.
constexpr bool scopesFollowEachOther() {
    for (std::size_t index = 1; index < csvColumns.size(); ++index) {
        if (csvColumns[index].scope < csvColumns[index - 1].scope) return false;
    }
    return true;
}
static_assert(scopesFollowEachOther(), "a CSV row's pieces are whole columns in order");

// Each planet a system can have has its value and its moons, in planet order.
constexpr bool everyPlanetHasItsPair() {
    std::size_t pairs = 0;
    for (std::size_t index = 0; index < csvColumns.size(); ++index) {
        if (csvColumns[index].column != CsvColumn::PlanetValue) continue;
        const CsvColumnRow& moons = csvColumns[index + 1];
        if (csvColumns[index].planet != pairs || moons.column != CsvColumn::PlanetMoons ||
            moons.planet != pairs) {
            return false;
        }
        ++pairs;
    }
    return pairs == std::tuple_size_v<decltype(MapHex::planets)>;
}
static_assert(everyPlanetHasItsPair(), "a value and moons column for each planet, in order");

constexpr std::string_view columnName(CsvColumn column, std::size_t planet = 0) {
    for (const CsvColumnRow& row : csvColumns) {
        if (row.column == column && row.planet == planet) return row.name;
    }
    return {};
}

// With a campaign, the columns after those of the listing, in this order: what the
// campaign says of the hex, by the same names in the CSV's header and the JSON's hexes.
enum class CampaignColumn { Name, Owner, Notes, NotesPublic, Explorers };

constexpr std::array<std::pair<CampaignColumn, std::string_view>, 5> campaignColumns{{
    {CampaignColumn::Name, "name"},
    {CampaignColumn::Owner, "owner"},
    {CampaignColumn::Notes, "notes"},
    {CampaignColumn::NotesPublic, "notesPublic"},
    {CampaignColumn::Explorers, "explorers"},
}};

// The CSV cell of several explorers.
constexpr std::string_view explorerSeparator = "; ";

// The campaign's note of each hex of a sector, by hex number from 1; none for a hex it
// says nothing of.
using SectorNotes = std::array<const HexNote*, hexesPerSector + 1>;

SectorNotes sectorNotes(const Campaign& campaign, int sectorNumber) {
    SectorNotes notes{};
    for (const HexNote& note : campaign.hexes) {
        if (note.place.sector == sectorNumber) notes[static_cast<std::size_t>(note.place.hexNumber)] = &note;
    }
    return notes;
}

std::string_view playerName(const Campaign& campaign, int player) {
    return campaign.players[static_cast<std::size_t>(player)].name;
}

// Each hex's number, coordinate, subsector, column and row are the same in every sector:
// their texts are made once for an export, hex n's at (n - 1) * placeBytes, each copied as
// a whole slot.
constexpr std::size_t placeBytes = 80;

// Hex numbers have four digits at most, columns and rows two, coordinates four and
// subsectors one, each JSON text with its quotes.
static_assert(hexesPerSector < 10000 && hexesPerSide < 100, "a hex's numbers are short");
constexpr std::size_t placeNumbersRoom = 4 + (4 + 2) + (1 + 2) + 2 + 2;

constexpr std::size_t placeNamesRoom() {
    std::size_t room = 0;
    for (const CsvColumnRow& row : csvColumns) {
        if (row.scope == CsvScope::Place) room += row.name.size() + 4;
    }
    return room;
}
static_assert(placeNamesRoom() + placeNumbersRoom + 2 <= placeBytes, "a hex's place fits its slot");

struct HexPlaces {
    std::string chars;
    std::array<std::uint8_t, hexesPerSector> sizes{};
};

// Each slot is what `putPlace(slot, hexNumber, position)` puts there.
template <typename PutPlace>
HexPlaces hexPlaces(HexNumbering numbering, PutPlace putPlace) {
    HexPlaces places;
    // A slot's pieces may be put as blocks, which the next slot overwrites: the last one's
    // has a block to spare after it.
    places.chars.resize(placeBytes * hexesPerSector + blockBytes);
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        char* const slot = places.chars.data() + placeBytes * static_cast<std::size_t>(hexNumber - 1);
        char* const end = putPlace(slot, hexNumber, hexPosition(hexNumber, numbering));
        places.sizes[static_cast<std::size_t>(hexNumber - 1)] = static_cast<std::uint8_t>(end - slot);
    }
    return places;
}

inline char* putPlace(char* at, const HexPlaces& places, int hexNumber) {
    const auto index = static_cast<std::size_t>(hexNumber - 1);
    std::memcpy(at, places.chars.data() + placeBytes * index, placeBytes);
    return at + places.sizes[index];
}

// Room for all of a hex row but its words and the texts counted by their lengths (the CSV's
// quadrant and sector, a terrain ending, the JSON's keys, the planet values): a comma or
// brace, its place's slot, at most four numbers more (the planet count and three moon
// counts), and the block to spare.
constexpr std::size_t rowRoom = 1 + placeBytes + 4 * wholeNumberRoom + blockBytes;

// A CSV system row's words: its commas, "system" and the line end.
constexpr std::size_t csvContentsWordsRoom = csvColumns.size() + 16;

// ---- CSV

// A spreadsheet reads a cell that begins with one of these as a formula: a text of the
// campaign's that does is written after an apostrophe, which keeps it text.
constexpr std::string_view formulaStarts = "=+-@\t\r";

void appendCsvUserText(std::string& out, std::string_view text) {
    const bool inert = !text.empty() && formulaStarts.find(text.front()) != std::string_view::npos;
    const bool quoted = needsCsvQuotes(text);
    if (quoted) out += '"';
    if (inert) out += '\'';
    for (const char character : text) {
        if (quoted && character == '"') out += '"';
        out += character;
    }
    if (quoted) out += '"';
}

// The campaign's cells of a hex, each after a comma; a hex it says nothing of has empty
// cells and notes that are not public.
void appendCampaignCsvCells(std::string& out, const Campaign& campaign, const HexNote* note) {
    static const HexNote none;
    const HexNote& hex = note != nullptr ? *note : none;
    for (const auto& [column, name] : campaignColumns) {
        out += ',';
        switch (column) {
            case CampaignColumn::Name:
                appendCsvUserText(out, hex.name);
                break;
            case CampaignColumn::Owner:
                if (hex.owner != noPlayer) appendCsvUserText(out, playerName(campaign, hex.owner));
                break;
            case CampaignColumn::Notes:
                appendCsvUserText(out, hex.notes);
                break;
            case CampaignColumn::NotesPublic:
                out += hex.notesPublic ? "true" : "false";
                break;
            case CampaignColumn::Explorers: {
                std::string explorers;
                for (const int player : hex.explorers) {
                    if (!explorers.empty()) explorers += explorerSeparator;
                    explorers += playerName(campaign, player);
                }
                appendCsvUserText(out, explorers);
                break;
            }
        }
    }
}

// What a row's fields are made of.
struct CsvRowSource {
    std::string_view quadrant;
    int sectorNumber = 0;
    int hexNumber = 0;
    HexPosition position;
    const MapHex* hex = nullptr;
};

// The field of column `index`. Each row's fields are put by a list made when the program is
// built, one piece for each column, with no choice among the columns as it runs.
template <std::size_t index>
char* putCsvField(char* at, const CsvRowSource& row) {
    constexpr CsvColumnRow column = csvColumns[index];
    const MapHex& hex = *row.hex;
    const bool system = hex.kind == HexKind::System;
    if constexpr (column.column == CsvColumn::Quadrant) {
        return putCsvText(at, row.quadrant);
    } else if constexpr (column.column == CsvColumn::Sector) {
        return putWholeNumber(at, row.sectorNumber);
    } else if constexpr (column.column == CsvColumn::Hex) {
        return putWholeNumber(at, row.hexNumber);
    } else if constexpr (column.column == CsvColumn::Coordinate) {
        return putCoordinate(at, row.position);
    } else if constexpr (column.column == CsvColumn::Subsector) {
        *at = subsectorLetter(subsectorIndex(row.position));
        return at + 1;
    } else if constexpr (column.column == CsvColumn::Column) {
        return putWholeNumber(at, row.position.column);
    } else if constexpr (column.column == CsvColumn::Row) {
        return putWholeNumber(at, row.position.row);
    } else if constexpr (column.column == CsvColumn::Kind) {
        return putText(at, system ? "system"sv : "terrain"sv);
    } else if constexpr (column.column == CsvColumn::Planets) {
        return putWholeNumber(at, system ? hex.planetCount : 0);
    } else if constexpr (column.column == CsvColumn::PlanetValue) {
        if (!system || column.planet >= static_cast<std::size_t>(hex.planetCount)) return at;
        return putCsvText(at, hex.planets[column.planet].planetValue.text);
    } else if constexpr (column.column == CsvColumn::PlanetMoons) {
        if (!system || column.planet >= static_cast<std::size_t>(hex.planetCount)) return at;
        return putWholeNumber(at, hex.planets[column.planet].moonCount);
    } else {
        static_assert(column.column == CsvColumn::Terrain);
        return system ? at : putCsvText(at, exportName(hex.terrainClass));
    }
}

// Calls `put.template operator()<index>()` for the index of every column of `scope`, in order.
template <CsvScope scope, typename Put, std::size_t... index>
void forColumnsOf(Put&& put, std::index_sequence<index...>) {
    (
        [&] {
            if constexpr (csvColumns[index].scope == scope) put.template operator()<index>();
        }(),
        ...);
}

template <CsvScope scope, typename Put>
void forColumnsOf(Put&& put) {
    forColumnsOf<scope>(put, std::make_index_sequence<csvColumns.size()>());
}

// The fields of the columns of `scope`, each after a comma but the row's first.
template <CsvScope scope>
char* putCsvFields(char* at, const CsvRowSource& row) {
    forColumnsOf<scope>([&]<std::size_t index>() {
        if constexpr (index > 0) *at++ = ',';
        at = putCsvField<index>(at, row);
    });
    return at;
}

// RFC 4180's line end, which the spreadsheets write and read.
constexpr std::string_view csvLineEnd = "\r\n";

// Room for the fields of any scope of `row`: its texts, and numbers and fixed words.
std::size_t csvFieldsRoom(const CsvRowSource& row) {
    const bool system = row.hex->kind == HexKind::System;
    return csvTextRoom(row.quadrant) +
           (system ? planetValuesRoom(*row.hex) : csvTextRoom(exportName(row.hex->terrainClass))) +
           csvContentsWordsRoom + rowRoom;
}

// The fields of `scope` as a text, for a piece made once for many rows.
template <CsvScope scope>
std::string csvFieldsText(const CsvRowSource& row) {
    std::string text(csvFieldsRoom(row), '\0');
    text.resize(static_cast<std::size_t>(putCsvFields<scope>(text.data(), row) - text.data()));
    return text;
}

void appendCsvHeader(std::string& out, const Campaign* campaign) {
    for (const CsvColumnRow& column : csvColumns) {
        if (&column != &csvColumns.front()) out += ',';
        out += column.name;
    }
    if (campaign != nullptr) {
        for (const auto& column : campaignColumns) {
            out += ',';
            out += column.second;
        }
    }
    out += csvLineEnd;
}

// A terrain hex's contents and the line end (or, with a campaign's cells to follow, not),
// for each class.
TerrainEndings csvTerrainEndings(bool lineEnd) {
    TerrainEndings endings;
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        MapHex hex;
        hex.kind = HexKind::Terrain;
        hex.terrainClass = static_cast<TerrainClass>(index);
        std::string ending = csvFieldsText<CsvScope::Contents>({{}, 0, 0, {}, &hex});
        if (lineEnd) ending += csvLineEnd;
        endings[index] = padded(std::move(ending));
    }
    return endings;
}

// One row per hex of the sector, in hex order (on a player's map, per hex explored); with a
// campaign, its cells at the end.
void putCsvRows(TextBatch& rows, const QuadrantMap& map, const MapSector& sector, const HexPlaces& places,
                const TerrainEndings& endings, const Campaign* campaign) {
    const SectorNotes notes =
        campaign != nullptr ? sectorNotes(*campaign, sector.sectorNumber) : SectorNotes{};
    const CsvRowSource sectorRow{map.quadrantNumber.text, sector.sectorNumber, 0, {}, &sector.hexes[0]};
    const PaddedText lead = padded(csvFieldsText<CsvScope::Sector>(sectorRow));
    const std::size_t fixedRoom = lead.size + longest(endings) + csvContentsWordsRoom + rowRoom;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        if (hex.kind == HexKind::Unexplored) continue;
        const bool system = hex.kind == HexKind::System;
        makeRoom(rows, fixedRoom + (system ? planetValuesRoom(hex) : 0));
        char* at = putPadded(rows.at, lead);
        at = putPlace(at, places, hexNumber);
        if (system) {
            at = putCsvFields<CsvScope::Contents>(at, {{}, 0, hexNumber, {}, &hex});
            if (campaign == nullptr) at = putText(at, csvLineEnd);
        } else {
            at = putPadded(at, endings[static_cast<std::size_t>(hex.terrainClass)]);
        }
        rows.at = at;
        if (campaign == nullptr) continue;
        // The campaign's texts, of any length, go straight into the output.
        appendBatch(rows);
        appendCampaignCsvCells(*rows.out, *campaign, notes[static_cast<std::size_t>(hexNumber)]);
        *rows.out += csvLineEnd;
    }
}

// ---- JSON

// `,"name":`, or without the comma for the first key of an object.
std::string jsonKeyText(std::string_view name, bool first = false) {
    std::string text = first ? "" : ",";
    appendJsonKey(text, name);
    return text;
}

constexpr std::size_t placeColumnCount = [] {
    std::size_t count = 0;
    for (const CsvColumnRow& column : csvColumns) count += column.scope == CsvScope::Place;
    return count;
}();

// The keys of a hex's place, `\n{"hex":` first, then `,"coordinate":` and the others,
// made once for an export.
using JsonPlaceKeys = std::array<PaddedText, placeColumnCount>;

JsonPlaceKeys jsonPlaceKeys() {
    JsonPlaceKeys keys;
    std::size_t at = 0;
    forColumnsOf<CsvScope::Place>([&]<std::size_t index>() {
        const std::string_view name = csvColumns[index].name;
        keys[at] = padded(at == 0 ? "\n{" + jsonKeyText(name, true) : jsonKeyText(name));
        ++at;
    });
    return keys;
}

// A hex's place by the CSV's names, its coordinate and subsector as JSON texts: they are
// digits and a letter, which need no escapes.
char* putJsonPlace(char* at, const JsonPlaceKeys& keys, int hexNumber, HexPosition position) {
    MapHex hex;
    const CsvRowSource row{{}, 0, hexNumber, position, &hex};
    std::size_t key = 0;
    forColumnsOf<CsvScope::Place>([&]<std::size_t index>() {
        at = putPadded(at, keys[key++]);
        constexpr CsvColumn column = csvColumns[index].column;
        constexpr bool text = column == CsvColumn::Coordinate || column == CsvColumn::Subsector;
        if constexpr (text) *at++ = '"';
        at = putCsvField<index>(at, row);
        if constexpr (text) *at++ = '"';
    });
    return at;
}

// The keys of a system hex's contents, made once for an export: `,"kind":"system","planets":`
// and each planet's `,"planetNValue":` and `,"planetNMoons":`.
struct JsonSystemKeys {
    PaddedText lead;
    std::array<PaddedText, 3> values;
    std::array<PaddedText, 3> moons;
    std::size_t room = 0;  // the longest contents but the numbers
};

JsonSystemKeys jsonSystemKeys() {
    JsonSystemKeys keys;
    std::string lead = jsonKeyText(columnName(CsvColumn::Kind));
    appendJsonText(lead, "system");
    lead += jsonKeyText(columnName(CsvColumn::Planets));
    keys.lead = padded(std::move(lead));
    keys.room = keys.lead.size + 1;
    for (std::size_t planet = 0; planet < keys.values.size(); ++planet) {
        keys.values[planet] = padded(jsonKeyText(columnName(CsvColumn::PlanetValue, planet)));
        keys.moons[planet] = padded(jsonKeyText(columnName(CsvColumn::PlanetMoons, planet)));
        keys.room += keys.values[planet].size + keys.moons[planet].size;
    }
    return keys;
}

// A terrain hex's contents, `,"kind":"terrain","terrain":"name"}`, for each class; without
// the closing brace when a campaign's fields follow.
TerrainEndings jsonTerrainEndings(bool closed) {
    TerrainEndings endings;
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        std::string ending = jsonKeyText(columnName(CsvColumn::Kind));
        appendJsonText(ending, "terrain");
        ending += jsonKeyText(columnName(CsvColumn::Terrain));
        appendJsonText(ending, exportName(static_cast<TerrainClass>(index)));
        if (closed) ending += '}';
        endings[index] = padded(std::move(ending));
    }
    return endings;
}

// The campaign's fields of a hex, each after a comma: a hex it says nothing of has empty
// texts, no owner (null), notes that are not public and no explorers.
void appendCampaignJsonFields(std::string& out, const Campaign& campaign, const HexNote* note) {
    static const HexNote none;
    const HexNote& hex = note != nullptr ? *note : none;
    for (const auto& [column, name] : campaignColumns) {
        out += ',';
        appendJsonKey(out, name);
        switch (column) {
            case CampaignColumn::Name:
                appendJsonText(out, hex.name);
                break;
            case CampaignColumn::Owner:
                if (hex.owner == noPlayer) {
                    out += "null";
                } else {
                    appendJsonText(out, playerName(campaign, hex.owner));
                }
                break;
            case CampaignColumn::Notes:
                appendJsonText(out, hex.notes);
                break;
            case CampaignColumn::NotesPublic:
                out += hex.notesPublic ? "true" : "false";
                break;
            case CampaignColumn::Explorers:
                out += '[';
                for (std::size_t index = 0; index < hex.explorers.size(); ++index) {
                    if (index > 0) out += ',';
                    appendJsonText(out, playerName(campaign, hex.explorers[index]));
                }
                out += ']';
                break;
        }
    }
}

// A tally beyond the float range has no JSON number: it is the listing's text, "INF".
void appendJsonCount(std::string& out, std::string_view key, const ListedNumber& number) {
    appendJsonKey(out, key);
    if (std::isfinite(number.value)) {
        appendFloat(out, number.value);
    } else {
        appendJsonText(out, number.text);
    }
}

// The report's counts named for what they count, in the order of its lines: systems,
// those of them with a second planet and with a third (a sector's summary gives these
// three too), every planet's moons, and the sum of every planet's value.
constexpr std::array<std::string_view, 5> totalCountNames{
    "systems", "systemsWithSecondPlanet", "systemsWithThirdPlanet", "moons", "planetValueSum"};
constexpr std::size_t summaryCountCount = 3;
static_assert(std::tuple_size_v<decltype(DestinationLayout::totalLabels)> == totalCountNames.size() &&
                  std::tuple_size_v<decltype(DestinationLayout::summaryLabels)> == summaryCountCount,
              "a name for each line of the summary and the report");

// A label as the listing writes it, without the blanks that align its line.
std::string_view labelWords(std::string_view label) {
    const std::size_t first = label.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return label.substr(first, label.find_last_not_of(' ') + 1 - first);
}

// `"labels":{...}`: the listing's label of each count, by the count's name.
template <std::size_t size>
void appendJsonLabels(std::string& out, const std::array<std::string_view, size>& labels) {
    appendJsonKey(out, "labels");
    out += '{';
    for (std::size_t index = 0; index < size; ++index) {
        out += jsonKeyText(totalCountNames[index], index == 0);
        appendJsonText(out, labelWords(labels[index]));
    }
    out += '}';
}

// The counts of a line each, by their names, the first without its comma.
template <std::size_t size>
void appendJsonCounts(std::string& out, const std::array<const ListedNumber*, size>& counts) {
    for (std::size_t index = 0; index < size; ++index) {
        if (index > 0) out += ',';
        appendJsonCount(out, totalCountNames[index], *counts[index]);
    }
}

// The opening of the JSON document: the format's version, quadrant number, destination,
// numbering and the start of the sector list.
void appendJsonOpening(std::string& out, const QuadrantMap& map, HexNumbering numbering) {
    out += "{\n";
    appendJsonKey(out, "formatVersion");
    appendWholeNumber(out, exportFormatVersion);
    out += ",\n";
    appendJsonKey(out, "quadrant");
    appendFloat(out, map.quadrantNumber.value);
    out += ",\n";
    appendJsonKey(out, "destination");
    appendJsonText(out, destinationName(map.destination));
    out += ",\n";
    appendJsonKey(out, "numbering");
    appendJsonText(out, numberingName(numbering));
    out += ",\n";
    appendJsonKey(out, "sectors");
    out += "[";
}

// What every sector's object is put together with, made once for an export.
struct JsonSectorPieces {
    HexPlaces places;
    TerrainEndings endings;
    JsonSystemKeys systemKeys;
    std::string labels;  // `,\n"labels":{...}`, the same for every sector
    const Campaign* campaign = nullptr;
    bool summaries = true;  // a player's map has none
};

// One sector object with its summary and its hexes, the CSV's fields for each; a system
// hex leaves out the terrain and a terrain hex the planets, and a player's map its
// unexplored hexes. `first` leaves out the comma.
void putJsonSector(TextBatch& rows, const MapSector& sector, bool first, const JsonSectorPieces& pieces) {
    std::string head = first ? "\n{\"sector\":" : ",\n{\"sector\":";
    appendWholeNumber(head, sector.sectorNumber);
    if (pieces.summaries) {
        head += ',';
        appendJsonCounts(head,
                         std::array{&sector.singleSystems, &sector.binarySystems, &sector.tripleSystems});
        head += pieces.labels;
    }
    head += ",\n\"hexes\":["sv;
    makeRoom(rows, head.size());
    rows.at = putText(rows.at, head);
    const JsonSystemKeys& keys = pieces.systemKeys;
    const std::size_t fixedRoom = longest(pieces.endings) + keys.room + rowRoom;
    const Campaign* campaign = pieces.campaign;
    const SectorNotes notes =
        campaign != nullptr ? sectorNotes(*campaign, sector.sectorNumber) : SectorNotes{};
    bool firstHex = true;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        if (hex.kind == HexKind::Unexplored) continue;
        const bool system = hex.kind == HexKind::System;
        makeRoom(rows, fixedRoom + (system ? planetValuesRoom(hex) : 0));
        char* at = rows.at;
        if (!firstHex) *at++ = ',';
        firstHex = false;
        at = putPlace(at, pieces.places, hexNumber);
        if (system) {
            at = putPadded(at, keys.lead);
            at = putWholeNumber(at, hex.planetCount);
            // A value keeps every digit of its line: as JSON text, a number of any size.
            for (std::size_t planet = 0; planet < static_cast<std::size_t>(hex.planetCount); ++planet) {
                at = putPadded(at, keys.values[planet]);
                at = putText(at, hex.planets[planet].planetValue.text);
                at = putPadded(at, keys.moons[planet]);
                at = putWholeNumber(at, hex.planets[planet].moonCount);
            }
            if (campaign == nullptr) *at++ = '}';
        } else {
            at = putPadded(at, pieces.endings[static_cast<std::size_t>(hex.terrainClass)]);
        }
        rows.at = at;
        if (campaign == nullptr) continue;
        // The campaign's texts, of any length, go straight into the output.
        appendBatch(rows);
        appendCampaignJsonFields(*rows.out, *campaign, notes[static_cast<std::size_t>(hexNumber)]);
        *rows.out += '}';
    }
    makeRoom(rows, 3);
    rows.at = putText(rows.at, "\n]}"sv);
}

// The end of the sector list, the report's totals with their labels (a player's map has
// none), and the end of the document.
void appendJsonClosing(std::string& out, const QuadrantMap& map) {
    if (map.playerView) {
        out += "\n]\n}\n";
        return;
    }
    out += "\n],\n";
    const ReportTotals& totals = map.totals;
    const DestinationLayout& layout = destinationLayout(map.destination);
    appendJsonKey(out, "totals");
    out += '{';
    appendJsonCounts(out, std::array{&totals.singleSystems, &totals.binarySystems, &totals.tripleSystems,
                                     &totals.satellites, &totals.quadrantValue});
    out += ",\n";
    appendJsonLabels(out, layout.totalLabels);
    out += ",\n";
    appendJsonKey(out, "terrainHexes");
    out += '{';
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        if (index > 0) out += ',';
        appendJsonCount(out, exportName(static_cast<TerrainClass>(index)), totals.terrainCounts[index]);
    }
    out += "},\n";
    appendJsonKey(out, "terrainLabels");
    out += '{';
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        const TerrainClass terrainClass = static_cast<TerrainClass>(index);
        out += jsonKeyText(exportName(terrainClass), index == 0);
        appendJsonText(out, textFor(terrainRow(terrainClass).reportName, map.destination));
    }
    out += "}}\n}\n";
}

}  // namespace

void appendQuadrantCsv(std::string& out, const QuadrantMap& map, HexNumbering numbering,
                       const Campaign* campaign) {
    appendCsvHeader(out, campaign);
    const TerrainEndings endings = csvTerrainEndings(campaign == nullptr);
    const HexPlaces places = hexPlaces(numbering, [](char* at, int hexNumber, HexPosition position) {
        MapHex hex;
        return putCsvFields<CsvScope::Place>(at, {{}, 0, hexNumber, position, &hex});
    });
    std::string room(batchBytes, '\0');
    TextBatch rows = beginBatch(out, room);
    for (const MapSector& sector : map.sectors) putCsvRows(rows, map, sector, places, endings, campaign);
    appendBatch(rows);
}

void appendQuadrantJson(std::string& out, const QuadrantMap& map, HexNumbering numbering,
                        const Campaign* campaign) {
    appendJsonOpening(out, map, numbering);
    const JsonPlaceKeys placeKeys = jsonPlaceKeys();
    JsonSectorPieces pieces{hexPlaces(numbering,
                                      [&placeKeys](char* at, int hexNumber, HexPosition position) {
                                          return putJsonPlace(at, placeKeys, hexNumber, position);
                                      }),
                            jsonTerrainEndings(campaign == nullptr),
                            jsonSystemKeys(),
                            ",\n",
                            campaign,
                            !map.playerView};
    appendJsonLabels(pieces.labels, destinationLayout(map.destination).summaryLabels);
    std::string room(batchBytes, '\0');
    TextBatch rows = beginBatch(out, room);
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        putJsonSector(rows, map.sectors[index], index == 0, pieces);
    }
    appendBatch(rows);
    appendJsonClosing(out, map);
}

}  // namespace korvanth
