#include "map/data_export.h"

#include <cmath>
#include <string_view>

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

void appendPlanetList(std::string& out, const MapHex& hex, bool values, std::string_view separator) {
    for (int index = 0; index < hex.planetCount; ++index) {
        if (index > 0) out += separator;
        const ListedPlanet& planet = hex.planets[static_cast<std::size_t>(index)];
        // A value keeps every digit of its line: as JSON and CSV text, a number of any size.
        if (values) {
            out += planet.planetValue.text;
        } else {
            appendInteger(out, planet.moonCount);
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
void appendCsvRows(std::string& out, const QuadrantMap& map, const MapSector& sector,
                   HexNumbering numbering) {
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        const HexPosition position = hexPosition(hexNumber, numbering);
        out += map.quadrantNumber.text;
        out += ',';
        appendInteger(out, sector.sectorNumber);
        out += ',';
        appendInteger(out, hexNumber);
        out += ',';
        appendInteger(out, position.column);
        out += ',';
        appendInteger(out, position.row);
        if (hex.kind == HexKind::System) {
            out += ",system,"sv;
            appendInteger(out, hex.planetCount);
            out += ',';
            appendPlanetList(out, hex, true, " ");
            out += ',';
            appendPlanetList(out, hex, false, " ");
            out += ",\r\n"sv;
        } else {
            out += ",terrain,0,,,"sv;
            out += exportName(hex.terrainClass);
            out += "\r\n"sv;
        }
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
void appendJsonSector(std::string& out, const MapSector& sector, HexNumbering numbering, bool first) {
    out += first ? "\n{\"sector\":"sv : ",\n{\"sector\":"sv;
    appendInteger(out, sector.sectorNumber);
    out += ',';
    appendJsonSystemCounts(out, sector.singleSystems, sector.binarySystems, sector.tripleSystems);
    out += ",\n\"hexes\":["sv;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        const HexPosition position = hexPosition(hexNumber, numbering);
        out += hexNumber == 1 ? "\n{\"hex\":"sv : ",\n{\"hex\":"sv;
        appendInteger(out, hexNumber);
        out += ",\"column\":"sv;
        appendInteger(out, position.column);
        out += ",\"row\":"sv;
        appendInteger(out, position.row);
        if (hex.kind == HexKind::System) {
            out += ",\"kind\":\"system\",\"planets\":"sv;
            appendInteger(out, hex.planetCount);
            out += ",\"values\":["sv;
            appendPlanetList(out, hex, true, ",");
            out += "],\"moons\":["sv;
            appendPlanetList(out, hex, false, ",");
            out += "]}"sv;
        } else {
            out += ",\"kind\":\"terrain\",\"terrain\":"sv;
            appendJsonText(out, exportName(hex.terrainClass));
            out += '}';
        }
    }
    out += "\n]}"sv;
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
    for (const MapSector& sector : map.sectors) appendCsvRows(out, map, sector, numbering);
}

void appendQuadrantJson(std::string& out, const QuadrantMap& map, HexNumbering numbering) {
    appendJsonOpening(out, map, numbering);
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        appendJsonSector(out, map.sectors[index], numbering, index == 0);
    }
    appendJsonClosing(out, map);
}

}  // namespace korvanth
