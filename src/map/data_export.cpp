#include "map/data_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/terrain_table.h"
#include "map/markup_text.h"

namespace korvanth {

namespace {

using namespace std::string_view_literals;

std::string_view exportName(TerrainClass terrainClass) { return terrainRow(terrainClass).displayName; }

std::string_view destinationName(Destination destination) {
    return destination == Destination::Printer ? "printer" : "disc";
}

std::string_view numberingName(HexNumbering numbering) {
    return numbering == HexNumbering::Columns ? "columns" : "rows";
}

void appendJsonKey(std::string& out, std::string_view key) {
    appendJsonText(out, key);
    out += ':';
}

// The hexes' rows are put together in a batch, with no call for each field, appended to
// the output when the next row might not fit: a few thousand characters at a time
// instead of a few at a time. Some fifty rows: the batch stays in the first-level cache
// from its filling to its copying, and its append costs little for each row.
constexpr std::size_t batchBytes = 2048;

// A value keeps every digit of its line: as JSON and CSV text, a number of any size.
char* putPlanetValues(char* at, const MapHex& hex, char separator) {
    for (int index = 0; index < hex.planetCount; ++index) {
        if (index > 0) *at++ = separator;
        at = putText(at, hex.planets[static_cast<std::size_t>(index)].planetValue.text);
    }
    return at;
}

char* putMoonCounts(char* at, const MapHex& hex, char separator) {
    for (int index = 0; index < hex.planetCount; ++index) {
        if (index > 0) *at++ = separator;
        at = putWholeNumber(at, hex.planets[static_cast<std::size_t>(index)].moonCount);
    }
    return at;
}

// What a system hex's row needs beyond its fixed fields: its planets' value texts and
// their separators.
std::size_t planetValuesRoom(const MapHex& hex) {
    std::size_t room = 0;
    for (int index = 0; index < hex.planetCount; ++index) {
        room += hex.planets[static_cast<std::size_t>(index)].planetValue.text.size() + 1;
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

TerrainEndings terrainEndings(std::string_view before, std::string_view after) {
    TerrainEndings endings;
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        std::string ending(before);
        ending += exportName(static_cast<TerrainClass>(index));
        ending += after;
        endings[index] = padded(std::move(ending));
    }
    return endings;
}

std::size_t longest(const TerrainEndings& endings) {
    std::size_t length = 0;
    for (const PaddedText& ending : endings) length = std::max(length, ending.size);
    return length;
}

// Each hex's number, column and row are the same in every sector: their texts are made
// once for an export, hex n's at (n - 1) * placeBytes, each copied as a whole slot.
constexpr std::size_t placeBytes = 48;

struct HexPlaces {
    std::string chars;
    std::array<std::uint8_t, hexesPerSector> sizes{};
};

// Hex numbers have four digits at most, columns and rows two.
static_assert(hexesPerSector < 10000 && hexesPerSide < 100, "a hex's numbers are short");
constexpr std::size_t placeNumbersRoom = 4 + 2 + 2;

constexpr std::string_view jsonHexKey = "\n{\"hex\":";
constexpr std::string_view jsonColumnKey = ",\"column\":";
constexpr std::string_view jsonRowKey = ",\"row\":";
static_assert(jsonHexKey.size() + jsonColumnKey.size() + jsonRowKey.size() + placeNumbersRoom <= placeBytes,
              "a JSON place fits its slot");

// Each slot is what `putPlace(slot, hexNumber, position)` puts there.
template <typename PutPlace>
HexPlaces hexPlaces(HexNumbering numbering, PutPlace putPlace) {
    HexPlaces places;
    places.chars.resize(placeBytes * hexesPerSector);
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        char* const slot = places.chars.data() + placeBytes * static_cast<std::size_t>(hexNumber - 1);
        char* const end = putPlace(slot, hexNumber, hexPosition(hexNumber, numbering));
        places.sizes[static_cast<std::size_t>(hexNumber - 1)] = static_cast<std::uint8_t>(end - slot);
    }
    return places;
}

char* putJsonPlace(char* at, int hexNumber, HexPosition position) {
    at = putText(at, jsonHexKey);
    at = putWholeNumber(at, hexNumber);
    at = putText(at, jsonColumnKey);
    at = putWholeNumber(at, position.column);
    at = putText(at, jsonRowKey);
    return putWholeNumber(at, position.row);
}

inline char* putPlace(char* at, const HexPlaces& places, int hexNumber) {
    const auto index = static_cast<std::size_t>(hexNumber - 1);
    std::memcpy(at, places.chars.data() + placeBytes * index, placeBytes);
    return at + places.sizes[index];
}

// Room for all of a hex row but the texts counted by their lengths (the CSV's quadrant and
// sector, a terrain ending, the planet values): its place's slot, at most four numbers
// more (the planet count and three moon counts), the fixed words between them, under 128
// characters in either export, and the block to spare.
constexpr std::size_t rowRoom = placeBytes + 4 * wholeNumberRoom + 128 + blockBytes;

// A tally beyond the float range has no JSON number: it is the listing's text, "INF".
void appendJsonCount(std::string& out, std::string_view key, const ListedNumber& number) {
    appendJsonKey(out, key);
    if (std::isfinite(number.value)) {
        appendFloat(out, number.value);
    } else {
        appendJsonText(out, number.text);
    }
}

// The three cumulative system counts, as both a sector and the whole quadrant give them.
void appendJsonSystemCounts(std::string& out, const ListedNumber& single, const ListedNumber& binary,
                            const ListedNumber& triple) {
    appendJsonCount(out, "singleSystems", single);
    out += ',';
    appendJsonCount(out, "binarySystems", binary);
    out += ',';
    appendJsonCount(out, "tripleSystems", triple);
}

// What a CSV field is the same for: every row of a sector, every hex of one number in
// every sector, or (a system's being its own) every terrain hex of one class.
enum class CsvScope { Sector, Place, Contents };

enum class CsvColumn { Quadrant, Sector, Hex, Column, Row, Kind, Planets, Values, Moons, Terrain };

struct CsvColumnRow {
    CsvColumn column;
    std::string_view name;
    CsvScope scope;
};

// The columns of a row in order: the header and every row, whichever way it is put
// together, are made from this list. Values and moons list the planets in order,
// separated by blanks; the terrain is empty for a system.
constexpr std::array<CsvColumnRow, 10> csvColumns{{
    {CsvColumn::Quadrant, "quadrant", CsvScope::Sector},
    {CsvColumn::Sector, "sector", CsvScope::Sector},
    {CsvColumn::Hex, "hex", CsvScope::Place},
    {CsvColumn::Column, "column", CsvScope::Place},
    {CsvColumn::Row, "row", CsvScope::Place},
    {CsvColumn::Kind, "kind", CsvScope::Contents},
    {CsvColumn::Planets, "planets", CsvScope::Contents},
    {CsvColumn::Values, "values", CsvScope::Contents},
    {CsvColumn::Moons, "moons", CsvScope::Contents},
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

constexpr std::string_view csvLineEnd = "\r\n";

// What a row's fields are made of.
struct CsvRowSource {
    std::string_view quadrant;
    int sectorNumber = 0;
    int hexNumber = 0;
    HexPosition position;
    const MapHex* hex = nullptr;
};

char* putCsvField(char* at, CsvColumn column, const CsvRowSource& row) {
    const MapHex& hex = *row.hex;
    const bool system = hex.kind == HexKind::System;
    switch (column) {
        case CsvColumn::Quadrant:
            return putText(at, row.quadrant);
        case CsvColumn::Sector:
            return putWholeNumber(at, row.sectorNumber);
        case CsvColumn::Hex:
            return putWholeNumber(at, row.hexNumber);
        case CsvColumn::Column:
            return putWholeNumber(at, row.position.column);
        case CsvColumn::Row:
            return putWholeNumber(at, row.position.row);
        case CsvColumn::Kind:
            return putText(at, system ? "system"sv : "terrain"sv);
        case CsvColumn::Planets:
            return putWholeNumber(at, system ? hex.planetCount : 0);
        case CsvColumn::Values:
            return system ? putPlanetValues(at, hex, ' ') : at;
        case CsvColumn::Moons:
            return system ? putMoonCounts(at, hex, ' ') : at;
        case CsvColumn::Terrain:
            return system ? at : putText(at, exportName(hex.terrainClass));
    }
    return at;
}

// The fields of the columns of `scope`, each after a comma but the row's first.
template <CsvScope scope>
char* putCsvFields(char* at, const CsvRowSource& row) {
    for (std::size_t index = 0; index < csvColumns.size(); ++index) {
        if (csvColumns[index].scope != scope) continue;
        if (index > 0) *at++ = ',';
        at = putCsvField(at, csvColumns[index].column, row);
    }
    return at;
}

// Room for the fields of any scope of `row`: its texts, and numbers and fixed words.
std::size_t csvFieldsRoom(const CsvRowSource& row) {
    const bool system = row.hex->kind == HexKind::System;
    return row.quadrant.size() +
           (system ? planetValuesRoom(*row.hex) : exportName(row.hex->terrainClass).size()) +
           csvColumns.size() + 8 * wholeNumberRoom + csvLineEnd.size() + 8;
}

// The fields of `scope` as a text, for a piece made once for many rows.
template <CsvScope scope>
std::string csvFieldsText(const CsvRowSource& row) {
    std::string text(csvFieldsRoom(row), '\0');
    text.resize(static_cast<std::size_t>(putCsvFields<scope>(text.data(), row) - text.data()));
    return text;
}

void appendCsvHeader(std::string& out) {
    for (const CsvColumnRow& column : csvColumns) {
        if (&column != &csvColumns.front()) out += ',';
        out += column.name;
    }
    out += csvLineEnd;
}

// A terrain hex's contents and the line end, for each class.
TerrainEndings csvTerrainEndings() {
    TerrainEndings endings;
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        MapHex hex;
        hex.kind = HexKind::Terrain;
        hex.terrainClass = static_cast<TerrainClass>(index);
        std::string ending = csvFieldsText<CsvScope::Contents>({{}, 0, 0, {}, &hex});
        ending += csvLineEnd;
        endings[index] = padded(std::move(ending));
    }
    return endings;
}

static_assert(3 + placeNumbersRoom <= placeBytes, "a CSV place fits its slot");

// One row per hex of the sector, in hex order.
void putCsvRows(TextBatch& rows, const QuadrantMap& map, const MapSector& sector, const HexPlaces& places,
                const TerrainEndings& endings) {
    const CsvRowSource sectorRow{map.quadrantNumber.text, sector.sectorNumber, 0, {}, &sector.hexes[0]};
    const PaddedText lead = padded(csvFieldsText<CsvScope::Sector>(sectorRow));
    const std::size_t fixedRoom = lead.size + longest(endings) + rowRoom;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        const bool system = hex.kind == HexKind::System;
        makeRoom(rows, fixedRoom + (system ? planetValuesRoom(hex) : 0));
        char* at = putPadded(rows.at, lead);
        at = putPlace(at, places, hexNumber);
        if (system) {
            at = putCsvFields<CsvScope::Contents>(at, {{}, 0, hexNumber, {}, &hex});
            at = putText(at, csvLineEnd);
        } else {
            at = putPadded(at, endings[static_cast<std::size_t>(hex.terrainClass)]);
        }
        rows.at = at;
    }
}

// The opening of the JSON document: quadrant number, destination, numbering and the
// start of the sector list.
void appendJsonOpening(std::string& out, const QuadrantMap& map, HexNumbering numbering) {
    out += "{\n";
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

// One sector object with its summary and its hexes, the CSV's fields for each; a system
// hex leaves out the terrain and a terrain hex the planets. `first` leaves out the comma.
void putJsonSector(TextBatch& rows, const MapSector& sector, bool first, const HexPlaces& places,
                   const TerrainEndings& endings) {
    std::string head = first ? "\n{\"sector\":" : ",\n{\"sector\":";
    appendWholeNumber(head, sector.sectorNumber);
    head += ',';
    appendJsonSystemCounts(head, sector.singleSystems, sector.binarySystems, sector.tripleSystems);
    head += ",\n\"hexes\":["sv;
    makeRoom(rows, head.size());
    rows.at = putText(rows.at, head);
    const std::size_t fixedRoom = longest(endings) + rowRoom;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        const bool system = hex.kind == HexKind::System;
        makeRoom(rows, fixedRoom + (system ? planetValuesRoom(hex) : 0));
        char* at = rows.at;
        if (hexNumber > 1) *at++ = ',';
        at = putPlace(at, places, hexNumber);
        if (system) {
            at = putText(at, ",\"kind\":\"system\",\"planets\":"sv);
            at = putWholeNumber(at, hex.planetCount);
            at = putText(at, ",\"values\":["sv);
            at = putPlanetValues(at, hex, ',');
            at = putText(at, "],\"moons\":["sv);
            at = putMoonCounts(at, hex, ',');
            at = putText(at, "]}"sv);
        } else {
            at = putPadded(at, endings[static_cast<std::size_t>(hex.terrainClass)]);
        }
        rows.at = at;
    }
    makeRoom(rows, 3);
    rows.at = putText(rows.at, "\n]}"sv);
}

// The end of the sector list, the report's totals and the end of the document.
void appendJsonClosing(std::string& out, const QuadrantMap& map) {
    out += "\n],\n";
    const ReportTotals& totals = map.totals;
    appendJsonKey(out, "totals");
    out += '{';
    appendJsonSystemCounts(out, totals.singleSystems, totals.binarySystems, totals.tripleSystems);
    out += ',';
    appendJsonCount(out, "satellites", totals.satellites);
    out += ',';
    appendJsonCount(out, "quadrantValue", totals.quadrantValue);
    out += ",\n";
    appendJsonKey(out, "terrain");
    out += '{';
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        if (index > 0) out += ',';
        appendJsonCount(out, exportName(static_cast<TerrainClass>(index)), totals.terrainCounts[index]);
    }
    out += "}}\n}\n";
}

}  // namespace

void appendQuadrantCsv(std::string& out, const QuadrantMap& map, HexNumbering numbering) {
    appendCsvHeader(out);
    const TerrainEndings endings = csvTerrainEndings();
    const HexPlaces places = hexPlaces(numbering, [](char* at, int hexNumber, HexPosition position) {
        MapHex hex;
        return putCsvFields<CsvScope::Place>(at, {{}, 0, hexNumber, position, &hex});
    });
    std::string room(batchBytes, '\0');
    TextBatch rows = beginBatch(out, room);
    for (const MapSector& sector : map.sectors) putCsvRows(rows, map, sector, places, endings);
    appendBatch(rows);
}

void appendQuadrantJson(std::string& out, const QuadrantMap& map, HexNumbering numbering) {
    appendJsonOpening(out, map, numbering);
    const TerrainEndings endings = terrainEndings(",\"kind\":\"terrain\",\"terrain\":\""sv, "\"}"sv);
    const HexPlaces places = hexPlaces(numbering, putJsonPlace);
    std::string room(batchBytes, '\0');
    TextBatch rows = beginBatch(out, room);
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        putJsonSector(rows, map.sectors[index], index == 0, places, endings);
    }
    appendBatch(rows);
    appendJsonClosing(out, map);
}

}  // namespace korvanth
