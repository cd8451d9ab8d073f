#include "map/overview_writer.h"

#include <array>

#include "common/digit_text.h"
#include "map/markup_text.h"
#include "map/output_names.h"
#include "map/picture_style.h"
#include "map/svg_path.h"
#include "map/svg_writer.h"

namespace korvanth {

namespace {

constexpr int sectorsPerRow = sectorsPerQuadrantRow;
constexpr int sectorSlots = sectorsPerRow * sectorsPerRow;
constexpr double gap = 60;
constexpr double titleHeight = 110;
constexpr double nameHeight = 84;  // the sector's name above its map
constexpr double slotWidth = mapWidth + gap;
constexpr double slotHeight = nameHeight + mapHeight + gap;

Point slotCorner(int slot) {
    return {gap + slotWidth * (slot % sectorsPerRow), titleHeight + slotHeight * (slot / sectorsPerRow)};
}

// The sector's map is moved from its own units to below its name in its slot.
Point mapOrigin(Point corner) { return {corner.x - mapLeft, corner.y + nameHeight - mapTop}; }

// What every sector of the overview draws alike, each path's text made once for all of them.
struct OverviewFrame {
    std::string outline;  // the map's outline, the empty space under it and its border
    std::string borders;  // the subsector borders
};

OverviewFrame overviewFrame() {
    OverviewFrame frame;
    PathWriter outline{&frame.outline};
    blockOutline(outline, HexBlock{});
    PathWriter borders{&frame.borders};
    subsectorBorders(borders);
    return frame;
}

void appendPath(std::string& out, std::string_view className, std::string_view data) {
    out += "<path class=\"";
    out += className;
    out += "\" d=\"";
    out += data;
    out += "\"/>\n";
}

void appendSector(std::string& out, const MapSector& sector, HexNumbering numbering, Point corner,
                  const OverviewFrame& frame, bool linked, const Campaign* campaign) {
    std::array<std::string, terrainClassCount> terrain;
    std::array<PathWriter, terrainClassCount> paths;
    for (std::size_t index = 0; index < terrainClassCount; ++index) paths[index].out = &terrain[index];
    std::string systems;
    std::string marks;
    PathWriter systemPath{&systems};
    PathWriter markPath{&marks};
    PolygonMemo outlines;
    // Empty space lies under the whole map: its path is the map's outline.
    terrain[0] = frame.outline;
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
        const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
        const Point centre = hexCentre(hexPosition(hexNumber, numbering));
        if (hex.kind == HexKind::System) {
            hexOutline(systemPath, centre, outlines);
            dot(markPath, centre);
        } else if (hex.terrainClass != TerrainClass::EmptySpace) {
            hexOutline(paths[static_cast<std::size_t>(hex.terrainClass)], centre, outlines);
        }
    }
    const std::string number = wholeNumberText(sector.sectorNumber);
    // The same link serves the overview's own file and the index page, in which it stays
    // on the page.
    if (linked) {
        out += "<a href=\"";
        out += sectorViewLink(sector.sectorNumber) + "\" aria-label=\"Sector " + number + "\">";
    } else {
        out += "<g>";
    }
    out += "<text class=\"oname\" x=\"";
    appendTenths(out, corner.x + mapWidth / 2);
    out += "\" y=\"";
    appendTenths(out, corner.y + nameHeight - 18);
    out += "\">Sector " + number + "</text>\n<g transform=\"translate(";
    const Point origin = mapOrigin(corner);
    appendTenths(out, origin.x);
    out += ' ';
    appendTenths(out, origin.y);
    out += ")\">\n";
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        if (terrain[index].empty()) continue;
        out += "<path class=\"o";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out += "\" d=\"";
        out += terrain[index];
        out += "\"/>\n";
    }
    if (!systems.empty()) {
        appendPath(out, "sys", systems);
        appendPath(out, "odot", marks);
    }
    appendPath(out, "ov", frame.borders);
    appendPath(out, "ov sector", frame.outline);
    if (campaign != nullptr) {
        out += "<g class=\"campaign\">\n";
        appendOwnerOutlines(out, *campaign, sector.sectorNumber, numbering, "oown");
        out += "</g>\n";
    }
    out += linked ? "</g></a>\n" : "</g></g>\n";
}

// The routes from hex centre to hex centre across the sectors' slots, over everything else.
void appendRoutes(std::string& out, const QuadrantMap& map, HexNumbering numbering,
                  const Campaign& campaign) {
    const auto centre = [&](HexPlace place, Point& at) {
        for (std::size_t slot = 0; slot < map.sectors.size(); ++slot) {
            if (map.sectors[slot].sectorNumber != place.sector) continue;
            const Point origin = mapOrigin(slotCorner(static_cast<int>(slot)));
            const Point inMap = hexCentre(hexPosition(place.hexNumber, numbering));
            at = {origin.x + inMap.x, origin.y + inMap.y};
            return true;
        }
        return false;
    };
    std::string routes;
    for (const CampaignRoute& route : campaign.routes) {
        Point from;
        Point to;
        if (!centre(route.from, from) || !centre(route.to, to)) continue;
        std::string line;
        PathWriter path{&line};
        moveTo(path, from);
        lineTo(path, to);
        appendPath(routes, "route oroute", line);
    }
    if (routes.empty()) return;
    out += "<g class=\"campaign\">\n";
    out += routes;
    out += "</g>\n";
}

}  // namespace

Point overviewSectorOrigin(int slot) { return mapOrigin(slotCorner(slot)); }

Box overviewBox() {
    return {0, 0, gap + slotWidth * sectorsPerRow, titleHeight + slotHeight * sectorsPerRow};
}

void appendOverview(std::string& out, const QuadrantMap& map, HexNumbering numbering, bool linked,
                    const Campaign* campaign) {
    out += "<text class=\"oname\" x=\"";
    appendTenths(out, overviewBox().width / 2);
    out += "\" y=\"80\">Quadrant ";
    appendEscaped(out, map.quadrantNumber.text);
    out += "</text>\n";
    const OverviewFrame frame = overviewFrame();
    for (int slot = 0; slot < sectorSlots; ++slot) {
        const Point corner = slotCorner(slot);
        if (static_cast<std::size_t>(slot) < map.sectors.size()) {
            appendSector(out, map.sectors[static_cast<std::size_t>(slot)], numbering, corner, frame, linked,
                         campaign);
            continue;
        }
        out += "<rect class=\"oempty\" x=\"";
        appendTenths(out, corner.x);
        out += "\" y=\"";
        appendTenths(out, corner.y + nameHeight);
        out += "\" width=\"";
        appendTenths(out, mapWidth);
        out += "\" height=\"";
        appendTenths(out, mapHeight);
        out += "\"/>\n";
    }
    if (campaign != nullptr) appendRoutes(out, map, numbering, *campaign);
}

void appendOverviewSvg(std::string& out, const QuadrantMap& map, std::string_view overview, PictureInk ink,
                       const Campaign* campaign) {
    const Box box = overviewBox();
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "version=\"1.1\" viewBox=\"0 0 ";
    appendTenths(out, box.width);
    out += ' ';
    appendTenths(out, box.height);
    // Shown at a third of its units, about the width of a sector map.
    out += "\" width=\"";
    appendTenths(out, box.width / 3);
    out += "\" height=\"";
    appendTenths(out, box.height / 3);
    out += "\">\n<title>Quadrant ";
    appendEscaped(out, map.quadrantNumber.text);
    out += ", overview</title>\n<style>";
    appendPictureStyles(out);
    if (campaign != nullptr) appendCampaignStyles(out);
    if (ink == PictureInk::Mono) {
        appendMonoStyles(out);
        if (campaign != nullptr) appendCampaignMonoStyles(out);
        out += "</style>\n<defs>\n";
        appendMonoPatterns(out);
        out += "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    } else {
        out += "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    }
    out += overview;
    out += "</svg>\n";
}

}  // namespace korvanth
