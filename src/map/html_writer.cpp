#include "map/html_writer.h"

#include <array>
#include <cctype>
#include <string_view>

#include "common/digit_text.h"
#include "common/terrain_table.h"
#include "map/campaign_json.h"
#include "map/markup_text.h"
#include "map/output_names.h"
#include "map/overview_writer.h"
#include "map/page_list.h"
#include "map/page_texts.h"
#include "map/picture_style.h"
#include "map/sector_layout.h"
#include "map/svg_writer.h"

namespace korvanth {

namespace {

void appendCell(std::string& out, std::string_view tag, std::string_view text) {
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += tag;
    out += '>';
}

void appendViewBox(std::string& out, const Box& box) {
    out += " viewBox=\"";
    appendTenths(out, box.x);
    out += ' ';
    appendTenths(out, box.y);
    out += ' ';
    appendTenths(out, box.width);
    out += ' ';
    appendTenths(out, box.height);
    out += '"';
}

void appendPrintSize(std::string& out, std::string_view className, const Box& box, double scale) {
    out += '.';
    out += className;
    out += "{width:";
    appendTenths(out, box.width * scale);
    out += "mm;height:";
    appendTenths(out, box.height * scale);
    out += "mm}";
}

void appendTotals(std::string& out, const QuadrantMap& map) {
    for (const TotalsTable& table : totalsTables(map)) {
        if (!table.heading.empty()) {
            out += "<h2>";
            appendEscaped(out, table.heading);
            out += "</h2>\n";
        }
        out += "<table>\n";
        const auto appendTableRow = [&](const std::vector<std::string>& row, std::string_view tag) {
            out += "<tr>";
            for (const std::string& cell : row) appendCell(out, tag, cell);
            out += "</tr>\n";
        };
        if (!table.header.empty()) appendTableRow(table.header, "th");
        for (std::size_t index = 0; index < table.rows.size(); ++index) {
            appendTableRow(table.rows[index],
                           table.lastRowSums && index + 1 == table.rows.size() ? "th" : "td");
        }
        out += "</table>\n";
    }
}

// The numbers the viewer draws a campaign by, as the pictures do.
void appendCampaignGeometry(std::string& out) {
    out += ",\"campaign\":{\"nameDrop\":";
    appendPrecise(out, campaignNameDrop);
    out += ",\"ownerRadius\":";
    appendPrecise(out, ownerRadius);
    out += ",\"routeLabelRise\":";
    appendPrecise(out, routeLabelRise);
    out += ",\"routeEndInset\":";
    appendPrecise(out, routeEndInset);
    out += ",\"textSize\":";
    appendPrecise(out, campaignTextSize);
    out += ",\"ownerDashes\":";
    appendWholeNumber(out, ownerDashCount);
    out += '}';
}

// The listing the page's campaign belongs to, the campaign itself and whose map it is.
void appendCampaignData(std::string& out, const QuadrantMap& map, const PageCampaign& campaign) {
    const ListingIdentity& listing = campaign.listing;
    out += ",\n\"listing\":{\"quadrant\":";
    appendJsonText(out, listing.quadrant.empty() ? map.quadrantNumber.text : listing.quadrant,
                   JsonPlace::Script);
    out += ",\"run\":";
    appendWholeNumber(out, listing.run);
    out += ",\"sha256\":";
    appendJsonText(out, listing.sha256, JsonPlace::Script);
    out += "},\n\"campaign\":";
    if (campaign.campaign != nullptr) {
        appendCampaignJson(out, *campaign.campaign);
    } else {
        out += "null";
    }
    out += ",\n\"player\":";
    if (campaign.player.empty()) {
        out += "null";
    } else {
        appendJsonText(out, campaign.player, JsonPlace::Script);
    }
}

// What the viewer needs to tell what a hex holds: one character per hex in hex order (the
// terrain class as a hexadecimal digit, "s" for a system, "u" for a hex a player has not
// explored) and the planets of each system.
void appendViewerData(std::string& out, const QuadrantMap& map, HexNumbering numbering,
                      const PageCampaign& campaign) {
    out += "{\"quadrant\":\"";
    out += map.quadrantNumber.text;
    out += "\",\"numbering\":\"";
    out += nameOf(numberingNames, numbering);
    out += "\",\"geometry\":{\"radius\":";
    appendPrecise(out, hexRadius);
    out += ",\"halfHeight\":";
    appendPrecise(out, hexHalfHeight);
    out += ",\"columnStep\":";
    appendPrecise(out, columnStep);
    out += ",\"left\":";
    appendPrecise(out, mapLeft);
    out += ",\"top\":";
    appendPrecise(out, mapTop);
    out += ",\"side\":";
    appendWholeNumber(out, hexesPerSide);
    appendCampaignGeometry(out);
    out += "},\n\"terrain\":[";
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        out += index == 0 ? "\"" : ",\"";
        out += terrainRow(static_cast<TerrainClass>(index)).displayName;
        out += '"';
    }
    out += "],\n\"sectors\":[";
    for (const MapSector& sector : map.sectors) {
        out += &sector == &map.sectors.front() ? "\n{\"sector\":" : ",\n{\"sector\":";
        appendWholeNumber(out, sector.sectorNumber);
        out += ",\"cells\":\"";
        for (const MapHex& hex : sector.hexes) {
            if (hex.kind == HexKind::Terrain) {
                out += "0123456789abcdef"[static_cast<int>(hex.terrainClass)];
            } else {
                out += hex.kind == HexKind::System ? 's' : 'u';
            }
        }
        out += "\",\"systems\":{";
        bool first = true;
        for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) {
            const MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
            if (hex.kind != HexKind::System) continue;
            out += first ? "\"" : ",\"";
            first = false;
            appendWholeNumber(out, hexNumber);
            out += "\":[";
            for (int index = 0; index < hex.planetCount; ++index) {
                const ListedPlanet& planet = hex.planets[static_cast<std::size_t>(index)];
                out += index == 0 ? "[" : ",[";
                out += planet.planetValue.text;
                out += ',';
                appendWholeNumber(out, planet.moonCount);
                out += ']';
            }
            out += ']';
        }
        out += "}}";
    }
    out += "\n]";
    appendCampaignData(out, map, campaign);
    out += '}';
}

void appendLegendPicture(std::string& out, std::string_view className) {
    out += "<svg class=\"";
    out += className;
    out += '"';
    appendViewBox(out, printedLegendBox());
    out += " role=\"img\" aria-label=\"Legend\"><use href=\"#legend\"/></svg>\n";
}

// A picture of one sector's map or of a subsector's piece of it, "map-2" or "map-2-F".
void appendMapUse(std::string& out, int sectorNumber, char letter) {
    out += "<use href=\"#map-";
    appendWholeNumber(out, sectorNumber);
    if (letter != 0) {
        out += '-';
        out += letter;
    }
    out += "\"/>";
}

void appendPrintPages(std::string& out, const QuadrantMap& map) {
    out += "<div id=\"print\">\n";
    for (const PrintPage& page : printPages(map)) {
        out += "<section class=\"page\"><h2>";
        appendEscaped(out, page.title);
        out += "</h2>";
        switch (page.kind) {
            case PageKind::Overview:
                out += "<svg class=\"overview-page\"";
                appendViewBox(out, pagePictureBox(page));
                out += "><use href=\"#overview-map\"/></svg></section>\n";
                continue;
            case PageKind::Totals:
                out += '\n';
                appendTotals(out, map);
                out += "</section>\n";
                continue;
            case PageKind::Sector:
                out += "<svg class=\"key-page\"";
                appendViewBox(out, pagePictureBox(page));
                out += '>';
                appendMapUse(out, page.sectorNumber, 0);
                out += "</svg>\n";
                break;
            case PageKind::Subsector: {
                const char letter = subsectorLetter(page.subsector);
                out += "<svg class=\"subsector-page\"";
                appendViewBox(out, pagePictureBox(page));
                out += "><g clip-path=\"url(#clip-";
                out += letter;
                out += ")\"><use href=\"#sea\"/>";
                appendMapUse(out, page.sectorNumber, letter);
                out += "<use href=\"#frame\"/></g></svg>\n";
                break;
            }
        }
        appendLegendPicture(out, "legend-page");
        out += "</section>\n";
    }
    out += "</div>\n";
}

// What each slot of the page's template is filled with.
struct PageInputs {
    const QuadrantMap& map;
    const DrawingOptions& options;
    const QuadrantDrawing& drawing;
    const SeedNote& seed;
    const PageCampaign& campaign;
};

// The seed's line: what was found, and how to make the listing again.
void appendSeedNote(std::string& out, const PageInputs& page) {
    const SeedNote& seed = page.seed;
    // The seed would make the whole listing again, which a player's map keeps from its player.
    if (seed.summary.empty() || page.map.playerView) return;
    out += "<section id=\"seed\"><h2>Seed</h2><p>";
    std::string summary = seed.summary;
    summary.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(summary.front())));
    appendEscaped(out, summary + ".");
    if (!seed.command.empty()) {
        out += " The same listing again: <code>";
        appendEscaped(out, seed.command);
        out += "</code>, or korvanth's web page with the address ending <code>";
        appendEscaped(out, seed.address);
        out += "</code>.";
    }
    out += "</p></section>\n";
}

struct PageSlot {
    std::string_view name;
    void (*fill)(std::string& out, const PageInputs& page);
};

void appendSectorLinks(std::string& out, const PageInputs& page) {
    for (const MapSector& sector : page.map.sectors) {
        const std::string number = wholeNumberText(sector.sectorNumber);
        out += "<a href=\"#" + sectorViewId(sector.sectorNumber) + "\">Sector " + number + "</a>";
    }
}

// The legend's entries on this page: a player's map has one more.
int legendEntriesShown(const PageInputs& page) {
    return page.map.playerView ? unexploredLegendEntry + 1 : legendEntryCount;
}

void appendLegendKey(std::string& out, const PageInputs& page) {
    for (int entry = 0; entry < legendEntriesShown(page); ++entry) {
        out += "<li><svg viewBox=\"-21 -18 42 36\" aria-hidden=\"true\"><use href=\"#sample-";
        appendWholeNumber(out, entry);
        out += "\"/></svg>";
        appendEscaped(out, legendEntryName(entry));
        out += "</li>";
    }
}

// The campaign's players, each with the swatch of its outline on the maps.
void appendPlayers(std::string& out, const PageInputs& page) {
    // Written on every page, hidden while there are no players, as the viewer keeps it.
    const Campaign* campaign = page.campaign.campaign;
    const bool none = campaign == nullptr || campaign->players.empty();
    out += none ? "<h3 hidden>Players</h3><ul hidden id=\"" : "<h3>Players</h3><ul id=\"";
    out += pageIds.players;
    out += "\">";
    if (none) {
        out += "</ul>";
        return;
    }
    for (std::size_t index = 0; index < campaign->players.size(); ++index) {
        const CampaignPlayer& player = campaign->players[index];
        out +=
            "<li><svg width=\"16\" height=\"16\" viewBox=\"-9 -9 18 18\" aria-hidden=\"true\"><path "
            "class=\"owner d";
        appendWholeNumber(out, static_cast<std::int64_t>(index) % ownerDashCount);
        out += "\" stroke=\"";
        appendEscaped(out, player.colour);
        out += "\" d=\"";
        PathWriter path{&out};
        hexOutline(path, {0, 0}, 7);
        out += "\"/></svg>";
        appendEscaped(out, player.name);
        out += "</li>";
    }
    out += "</ul>";
}

// What the page shows at once needs only the terrain symbols and the legend's samples.
void appendDefinitions(std::string& out, const PageInputs& page) {
    out += page.drawing.shared.ring;
    out += page.drawing.shared.marks;
    out += page.drawing.shared.monoMarks;
    for (int entry = 0; entry < legendEntriesShown(page); ++entry) {
        out += "<g id=\"sample-";
        appendWholeNumber(out, entry);
        out += "\">";
        appendLegendSample(out, entry);
        out += "</g>\n";
    }
}

// Everything else waits as text in scripts that do not run, to be parsed only when a
// sector is shown or the page printed: in templates the parser would build it all at
// once, and in the page the browser would lay it out, both before the page appears.
void appendSharedParts(std::string& out, const PageInputs& page) {
    const SharedTexts& shared = page.drawing.shared;
    out += shared.clips;
    for (int subsector = 0; subsector < subsectorCount; ++subsector) {
        const std::size_t at = static_cast<std::size_t>(subsector);
        const char letter = subsectorLetter(subsector);
        out += "<g id=\"grid-";
        out += letter;
        out += "\">\n";
        out += shared.grids[at];
        out += "</g>\n<g id=\"labels-";
        out += letter;
        out += "\">\n";
        out += shared.labels[at];
        out += "</g>\n";
    }
    out += "<g id=\"sea\">\n";
    out += shared.sea;
    out += "</g>\n<g id=\"frame\">\n";
    out += shared.frame;
    out += "</g>\n<g id=\"legend\">\n";
    out += shared.legend;
    if (page.map.playerView) appendPlayerLegend(out);
    out += "</g>\n";
}

void appendSectorMaps(std::string& out, const PageInputs& page) {
    const QuadrantMap& map = page.map;
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        const std::string number = wholeNumberText(map.sectors[index].sectorNumber);
        const std::string view = sectorViewId(map.sectors[index].sectorNumber);
        out += "<script type=\"text/html\" id=\"" + view + std::string(pageIds.templateSuffix) +
               "\"><svg id=\"" + view + "\" class=\"view\" data-sector=\"" + number + "\"";
        appendViewBox(out, sectorMapBox());
        out += "><g id=\"map-" + number + "\">\n";
        appendSectorMap(out, page.drawing.sectors[index], nullptr, "map-" + number);
        out += "</g></svg></script>\n";
    }
}

bool inMono(const PageInputs& page) { return page.options.ink == PictureInk::Mono; }

// The totals, folded away: the tables cost nothing until they are opened. A player's map
// has none, and says nothing of them.
void appendTotalsSection(std::string& out, const PageInputs& page) {
    if (page.map.playerView) return;
    out += "<details id=\"totals\"><summary>Totals of the quadrant</summary>\n";
    appendTotals(out, page.map);
    out += "</details>\n";
}

// Whose map a player's map is, after the quadrant in the title: " · Ada's map".
void appendWhose(std::string& out, const PageInputs& page) {
    if (!page.map.playerView || page.campaign.player.empty()) return;
    out += " \xC2\xB7 ";
    appendEscaped(out, page.campaign.player);
    out += "'s map";
}

constexpr std::array<PageSlot, 20> pageSlots{{
    {"quadrant",
     [](std::string& out, const PageInputs& page) { appendEscaped(out, page.map.quadrantNumber.text); }},
    {"whose", appendWhose},
    {"style",
     [](std::string& out, const PageInputs& page) {
         out += viewerStyle;
         out += page.drawing.shared.styles;
         // The viewer may start a campaign on any page, and draws it by these rules.
         appendCampaignStyles(out);
         if (page.map.playerView) appendUnexploredStyle(out);
     }},
    {"printSizes",
     [](std::string& out, const PageInputs&) {
         out += "@media print{";
         appendPrintSize(out, "subsector-page", subsectorBox(0), subsectorScale);
         appendPrintSize(out, "key-page", sectorMapBox(), sectorScale);
         appendPrintSize(out, "legend-page", printedLegendBox(), printWidth / printedLegendBox().width);
         appendPrintSize(out, "overview-page", overviewBox(), printWidth / overviewBox().width);
         out += '}';
     }},
    // Black and white is a style sheet of its own that the page switches on and off by its
    // media: on screen as well with --mono, on paper as the print switch says.
    {"monoStyle",
     [](std::string& out, const PageInputs& page) {
         out += page.drawing.shared.monoStyles;
         appendCampaignMonoStyles(out);
         if (page.map.playerView) appendUnexploredMonoStyle(out);
     }},
    {"monoMedia", [](std::string& out, const PageInputs& page) { out += inMono(page) ? "all" : "not all"; }},
    {"monoChecked", [](std::string& out, const PageInputs& page) { out += inMono(page) ? " checked" : ""; }},
    {"sectorLinks", appendSectorLinks},
    {"overviewViewBox", [](std::string& out, const PageInputs&) { appendViewBox(out, overviewBox()); }},
    {"overview", [](std::string& out, const PageInputs& page) { out += page.drawing.overview; }},
    {"legendKey", appendLegendKey},
    {"players", appendPlayers},
    {"totals", appendTotalsSection},
    {"seed", appendSeedNote},
    {"definitions", appendDefinitions},
    {"sharedParts", appendSharedParts},
    {"sectorMaps", appendSectorMaps},
    {"printPages", [](std::string& out, const PageInputs& page) { appendPrintPages(out, page.map); }},
    {"mapData",
     [](std::string& out, const PageInputs& page) {
         appendViewerData(out, page.map, page.options.numbering, page.campaign);
     }},
    {"script", [](std::string& out, const PageInputs&) { out += viewerScript; }},
}};

constexpr std::string_view slotOpening = "{{";
constexpr std::string_view slotClosing = "}}";

constexpr const PageSlot* slotNamed(std::string_view name) {
    for (const PageSlot& slot : pageSlots) {
        if (slot.name == name) return &slot;
    }
    return nullptr;
}

// Every slot of the template is one the program fills, and every one it fills is used.
constexpr bool templateMatchesSlots() {
    std::array<bool, pageSlots.size()> used{};
    for (std::size_t at = viewerPage.find(slotOpening); at != std::string_view::npos;
         at = viewerPage.find(slotOpening, at)) {
        at += slotOpening.size();
        const std::size_t end = viewerPage.find(slotClosing, at);
        if (end == std::string_view::npos) return false;
        const PageSlot* slot = slotNamed(viewerPage.substr(at, end - at));
        if (slot == nullptr) return false;
        used[static_cast<std::size_t>(slot - pageSlots.data())] = true;
    }
    for (const bool filled : used) {
        if (!filled) return false;
    }
    return true;
}
static_assert(templateMatchesSlots(), "src/map/page/viewer.html and the slots of html_writer.cpp differ");

}  // namespace

std::string indexHtml(const QuadrantMap& map, const DrawingOptions& options, const QuadrantDrawing& drawing,
                      const SeedNote& seed, const PageCampaign& campaign) {
    const PageInputs page{map, options, drawing, seed, campaign};
    std::string out;
    out.reserve(1024 * 1024);
    std::size_t at = 0;
    for (std::size_t open = viewerPage.find(slotOpening); open != std::string_view::npos;
         open = viewerPage.find(slotOpening, at)) {
        out += viewerPage.substr(at, open - at);
        const std::size_t nameAt = open + slotOpening.size();
        const std::size_t close = viewerPage.find(slotClosing, nameAt);
        slotNamed(viewerPage.substr(nameAt, close - nameAt))->fill(out, page);
        at = close + slotClosing.size();
    }
    out += viewerPage.substr(at);
    return out;
}

std::string runsIndexHtml(const std::vector<RunFolder>& runs) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendWholeNumber(out, static_cast<std::int64_t>(runs.size()));
    out +=
        " runs</title>\n<style>"
        "body{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;margin:24px;color:#111}"
        "table{border-collapse:collapse}th,td{border:1px solid #aaa;padding:4px 10px;text-align:right;"
        "vertical-align:top}th:first-child,td:first-child{text-align:left}img{width:240px;height:auto}"
        "</style>\n</head>\n<body>\n<h1>";
    appendWholeNumber(out, static_cast<std::int64_t>(runs.size()));
    out +=
        " runs in one listing file</h1>\n<p>Each run has its own maps, checked against its own "
        "report.</p>\n<table>\n<tr><th>Run</th><th>Quadrant</th><th>Written to</th><th>Sectors</th>"
        "<th>Systems</th><th>Value</th><th>Overview</th></tr>\n";
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const QuadrantMap& map = *runs[index].map;
        const std::string link = runs[index].name + "/" + std::string(indexHtmlName);
        out += "<tr><td><a href=\"";
        appendEscaped(out, link);
        out += "\">Run ";
        appendWholeNumber(out, static_cast<std::int64_t>(index + 1));
        out += "</a></td>";
        appendCell(out, "td", map.quadrantNumber.text);
        appendCell(out, "td", map.destination == Destination::Printer ? "printer" : "disc file");
        appendCell(out, "td", wholeNumberText(map.sectors.size()));
        appendCell(out, "td", map.totals.singleSystems.text);
        appendCell(out, "td", map.totals.quadrantValue.text);
        out += "<td><a href=\"";
        appendEscaped(out, link);
        out += "\"><img src=\"";
        appendEscaped(out, runs[index].name + "/" + std::string(overviewSvgName));
        out += "\" alt=\"Overview of quadrant ";
        appendEscaped(out, map.quadrantNumber.text);
        out += "\"></a></td></tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return out;
}

}  // namespace korvanth
