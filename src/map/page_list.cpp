#include "map/page_list.h"

#include <algorithm>
#include <array>

#include "common/digit_text.h"
#include "common/option_table.h"
#include "common/terrain_table.h"
#include "layout/listing_layout.h"
#include "map/markup_text.h"
#include "map/overview_writer.h"
#include "map/picture_style.h"
#include "map/svg_writer.h"

namespace korvanth {

namespace {

// The text of the printed pages, as the index page's print style sets it.
constexpr double pointMillimetres = 25.4 / 72;
constexpr double titlePoints = 13;
constexpr double tablePoints = 11;
// The title's line and the room below it, from the top margin to the picture.
constexpr double titleBaseline = 4.4;
constexpr double titleBlock = 8.3;
constexpr double tableRowStep = tablePoints * pointMillimetres * 1.6;
constexpr double tableGap = 4;
constexpr double cellPadding = 6;
// A rough width of the font's characters, enough to set the tables' columns apart.
constexpr double characterWidth = 0.62;

std::string quadrantTitle(const QuadrantMap& map) { return "Quadrant " + map.quadrantNumber.text; }

void appendAttribute(std::string& out, std::string_view name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendPrecise(out, value);
    out += '"';
}

void appendText(std::string& out, std::string_view className, double x, double y, std::string_view text) {
    out += "<text class=\"";
    out += className;
    out += '"';
    appendAttribute(out, "x", x);
    appendAttribute(out, "y", y);
    out += '>';
    appendEscaped(out, text);
    out += "</text>\n";
}

// A box of a picture at its place on the page, in millimetres.
void openPicture(std::string& out, const Box& view, double x, double y, double scale,
                 std::string_view className, bool overflowing = false) {
    out += "<svg";
    if (!className.empty()) {
        out += " class=\"";
        out += className;
        out += '"';
    }
    appendAttribute(out, "x", x);
    appendAttribute(out, "y", y);
    appendAttribute(out, "width", view.width * scale);
    appendAttribute(out, "height", view.height * scale);
    if (overflowing) out += " overflow=\"visible\"";
    out += " viewBox=\"";
    appendPrecise(out, view.x);
    out += ' ';
    appendPrecise(out, view.y);
    out += ' ';
    appendPrecise(out, view.width);
    out += ' ';
    appendPrecise(out, view.height);
    out += "\">\n";
}

double textWidth(std::string_view text, double points) {
    return static_cast<double>(text.size()) * characterWidth * points * pointMillimetres;
}

// The tables one below the other, each column as wide as its widest text; the first
// column is read from the left, the numbers from the right.
void appendTables(std::string& out, const std::vector<TotalsTable>& tables, double top) {
    double y = top;
    for (const TotalsTable& table : tables) {
        if (!table.heading.empty()) {
            y += titlePoints * pointMillimetres + tableGap;
            appendText(out, "pt", pageMargin, y, table.heading);
            y += tableGap / 2;
        }
        std::vector<double> widths(table.header.empty() ? table.rows.front().size() : table.header.size(), 0);
        const auto measure = [&](const std::vector<std::string>& row) {
            for (std::size_t column = 0; column < row.size(); ++column)
                widths[column] = std::max(widths[column], textWidth(row[column], tablePoints) + cellPadding);
        };
        measure(table.header);
        for (const std::vector<std::string>& row : table.rows) measure(row);
        const auto appendRow = [&](const std::vector<std::string>& row, bool bold) {
            y += tableRowStep;
            double x = pageMargin;
            for (std::size_t column = 0; column < row.size(); ++column) {
                const bool first = column == 0;
                const std::string className = std::string(bold ? "tc b" : "tc") + (first ? "" : " r");
                appendText(out, className, first ? x : x + widths[column], y, row[column]);
                x += widths[column];
            }
        };
        if (!table.header.empty()) appendRow(table.header, true);
        for (std::size_t index = 0; index < table.rows.size(); ++index)
            appendRow(table.rows[index], table.lastRowSums && index + 1 == table.rows.size());
        y += tableGap;
    }
}

// The style of a page's own text, after the pictures' sheet; the whole sector's page
// leaves out the hexes' labels and values, too small to read there. The numbers along
// the map's edges lie outside a subsector's clip: hidden, they are not laid out at all,
// which saves a sixth of the page's drawing.
void appendPageStyles(std::string& out, const QuadrantMap& map, const QuadrantDrawing& drawing) {
    out += "<style>";
    out += drawing.shared.styles;
    // Black and white is the same sheet with rules of its own after it.
    const bool mono = drawing.options.ink == PictureInk::Mono;
    if (mono) out += drawing.shared.monoStyles;
    if (drawing.options.campaign != nullptr) {
        appendCampaignStyles(out);
        if (mono) appendCampaignMonoStyles(out);
    }
    if (map.playerView) {
        appendUnexploredStyle(out);
        if (mono) appendUnexploredMonoStyle(out);
    }
    out += ".pt{font-size:";
    appendPrecise(out, titlePoints * pointMillimetres);
    out += "px;font-weight:bold;fill:#111111}.tc{font-size:";
    appendPrecise(out, tablePoints * pointMillimetres);
    out +=
        "px;fill:#111111}.tc.b{font-weight:bold}.tc.r{text-anchor:end}.key .hl,.key "
        ".v{display:none}";
    out += "</style>\n";
}

}  // namespace

std::vector<PrintPage> printPages(const QuadrantMap& map) {
    const std::string quadrant = quadrantTitle(map) + " \xC2\xB7 ";
    std::vector<PrintPage> pages;
    const auto add = [&](PageKind kind, std::size_t index, int number, int subsector, std::string label) {
        pages.push_back({kind, index, number, subsector, label, quadrant + label});
    };
    add(PageKind::Overview, 0, 0, -1, "Overview");
    if (!map.playerView) add(PageKind::Totals, 0, 0, -1, "Totals");
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        const int number = map.sectors[index].sectorNumber;
        const std::string sector = "Sector " + wholeNumberText(number);
        add(PageKind::Sector, index, number, -1, sector);
        for (int subsector = 0; subsector < subsectorCount; ++subsector) {
            add(PageKind::Subsector, index, number, subsector,
                sector + " \xC2\xB7 Subsector " + std::string(1, subsectorLetter(subsector)));
        }
    }
    return pages;
}

Box pagePictureBox(const PrintPage& page) {
    switch (page.kind) {
        case PageKind::Overview:
            return overviewBox();
        case PageKind::Sector:
            return sectorMapBox();
        case PageKind::Subsector:
            return subsectorBox(page.subsector);
        case PageKind::Totals:
            break;
    }
    return {};
}

double pagePictureScale(const PrintPage& page) {
    switch (page.kind) {
        case PageKind::Overview:
            return printWidth / overviewBox().width;
        case PageKind::Sector:
            return sectorScale;
        case PageKind::Subsector:
            return subsectorScale;
        case PageKind::Totals:
            break;
    }
    return 0;
}

bool pageHasLegend(const PrintPage& page) {
    return page.kind == PageKind::Sector || page.kind == PageKind::Subsector;
}

Box printedLegendBox() { return {0, 0, pictureWidth, legendHeight}; }

std::vector<TotalsTable> totalsTables(const QuadrantMap& map) {
    const ReportTotals& totals = map.totals;
    std::vector<TotalsTable> tables(3);
    TotalsTable& systems = tables[0];
    systems.heading = "Systems";
    systems.header = {"Sector", "Systems", "With a second planet", "With a third planet"};
    for (const MapSector& sector : map.sectors) {
        systems.rows.push_back({wholeNumberText(sector.sectorNumber), sector.singleSystems.text,
                                sector.binarySystems.text, sector.tripleSystems.text});
    }
    systems.rows.push_back(
        {"Quadrant", totals.singleSystems.text, totals.binarySystems.text, totals.tripleSystems.text});
    systems.lastRowSums = true;
    tables[1].rows = {{"Moons in the quadrant", totals.satellites.text},
                      {"Value of the quadrant", totals.quadrantValue.text}};
    TotalsTable& terrain = tables[2];
    terrain.heading = "Terrain";
    terrain.header = {"Class", "Hexes"};
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        terrain.rows.push_back({std::string(terrainRow(static_cast<TerrainClass>(index)).displayName),
                                totals.terrainCounts[index].text});
    }
    return tables;
}

void appendPageSvg(std::string& out, const PrintPage& page, const Paper& paper, const QuadrantMap& map,
                   const QuadrantDrawing& drawing, PageLayer layer) {
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "version=\"1.1\"";
    out += " width=\"";
    appendPrecise(out, paper.width);
    out += "mm\" height=\"";
    appendPrecise(out, paper.height);
    out += "mm\" viewBox=\"0 0 ";
    appendPrecise(out, paper.width);
    out += ' ';
    appendPrecise(out, paper.height);
    out += "\">\n<title>";
    appendEscaped(out, page.title);
    out += "</title>\n";
    appendPageStyles(out, map, drawing);
    out += "<defs>\n";
    out += drawing.shared.ring;
    out += drawing.options.ink == PictureInk::Mono ? drawing.shared.monoMarks : drawing.shared.marks;
    if (page.kind == PageKind::Subsector && layer != PageLayer::LegendAlone) out += drawing.shared.clips;
    out += "</defs>\n";
    const double top = pageMargin + titleBlock;
    const Box view = pagePictureBox(page);
    const double scale = pagePictureScale(page);
    if (layer != PageLayer::LegendAlone) {
        appendText(out, "pt", pageMargin, pageMargin + titleBaseline, page.title);
        if (page.kind == PageKind::Totals) {
            appendTables(out, totalsTables(map), top);
            out += "</svg>\n";
            return;
        }
        // A campaign's name or route label at a subsector's edge reaches past it into the
        // page's margin, whole: all else on the page lies within the outline or is
        // clipped at it.
        const bool wordsPastEdge = page.kind == PageKind::Subsector && drawing.options.campaign != nullptr;
        openPicture(out, view, pageMargin, top, scale, page.kind == PageKind::Sector ? "key" : "",
                    wordsPastEdge);
        if (page.kind == PageKind::Overview) {
            // cairo's PDF writer names an object for a link that it never writes, which
            // leaves the file damaged; on paper the sectors' links lead nowhere anyway.
            appendOverview(out, map, drawing.options.numbering, false, drawing.options.campaign);
        } else if (page.kind == PageKind::Sector) {
            // Too small to read at this scale, the hexes' labels are left out, and their
            // values hidden, rather than laid out by librsvg for nothing.
            appendSectorMap(out, drawing.sectors[page.sectorIndex], &drawing.shared, "", false);
            // A campaign's names and labels are as small as the hexes' labels: left out too.
            appendCampaignGroup(out, drawing.sectors[page.sectorIndex], false);
        } else {
            appendSubsectorMap(out, drawing.sectors[page.sectorIndex], drawing.shared, page.subsector);
        }
        out += "</svg>\n";
    }
    if (pageHasLegend(page) && layer != PageLayer::WithoutLegend) {
        const Box legend = printedLegendBox();
        openPicture(out, legend, pageMargin, top + view.height * scale, printWidth / legend.width, "");
        out += drawing.shared.legend;
        if (map.playerView) appendPlayerLegend(out);
        if (drawing.options.campaign != nullptr)
            appendPlayerKey(out, *drawing.options.campaign, printedKeyPlace);
        out += "</svg>\n";
    }
    out += "</svg>\n";
}

namespace {

constexpr std::string_view choiceWanted = "pages such as overview,totals,2,2:F,3:*";

bool readChoice(std::string_view item, PageChoice& choice) {
    if (item == "overview") {
        choice = {PageKind::Overview, 0, -1};
        return true;
    }
    if (item == "totals") {
        choice = {PageKind::Totals, 0, -1};
        return true;
    }
    if (item.empty() || item[0] < '1' || item[0] > '0' + maxSectors) return false;
    choice = {PageKind::Sector, item[0] - '0', -1};
    if (item.size() == 1) return true;
    if (item.size() != 3 || item[1] != ':') return false;
    const char letter = item[2];
    if (letter == '*') {
        choice.subsector = allSubsectors;
        return true;
    }
    const int index = letter >= 'a' && letter <= 'z' ? letter - 'a' : letter - 'A';
    if (index < 0 || index >= subsectorCount) return false;
    choice.kind = PageKind::Subsector;
    choice.subsector = index;
    return true;
}

}  // namespace

bool readPageChoices(std::string_view text, std::vector<PageChoice>& choices, std::string& fault) {
    choices.clear();
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string_view item = text.substr(at, comma == std::string_view::npos ? comma : comma - at);
        PageChoice choice;
        if (!readChoice(item, choice)) {
            fault = refusedValue(choiceWanted, text);
            choices.clear();
            return false;
        }
        choices.push_back(choice);
        if (comma == std::string_view::npos) return true;
        at = comma + 1;
    }
}

bool pageChosen(const std::vector<PageChoice>& choices, const PrintPage& page) {
    if (choices.empty()) return true;
    return std::any_of(choices.begin(), choices.end(), [&](const PageChoice& choice) {
        if (page.kind == PageKind::Overview || page.kind == PageKind::Totals) return choice.kind == page.kind;
        if (choice.sectorNumber != page.sectorNumber) return false;
        if (choice.subsector == allSubsectors) return true;
        return choice.kind == page.kind && choice.subsector == page.subsector;
    });
}

int missingChosenSector(const std::vector<PageChoice>& choices, const QuadrantMap& map) {
    for (const PageChoice& choice : choices) {
        if (choice.sectorNumber == 0) continue;
        const bool found = std::any_of(map.sectors.begin(), map.sectors.end(), [&](const MapSector& sector) {
            return sector.sectorNumber == choice.sectorNumber;
        });
        if (!found) return choice.sectorNumber;
    }
    return 0;
}

}  // namespace korvanth
