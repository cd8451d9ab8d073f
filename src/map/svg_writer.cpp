#include "map/svg_writer.h"

#include <array>
#include <cmath>
#include <string_view>

#include "common/terrain_table.h"
#include "map/markup_text.h"

namespace korvanth {

namespace {

constexpr double hexRadius = 20;
const double halfHeight = hexRadius * std::sqrt(3.0) / 2;
constexpr double columnStep = hexRadius * 1.5;
constexpr double mapLeft = 20;
constexpr double mapTop = 76;
constexpr double pictureWidth = mapLeft * 2 + hexRadius * 2 + columnStep * (hexesPerSide - 1);
const double mapBottom = mapTop + halfHeight * (2 * hexesPerSide + 1);
constexpr double legendColumnWidth = 242;
constexpr double legendRowHeight = 30;
constexpr int legendColumns = 4;
constexpr double valueFontWidth = 3.6;  // average glyph width of the 6.5-unit value text

constexpr std::string_view systemFill = "#fffbe6";
constexpr std::array<std::string_view, 3> planetFills{"#1c5fa8", "#2b8a3e", "#b8590c"};

// What every picture of the same numbering shares for hex n: where its cell stands and
// where its number goes. The map draws column by column, each column moved into place
// as a whole, so within it only the heights differ.
struct HexPlace {
    double centreX = 0;
    double centreY = 0;
    std::string cellPlace;   // ` y=".."/>`
    std::string numberText;  // ` y="..">n</text>`
};

std::array<HexPlace, hexesPerSector> buildPlaces(HexNumbering numbering) {
    std::array<HexPlace, hexesPerSector> places;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const HexPosition position = hexPosition(hexNumber, numbering);
        const int column = position.column - 1;
        HexPlace& place = places[static_cast<std::size_t>(hexNumber - 1)];
        place.centreX = mapLeft + hexRadius + columnStep * column;
        place.centreY = mapTop + halfHeight * (2 * (position.row - 1) + 1 + (column % 2));
        place.cellPlace = " y=\"";
        appendTenths(place.cellPlace, place.centreY);
        place.cellPlace += "\"/>";
        place.numberText = " y=\"";
        appendTenths(place.numberText, place.centreY - 9.5);
        place.numberText += "\">";
        appendInteger(place.numberText, hexNumber);
        place.numberText += "</text>";
    }
    return places;
}

const std::array<HexPlace, hexesPerSector>& placesFor(HexNumbering numbering) {
    if (numbering == HexNumbering::Rows) {
        static const std::array<HexPlace, hexesPerSector> rows = buildPlaces(HexNumbering::Rows);
        return rows;
    }
    static const std::array<HexPlace, hexesPerSector> columns = buildPlaces(HexNumbering::Columns);
    return columns;
}

void appendAttribute(std::string& out, std::string_view name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendTenths(out, value);
    out += '"';
}

// The planets of a system side by side: a disc per planet, its moons as dots below it
// and its rounded value under them.
void appendPlanets(std::string& out, const MapHex& hex, double centreX, double centreY) {
    static constexpr std::array<std::array<double, 3>, 3> offsets{{{0, 0, 0}, {-6.5, 6.5, 0}, {-10, 0, 10}}};
    static constexpr std::array<double, 3> slotWidths{30, 12.5, 9.5};
    const std::size_t layout = static_cast<std::size_t>(hex.planetCount - 1);
    for (std::size_t index = 0; index < static_cast<std::size_t>(hex.planetCount); ++index) {
        const ListedPlanet& planet = hex.planets[index];
        const double x = centreX + offsets[layout][index];
        out += "<circle class=\"p";
        appendInteger(out, static_cast<std::int64_t>(index + 1));
        out += "\"";
        appendAttribute(out, "cx", x);
        appendAttribute(out, "cy", centreY - 1.5);
        out += " r=\"3.2\"/>";
        const double firstMoon = x - 1.1 * static_cast<double>(planet.moonCount - 1);
        for (std::int64_t moon = 0; moon < planet.moonCount; ++moon) {
            out += "<circle class=\"m\"";
            appendAttribute(out, "cx", firstMoon + 2.2 * static_cast<double>(moon));
            appendAttribute(out, "cy", centreY + 3.8);
            out += " r=\".8\"/>";
        }
        const std::string& value = planet.planetValue.text;
        out += "<text class=\"v\"";
        appendAttribute(out, "x", x);
        appendAttribute(out, "y", centreY + 11.5);
        if (static_cast<double>(value.size()) * valueFontWidth > slotWidths[layout]) {
            appendAttribute(out, "textLength", slotWidths[layout]);
            out += " lengthAdjust=\"spacingAndGlyphs\"";
        }
        out += '>';
        out += value;
        out += "</text>";
    }
}

void appendSystemTitle(std::string& out, int hexNumber, const MapHex& hex) {
    out += "<title>Hex ";
    appendInteger(out, hexNumber);
    out += ':';
    for (int index = 0; index < hex.planetCount; ++index) {
        const ListedPlanet& planet = hex.planets[static_cast<std::size_t>(index)];
        out += index == 0 ? " planet " : ", planet ";
        appendInteger(out, index + 1);
        out += " value ";
        out += planet.planetValue.text;
        out += planet.moonCount == 1 ? " with 1 moon" : " with ";
        if (planet.moonCount != 1) {
            appendInteger(out, planet.moonCount);
            out += " moons";
        }
    }
    out += "</title>";
}

void appendStyleSheet(std::string& out) {
    out +=
        "<style>"
        ".o{stroke:#8a8f98;stroke-width:.6}"
        ".sys{fill:";
    out += systemFill;
    out += "}";
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        out += ".t";
        appendInteger(out, static_cast<std::int64_t>(index));
        out += "{fill:";
        out += terrainRow(static_cast<TerrainClass>(index)).look.fill;
        out += '}';
    }
    for (std::size_t index = 0; index < planetFills.size(); ++index) {
        out += ".p";
        appendInteger(out, static_cast<std::int64_t>(index + 1));
        out += "{fill:";
        out += planetFills[index];
        out += '}';
    }
    out +=
        ".m{fill:#333333}"
        "text{font-family:'DejaVu Sans',Arial,Helvetica,sans-serif}"
        ".map text{font-size:6px;fill:#666666;text-anchor:middle}"
        ".map text.w{fill:#e0e0e0}"
        ".map text.v,.legend text.v{font-size:6.5px;fill:#111111;text-anchor:middle}"
        ".h{font-size:22px;font-weight:bold;fill:#111111}"
        ".s{font-size:12px;fill:#333333}"
        ".l{font-size:11px;fill:#222222}"
        "</style>";
}

// One drawing per kind of cell, outline, fill and mark together, so that each hex of the
// map is a single reference to it.
void appendDefinitions(std::string& out) {
    constexpr std::string_view outline = " points=\"-20,0 -10,-17.3 10,-17.3 20,0 10,17.3 -10,17.3\"/>";
    out += "<defs>";
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        out += "<g id=\"h";
        appendInteger(out, static_cast<std::int64_t>(index));
        out += "\"><polygon class=\"o t";
        appendInteger(out, static_cast<std::int64_t>(index));
        out += '"';
        out += outline;
        out += "<g transform=\"translate(0 4)\">";
        out += terrainRow(static_cast<TerrainClass>(index)).look.symbol;
        out += "</g></g>";
    }
    out += "<polygon id=\"hs\" class=\"o sys\"";
    out += outline;
    out += "</defs>";
}

void appendLegendLabel(std::string& out, double x, double y, std::string_view label) {
    out += "<text class=\"l\"";
    appendAttribute(out, "x", x + 18);
    appendAttribute(out, "y", y + 4);
    out += '>';
    appendEscaped(out, label);
    out += "</text>";
}

void appendLegend(std::string& out, double top) {
    out += "<g class=\"legend\"><text class=\"s\"";
    appendAttribute(out, "x", mapLeft);
    appendAttribute(out, "y", top);
    out += ">Legend: planets show their value, with one dot per moon</text>";
    for (std::size_t entry = 0; entry < terrainClassCount + 3; ++entry) {
        const double x = mapLeft + 10 + legendColumnWidth * static_cast<double>(entry % legendColumns);
        const double y = top + 26 + legendRowHeight * static_cast<double>(entry / legendColumns);
        out += "<g transform=\"translate(";
        appendTenths(out, x);
        out += ' ';
        appendTenths(out, y);
        out += ") scale(.6)\"><use href=\"#h";
        if (entry < terrainClassCount) {
            appendInteger(out, static_cast<std::int64_t>(entry));
            out += "\"/></g>";
            appendLegendLabel(out, x, y, terrainRow(static_cast<TerrainClass>(entry)).displayName);
            continue;
        }
        const int planets = static_cast<int>(entry - terrainClassCount) + 1;
        out += "s\"/></g>";
        MapHex sample;
        sample.kind = HexKind::System;
        sample.planetCount = planets;
        for (int index = 0; index < planets; ++index) {
            const float value = static_cast<float>(45 - 10 * index);
            sample.planets[static_cast<std::size_t>(index)] = {{std::to_string(45 - 10 * index), value},
                                                               1 + index};
        }
        appendPlanets(out, sample, x, y - 3);
        constexpr std::array<std::string_view, 3> labels{"System of one planet", "System of two planets",
                                                         "System of three planets"};
        appendLegendLabel(out, x, y, labels[static_cast<std::size_t>(planets - 1)]);
    }
    out += "</g>";
}

void appendHex(std::string& out, const MapHex& hex, int hexNumber, const HexPlace& place) {
    const std::size_t terrain = static_cast<std::size_t>(hex.terrainClass);
    const bool system = hex.kind == HexKind::System;
    if (system) {
        out += "<g>";
        appendSystemTitle(out, hexNumber, hex);
        out += "<use class=\"cell\" href=\"#hs\"";
    } else {
        out += "<use class=\"cell\" href=\"#h";
        appendInteger(out, static_cast<std::int64_t>(terrain));
        out += '"';
    }
    out += place.cellPlace;
    out += !system && terrainRow(hex.terrainClass).look.lightNumber ? "<text class=\"w\"" : "<text";
    out += place.numberText;
    if (system) {
        appendPlanets(out, hex, 0, place.centreY);
        out += "</g>";
    }
    out += '\n';
}

}  // namespace

std::string sectorSvgName(int sectorNumber) { return "sector-" + std::to_string(sectorNumber) + ".svg"; }

void appendSectorSvg(std::string& out, const QuadrantMap& map, const MapSector& sector,
                     HexNumbering numbering) {
    const std::array<HexPlace, hexesPerSector>& places = placesFor(numbering);
    const double legendTop = mapBottom + 28;
    const double height = legendTop + 26 + legendRowHeight * 5;
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "version=\"1.1\" viewBox=\"0 0 ";
    appendTenths(out, pictureWidth);
    out += ' ';
    appendTenths(out, height);
    out += "\" width=\"";
    appendTenths(out, pictureWidth);
    out += "\" height=\"";
    appendTenths(out, height);
    out += "\">\n<title>Quadrant ";
    appendEscaped(out, map.quadrantNumber.text);
    out += ", sector ";
    appendInteger(out, sector.sectorNumber);
    out += "</title>\n";
    appendStyleSheet(out);
    appendDefinitions(out);
    out +=
        "\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n<text class=\"h\" x=\"20\" "
        "y=\"34\">Quadrant ";
    appendEscaped(out, map.quadrantNumber.text);
    out += " \xC2\xB7 Sector ";
    appendInteger(out, sector.sectorNumber);
    out += "</text>\n<text class=\"s\" x=\"20\" y=\"56\">";
    appendEscaped(out, sector.singleSystems.text);
    out += " systems, ";
    appendEscaped(out, sector.binarySystems.text);
    out += " with a second planet, ";
    appendEscaped(out, sector.tripleSystems.text);
    out += numbering == HexNumbering::Rows
               ? " with a third \xC2\xB7 hexes numbered row by row from the top left"
               : " with a third \xC2\xB7 hexes numbered column by column from the top left";
    out += "</text>\n<g class=\"map\">\n";
    for (int column = 1; column <= hexesPerSide; ++column) {
        out += "<g transform=\"translate(";
        appendTenths(out, mapLeft + hexRadius + columnStep * (column - 1));
        out += " 0)\">\n";
        for (int row = 1; row <= hexesPerSide; ++row) {
            const int hexNumber = numbering == HexNumbering::Rows ? (row - 1) * hexesPerSide + column
                                                                  : (column - 1) * hexesPerSide + row;
            appendHex(out, sector.hexes[static_cast<std::size_t>(hexNumber - 1)], hexNumber,
                      places[static_cast<std::size_t>(hexNumber - 1)]);
        }
        out += "</g>\n";
    }
    out += "</g>\n";
    appendLegend(out, legendTop);
    out += "\n</svg>\n";
}

}  // namespace korvanth
