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

// Every text written is one of the program's fixed names or a number text, none of them
// holding a quote, a backslash or a control character; the quotes are all JSON needs.
void appendJsonText(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

void appendJsonKey(std::string& out, std::string_view key) {
    appendJsonText(out, key);
    out += ':';
}

// The hexes' rows are put together in a batch, with no call for each field, and the batch
// is appended to the output when the next row might not fit: a few thousand characters at
// a time instead of a few at a time.
struct RowBatch {
    std::string* out = nullptr;
    std::string room;    // the batch's characters, as many as a batch may take
    char* at = nullptr;  // where the next character goes in `room`
};

// Some fifty rows: the batch stays in the first-level cache from its filling to its
// copying, and its append costs little for each row.
constexpr std::size_t batchBytes = 2048;

RowBatch beginRows(std::string& out) {
    RowBatch rows{&out, std::string(batchBytes, '\0')};
    rows.at = rows.room.data();
    return rows;
}

void appendBatch(RowBatch& rows) {
    rows.out->append(rows.room.data(), static_cast<std::size_t>(rows.at - rows.room.data()));
    rows.at = rows.room.data();
}

// Appends the batch so far when `bytes` more might not fit; a row of more than a batch, with
// numbers of many digits, widens the batch for itself.
void makeRoomSlowly(RowBatch& rows, std::size_t bytes) {
    appendBatch(rows);
    if (rows.room.size() < bytes) {
        rows.room.resize(bytes);
        rows.at = rows.room.data();
    }
}

// Makes sure that `bytes` more can be put at the batch's place.
inline void makeRoom(RowBatch& rows, std::size_t bytes) {
    const auto left = static_cast<std::size_t>(rows.room.data() + rows.room.size() - rows.at);
    if (left < bytes) makeRoomSlowly(rows, bytes);
}

void endRows(RowBatch& rows) { appendBatch(rows); }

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

constexpr std::string_view csvSeparator = ",";
static_assert(2 * csvSeparator.size() + placeNumbersRoom <= placeBytes, "a CSV place fits its slot");

constexpr std::string_view jsonHexKey = "\n{\"hex\":";
constexpr std::string_view jsonColumnKey = ",\"column\":";
constexpr std::string_view jsonRowKey = ",\"row\":";
static_assert(jsonHexKey.size() + jsonColumnKey.size() + jsonRowKey.size() + placeNumbersRoom <= placeBytes,
              "a JSON place fits its slot");

// `before` comes before the hex number, `afterHex` between it and the column and
// `afterColumn` between that and the row.
HexPlaces hexPlaces(HexNumbering numbering, std::string_view before, std::string_view afterHex,
                    std::string_view afterColumn) {
    HexPlaces places;
    places.chars.resize(placeBytes * hexesPerSector);
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const HexPosition position = hexPosition(hexNumber, numbering);
        char* const slot = places.chars.data() + placeBytes * static_cast<std::size_t>(hexNumber - 1);
        char* at = putText(slot, before);
        at = putWholeNumber(at, hexNumber);
        at = putText(at, afterHex);
        at = putWholeNumber(at, position.column);
        at = putText(at, afterColumn);
        at = putWholeNumber(at, position.row);
        places.sizes[static_cast<std::size_t>(hexNumber - 1)] = static_cast<std::uint8_t>(at - slot);
    }
    return places;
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

// "quadrant,sector,hex,column,row,kind,planets,values,moons,terrain" and its line end.
void appendCsvHeader(std::string& out) {
    out += "quadrant,sector,hex,column,row,kind,planets,values,moons,terrain\r\n"sv;
}

// One row per hex of the sector, in hex order; values and moons list the planets in
// order, separated by blanks, and the terrain is empty for a system.
void putCsvRows(RowBatch& rows, const QuadrantMap& map, const MapSector& sector, const HexPlaces& places,
                const TerrainEndings& endings) {
    // Quadrant and sector lead every row of the sector alike.
    std::string leadText = map.quadrantNumber.text;
    leadText += ',';
    appendWholeNumber(leadText, sector.sectorNumber);
    leadText += ',';
    const PaddedText lead = padded(std::move(leadText));
    const std::size_t fixedRoom = lead.size + longest(endings) + rowRoom;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        const bool system = hex.kind == HexKind::System;
        makeRoom(rows, fixedRoom + (system ? planetValuesRoom(hex) : 0));
        char* at = putPadded(rows.at, lead);
        at = putPlace(at, places, hexNumber);
        if (system) {
            at = putText(at, ",system,"sv);
            at = putWholeNumber(at, hex.planetCount);
            *at++ = ',';
            at = putPlanetValues(at, hex, ' ');
            *at++ = ',';
            at = putMoonCounts(at, hex, ' ');
            at = putText(at, ",\r\n"sv);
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
void putJsonSector(RowBatch& rows, const MapSector& sector, bool first, const HexPlaces& places,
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
    const TerrainEndings endings = terrainEndings(",terrain,0,,,"sv, "\r\n"sv);
    const HexPlaces places = hexPlaces(numbering, ""sv, csvSeparator, csvSeparator);
    RowBatch rows = beginRows(out);
    for (const MapSector& sector : map.sectors) putCsvRows(rows, map, sector, places, endings);
    endRows(rows);
}

void appendQuadrantJson(std::string& out, const QuadrantMap& map, HexNumbering numbering) {
    appendJsonOpening(out, map, numbering);
    const TerrainEndings endings = terrainEndings(",\"kind\":\"terrain\",\"terrain\":\""sv, "\"}"sv);
    const HexPlaces places = hexPlaces(numbering, jsonHexKey, jsonColumnKey, jsonRowKey);
    RowBatch rows = beginRows(out);
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        putJsonSector(rows, map.sectors[index], index == 0, places, endings);
    }
    endRows(rows);
    appendJsonClosing(out, map);
}

}  // namespace korvanth
