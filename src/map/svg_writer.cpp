#include "map/svg_writer.h"

#include <array>
#include <cmath>
#include <string_view>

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

struct TerrainStyle {
    std::string_view fill;
    std::string_view symbol;  // drawn around 0,0 within a radius of about 8
};

// Pale fills keep the hex numbers readable and print well; each class has its own mark.
constexpr std::array<TerrainStyle, terrainClassCount> terrainStyles{{
    {"#ffffff", R"(<circle r="1" fill="#99aaaa"/>)"},
    {"#fff4c2",
     R"(<circle r="2.5" fill="#d09c00"/><path d="M-7 0H7M0-7V7M-5-5L5 5M-5 5L5-5" stroke="#d09c00" stroke-width=".8"/>)"},
    {"#eadcf8",
     R"(<path d="M-7 3A3 3 0 0 1-6-3A4 4 0 0 1 1-4A3.5 3.5 0 0 1 7-1A2.5 2.5 0 0 1 6 3Z" fill="#a57fd0"/>)"},
    {"#fde3e3",
     R"(<g fill="#c62828"><circle r="1.4"/><path d="M-1.5-2.6L-3.5-6.06A7 7 0 0 1 3.5-6.06L1.5-2.6A3 3 0 0 0-1.5-2.6Z"/><path d="M3 0L7 0A7 7 0 0 1 3.5 6.06L1.5 2.6A3 3 0 0 0 3 0Z"/><path d="M-1.5 2.6L-3.5 6.06A7 7 0 0 1-7 0L-3 0A3 3 0 0 0-1.5 2.6Z"/></g>)"},
    {"#ffe2c4", R"(<path d="M0-8C4-3 5 0 4 3A4 4 0 0 1-4 3C-5 0-3-2-1-5C-1-2 1-2 0-8Z" fill="#e8590c"/>)"},
    {"#d9eef9",
     R"(<path d="M-8-3q2-3 4 0t4 0t4 0t4 0M-8 1q2-3 4 0t4 0t4 0t4 0M-8 5q2-3 4 0t4 0t4 0t4 0" fill="none" stroke="#1971c2" stroke-width=".9"/>)"},
    {"#4a4a4a",
     R"(<circle r="6" fill="none" stroke="#ffffff" stroke-width="1"/><circle r="3.5" fill="#000000"/>)"},
    {"#efe4d2",
     R"(<g fill="#a0784a"><circle cx="-5" cy="-2" r="1.2"/><circle cx="-1" cy="2" r="1.2"/><circle cx="3" cy="-3" r="1.2"/><circle cx="5" cy="3" r="1.2"/><circle cx="-4" cy="5" r="1.2"/><circle cx="1" cy="-6" r="1"/></g>)"},
    {"#e3e3e3",
     R"(<g fill="#6d6d6d"><path d="M-7-2l3-2 3 1 0 3-3 2-3-1z"/><path d="M2-6l3 0 2 2-1 3-3 0-2-2z"/><path d="M0 3l3-1 2 2-2 3-3-1z"/></g>)"},
    {"#dde9ff", R"(<path d="M2-8L-4 1H0L-2 8L4-1H0Z" fill="#3b5bdb"/>)"},
    {"#d5f5e6",
     R"(<path d="M0 0A1.5 1.5 0 0 1 3 0A3 3 0 0 1-3 0A4.5 4.5 0 0 1 6 0A6 6 0 0 1-6 0" fill="none" stroke="#087f5b" stroke-width="1"/>)"},
    {"#ebe2cf",
     R"(<g fill="#a0784a"><circle cx="-5" cy="-3" r="1.1"/><circle cx="-6" cy="3" r="1.1"/><circle cx="-2" cy="0" r="1.1"/></g><path d="M1-4l4 0 2 3-1 4-4 0-2-3z" fill="#6d6d6d"/>)"},
    {"#e4ddf3",
     R"(<path d="M-6 0A2.5 2.5 0 0 1-5-5A3.5 3.5 0 0 1 1-6A3 3 0 0 1 6-3.5A2 2 0 0 1 5 0Z" fill="#a57fd0"/><path d="M-8 4q2-3 4 0t4 0t4 0t4 0" fill="none" stroke="#1971c2" stroke-width=".9"/>)"},
    {"#ffe9da",
     R"(<path d="M-2-7L-7 1H-4L-5 7L0-1H-3Z" fill="#3b5bdb"/><path d="M4-7C7-3 8 0 7 3A3 3 0 0 1 1 3C0 0 2-2 3-4C3-2 5-2 4-7Z" fill="#e8590c"/>)"},
    {"#fcdcd2",
     R"(<path d="M-4-7C-1-3 0 0-1 3A3 3 0 0 1-7 3C-8 0-6-2-5-4C-5-2-3-2-4-7Z" fill="#e8590c"/><circle cx="4" cy="0" r="4" fill="none" stroke="#c62828" stroke-width="1"/><circle cx="4" cy="0" r="1.2" fill="#c62828"/>)"},
    {"#f0dbea",
     R"(<path d="M-8-1A2 2 0 0 1-7-5A3 3 0 0 1-2-6A2 2 0 0 1-1-1Z" fill="#a57fd0"/><path d="M3-7C5-4 6-2 5 0A2.5 2.5 0 0 1 1 0C1-2 2-3 3-7Z" fill="#e8590c"/><path d="M-5 3l3-1 2 2-2 3-3-1z" fill="#6d6d6d"/><circle cx="5" cy="4" r="2.5" fill="none" stroke="#c62828" stroke-width=".9"/><circle cx="8" cy="-2" r="1" fill="#a0784a"/>)"},
}};

constexpr std::string_view systemFill = "#fffbe6";
constexpr std::array<std::string_view, 3> planetFills{"#1c5fa8", "#2b8a3e", "#b8590c"};
constexpr std::size_t blackHoleIndex = static_cast<std::size_t>(TerrainClass::BlackHole);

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
        out += terrainStyles[index].fill;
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
        out += terrainStyles[index].symbol;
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
            appendLegendLabel(out, x, y, terrainDisplayName(static_cast<TerrainClass>(entry)));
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
    out += !system && terrain == blackHoleIndex ? "<text class=\"w\"" : "<text";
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
