#include "map/html_writer.h"

#include <string_view>

#include "common/terrain_table.h"
#include "map/markup_text.h"
#include "map/svg_writer.h"

namespace korvanth {

namespace {

// The pictures keep their proportions and fit inside both A4 (190 by 277 mm within the
// margins) and US Letter (196 by 259 mm): 250 mm high at most, the page's width at most.
constexpr std::string_view styleSheet =
    "body{font-family:'DejaVu Sans',Arial,Helvetica,sans-serif;margin:24px;color:#111}"
    "h1{font-size:24px;margin:0 0 12px}"
    "h2{font-size:18px;margin:18px 0 8px}"
    "table{border-collapse:collapse;margin-bottom:12px}"
    "th,td{border:1px solid #999;padding:3px 8px;text-align:right}"
    "th:first-child,td:first-child{text-align:left}"
    "nav a{margin-right:12px}"
    ".sector{margin-top:24px}"
    ".sector img{display:block;max-width:100%;height:auto}"
    "@page{margin:10mm}"
    "@media print{"
    "body{margin:0}"
    "nav{display:none}"
    ".sector{margin:0;break-before:page;page-break-before:always;break-inside:avoid;page-break-inside:avoid}"
    ".sector img{max-width:100%;max-height:250mm;width:auto;margin:0 auto}"
    "}";

void appendCell(std::string& out, std::string_view tag, std::string_view text) {
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += tag;
    out += '>';
}

void appendRow(std::string& out, std::string_view label, std::string_view value) {
    out += "<tr>";
    appendCell(out, "td", label);
    appendCell(out, "td", value);
    out += "</tr>\n";
}

}  // namespace

std::string indexHtml(const QuadrantMap& map) {
    const ReportTotals& totals = map.totals;
    const std::string quadrant = map.quadrantNumber.text;
    std::string out;
    out.reserve(16 * 1024);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Quadrant ";
    appendEscaped(out, quadrant);
    out += "</title>\n<style>";
    out += styleSheet;
    out += "</style>\n</head>\n<body>\n<h1>Quadrant ";
    appendEscaped(out, quadrant);
    out += "</h1>\n<nav>";
    for (const MapSector& sector : map.sectors) {
        const std::string number = std::to_string(sector.sectorNumber);
        out += "<a href=\"#sector-" + number + "\">Sector " + number + "</a>";
    }
    out +=
        "</nav>\n<section class=\"totals\">\n<h2>Systems</h2>\n<table>\n"
        "<tr><th>Sector</th><th>Systems</th><th>With a second planet</th><th>With a third planet</th></tr>\n";
    for (const MapSector& sector : map.sectors) {
        out += "<tr>";
        appendCell(out, "td", std::to_string(sector.sectorNumber));
        appendCell(out, "td", sector.singleSystems.text);
        appendCell(out, "td", sector.binarySystems.text);
        appendCell(out, "td", sector.tripleSystems.text);
        out += "</tr>\n";
    }
    out += "<tr>";
    appendCell(out, "th", "Quadrant");
    appendCell(out, "th", totals.singleSystems.text);
    appendCell(out, "th", totals.binarySystems.text);
    appendCell(out, "th", totals.tripleSystems.text);
    out += "</tr>\n</table>\n<table>\n";
    appendRow(out, "Moons in the quadrant", totals.satellites.text);
    appendRow(out, "Value of the quadrant", totals.quadrantValue.text);
    out += "</table>\n<h2>Terrain</h2>\n<table>\n<tr><th>Class</th><th>Hexes</th></tr>\n";
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        appendRow(out, terrainRow(static_cast<TerrainClass>(index)).displayName,
                  totals.terrainCounts[index].text);
    }
    out += "</table>\n</section>\n";
    for (const MapSector& sector : map.sectors) {
        const std::string number = std::to_string(sector.sectorNumber);
        out += "<section class=\"sector\" id=\"sector-" + number + "\"><img src=\"" +
               sectorSvgName(sector.sectorNumber) + "\" alt=\"Quadrant ";
        appendEscaped(out, quadrant);
        out += ", sector " + number + "\"></section>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace korvanth
