#include "map/svg_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "common/digit_text.h"
#include "common/terrain_table.h"
#include "map/markup_text.h"
#include "map/picture_style.h"
#include "map/svg_path.h"

namespace korvanth {

namespace {

const TerrainLook& lookOf(std::size_t index) { return terrainRow(static_cast<TerrainClass>(index)).look; }

// The digits of the pictures' font are all this wide: a planet's value wider than its place
// is squeezed into it.
constexpr double digitAdvance = 0.636;
constexpr double upperLabelBaseline = -10.2;
constexpr double lowerLabelBaseline = 14.6;
constexpr double symbolDrop = 1;
constexpr double planetRise = 4.2;
constexpr double moonDrop = 0.8;
constexpr double moonSpacing = 2.2;
constexpr double valueBaseline = 7.6;

// Many labels in one <text>, each a <tspan> of its own placed by one x (and y), which the
// text's anchor centres: every renderer lays out such a piece alike, while a place for each
// glyph is read by some and not by others.
struct LabelRun {
    std::string pieces;
};

// Adds `label` centred on x at baseline y; `placeY` false when the text gives one y for all.
void addLabel(LabelRun& run, std::string_view label, double x, double y, bool placeY) {
    std::string& out = run.pieces;
    out += "<tspan x=\"";
    appendTenths(out, x);
    if (placeY) {
        out += "\" y=\"";
        appendTenths(out, y);
    }
    out += "\">";
    appendEscaped(out, label);
    out += "</tspan>";
}

void clearRun(LabelRun& run) { run.pieces.clear(); }

// The run as one text; with `y`, the one baseline of pieces placed by x alone.
void appendLabelRun(std::string& out, std::string_view className, const LabelRun& run,
                    std::optional<double> y = std::nullopt) {
    if (run.pieces.empty()) return;
    out += "<text class=\"";
    out += className;
    if (y) {
        out += "\" y=\"";
        appendTenths(out, *y);
    }
    out += "\">";
    out += run.pieces;
    out += "</text>\n";
}

void appendAttribute(std::string& out, std::string_view name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendTenths(out, value);
    out += '"';
}

// Which label stands where in a hex: the upper line and, with both, the lower line.
struct LabelLines {
    bool upperIsCoordinate = true;
    bool lower = true;  // the hex number below the planets
};

LabelLines labelLines(HexLabels labels) {
    if (labels == HexLabels::Numbers) return {false, false};
    if (labels == HexLabels::Coordinates) return {true, false};
    return {true, true};
}

std::string coordinateText(HexPosition position) {
    std::string text;
    appendCoordinate(text, position);
    return text;
}

// Both labels of one hex into the runs: the upper one and, when asked, the lower one.
void addHexLabels(LabelRun& upper, LabelRun& lower, HexPosition position, const DrawingOptions& options,
                  bool placeY) {
    const LabelLines lines = labelLines(options.labels);
    const Point centre = hexCentre(position);
    const std::string number = wholeNumberText(hexNumberAt(position, options.numbering));
    addLabel(upper, lines.upperIsCoordinate ? coordinateText(position) : number, centre.x,
             centre.y + upperLabelBaseline, placeY);
    if (lines.lower) addLabel(lower, number, centre.x, centre.y + lowerLabelBaseline, placeY);
}

void appendPathElement(std::string& out, std::string_view className, const std::string& data) {
    if (data.empty()) return;
    out += "<path class=\"";
    out += className;
    out += "\" d=\"";
    out += data;
    out += "\"/>\n";
}

std::string classPrefixed(char prefix, std::size_t index) {
    std::string name(1, prefix);
    appendWholeNumber(name, static_cast<std::int64_t>(index));
    return name;
}

// The planets of the systems of a subsector: a dot per planet with its moons as smaller
// dots below it, one path for each place in the system and one for all the moons.
struct PathText {
    std::string data;
    PathWriter writer{&data};
};

struct PlanetPaths {
    PlanetPaths() = default;
    PlanetPaths(const PlanetPaths&) = delete;
    PlanetPaths& operator=(const PlanetPaths&) = delete;
    std::array<PathText, 3> discs;
    PathText moons;
    LabelRun values;
    std::string squeezedValues;  // values too long for their place, each its own text
};

void addPlanets(PlanetPaths& paths, const MapHex& hex, Point centre, bool withValues) {
    static constexpr std::array<std::array<double, 3>, 3> offsets{{{0, 0, 0}, {-6.5, 6.5, 0}, {-10, 0, 10}}};
    static constexpr std::array<double, 3> slotWidths{30, 12.5, 9.5};
    const std::size_t layout = static_cast<std::size_t>(hex.planetCount - 1);
    for (std::size_t index = 0; index < static_cast<std::size_t>(hex.planetCount); ++index) {
        const ListedPlanet& planet = hex.planets[index];
        const double x = centre.x + offsets[layout][index];
        dot(paths.discs[index].writer, {x, centre.y - planetRise});
        const double firstMoon = x - moonSpacing / 2 * static_cast<double>(planet.moonCount - 1);
        for (std::int64_t moon = 0; moon < planet.moonCount; ++moon) {
            dot(paths.moons.writer,
                {firstMoon + moonSpacing * static_cast<double>(moon), centre.y + moonDrop});
        }
        if (!withValues) continue;
        const std::string& value = planet.planetValue.text;
        const double baseline = centre.y + valueBaseline;
        if (static_cast<double>(value.size()) * digitAdvance * valueSize <= slotWidths[layout]) {
            addLabel(paths.values, value, x, baseline, true);
            continue;
        }
        // Narrowed by a transform rather than by textLength, which not every renderer reads,
        // and placed from its start: some renderers would centre it on its width unnarrowed.
        std::string& out = paths.squeezedValues;
        out += "<text class=\"v q\" transform=\"matrix(";
        appendPrecise(out,
                      slotWidths[layout] / (static_cast<double>(value.size()) * digitAdvance * valueSize));
        out += " 0 0 1 ";
        appendTenths(out, x - slotWidths[layout] / 2);
        out += ' ';
        appendTenths(out, baseline);
        out += ")\">";
        out += value;
        out += "</text>\n";
    }
}

void appendPlanetPaths(std::string& out, const PlanetPaths& paths) {
    for (std::size_t index = 0; index < paths.discs.size(); ++index) {
        appendPathElement(out, classPrefixed('p', index + 1), paths.discs[index].data);
    }
    appendPathElement(out, "m", paths.moons.data);
    appendLabelRun(out, "v", paths.values);
    out += paths.squeezedValues;
}

void appendSymbolRun(std::string& out, std::size_t terrainClass, const std::string& centres) {
    if (centres.empty()) return;
    out += "<path class=\"k";
    appendWholeNumber(out, static_cast<std::int64_t>(terrainClass));
    out += "\" d=\"M0 0";
    out += centres;
    out += "\"/>\n";
}

void addSymbolPlace(std::string& centres, Point centre) {
    centres += 'L';
    appendTenths(centres, centre.x);
    centres += ' ';
    appendTenths(centres, centre.y);
}

void appendLegendLabel(std::string& out, double x, double y, std::string_view label) {
    out += "<text class=\"l\"";
    appendAttribute(out, "x", x + 22);
    appendAttribute(out, "y", y + 5.5);
    out += '>';
    appendEscaped(out, label);
    out += "</text>\n";
}

// A symbol with every colour in it but white made black: white stays, drawn on the dark
// fill of a black hole.
void appendInBlack(std::string& out, std::string_view symbol) {
    constexpr std::string_view white = "#ffffff";
    constexpr std::size_t colourLength = white.size();
    std::size_t at = 0;
    for (std::size_t colour = symbol.find('#'); colour != std::string_view::npos;
         colour = symbol.find('#', at)) {
        out += symbol.substr(at, colour - at);
        const std::string_view written = symbol.substr(colour, colourLength);
        out += written == white ? white : "#000000";
        at = colour + colourLength;
    }
    out += symbol.substr(at);
}

// The ring inside a system's hex, clear of its labels, drawn as the terrain symbols are:
// a marker at every corner of a path through the systems' centres.
constexpr double ringRadius = 18.4;

void appendRingRun(std::string& out, const std::string& centres) {
    if (centres.empty()) return;
    out += "<path class=\"rings\" d=\"M0 0";
    out += centres;
    out += "\"/>\n";
}

constexpr std::array<std::string_view, 3> systemSampleNames{"System of one planet", "System of two planets",
                                                            "System of three planets"};
constexpr std::string_view unexploredName = "Unexplored";

}  // namespace

// Each class's symbol is a marker, drawn at every corner of a path through the centres of
// the class's hexes: one element for all of them, and plain shapes on paper. The path
// starts at a point of its own that carries no marker.
void appendTerrainMarks(std::string& out, PictureInk ink) {
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        const TerrainLook& style = lookOf(index);
        if (style.symbol.empty()) continue;
        out += ink == PictureInk::Mono ? "<marker id=\"mono-mark-" : "<marker id=\"mark-";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out +=
            "\" markerUnits=\"userSpaceOnUse\" markerWidth=\"1\" markerHeight=\"1\" orient=\"0\" "
            "overflow=\"visible\"><g transform=\"translate(0 ";
        appendTenths(out, symbolDrop);
        out += ")\">";
        if (ink == PictureInk::Mono) {
            appendInBlack(out, style.symbol);
        } else {
            out += style.symbol;
        }
        out += "</g></marker>\n";
    }
}

void appendSystemRing(std::string& out) {
    out +=
        "<marker id=\"ring\" markerUnits=\"userSpaceOnUse\" markerWidth=\"1\" markerHeight=\"1\" "
        "orient=\"0\" "
        "overflow=\"visible\"><path class=\"ring\" d=\"";
    PathWriter path{&out};
    hexOutline(path, {0, 0}, ringRadius);
    out += "\"/></marker>\n";
}

void appendSubsectorClips(std::string& out) {
    for (int index = 0; index < subsectorsPerSide * subsectorsPerSide; ++index) {
        out += "<clipPath id=\"clip-";
        out += subsectorLetter(index);
        out += "\"><path d=\"";
        PathWriter path{&out};
        subsectorOutline(path, index);
        out += "\"/></clipPath>\n";
    }
}

namespace {

// Room for a sector's own pieces, a little above what a sector of a listing takes, so
// that its text is sized once.
constexpr std::size_t sectorDrawingBytes = 40 * 1024;

// The hex outlines of one subsector (0 to 15), the same in every sector.
void appendSubsectorGrid(std::string& out, int subsector) {
    const HexBlock block = subsectorBlock(subsector);
    // The slanted sides column by column, then the flat sides as dashed lines across the
    // block, one for its upper and one for its lower columns: a dash for each hex.
    std::string sides;
    PathWriter path{&sides};
    for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
        polyline(path, columnSide(column, false, block.firstRow, block.lastRow));
    }
    polyline(path, columnSide(block.lastColumn, true, block.firstRow, block.lastRow));
    appendPathElement(out, "grid", sides);
    std::string flats;
    PathWriter flat{&flats};
    for (int row = block.firstRow; row <= block.lastRow + 1; ++row) {
        for (int column : {block.firstColumn, block.firstColumn + 1}) {
            const std::vector<Point> tops = rowBoundary(row, column, column + hexesPerSubsectorSide - 2);
            moveTo(flat, tops.front());
            lineTo(flat, tops.back());
        }
    }
    appendPathElement(out, "grid e", flats);
}

// The hex labels of one subsector, the same in every sector of one numbering.
void appendSubsectorLabels(std::string& out, const DrawingOptions& options, int subsector) {
    const HexBlock block = subsectorBlock(subsector);
    out += "<g class=\"labels\">\n";
    // One text for each row of the upper and one for each row of the lower columns, all of
    // whose labels stand on one baseline. The runs keep their room from row to row.
    LabelRun upper;
    LabelRun lower;
    for (int row = block.firstRow; row <= block.lastRow; ++row) {
        for (int firstColumn : {block.firstColumn, block.firstColumn + 1}) {
            clearRun(upper);
            clearRun(lower);
            for (int column = firstColumn; column <= block.lastColumn; column += 2) {
                addHexLabels(upper, lower, {column, row}, options, false);
            }
            const Point centre = hexCentre({firstColumn, row});
            appendLabelRun(out, "hl", upper, centre.y + upperLabelBaseline);
            appendLabelRun(out, "hl", lower, centre.y + lowerLabelBaseline);
        }
    }
    out += "</g>\n";
}

// Empty space under the whole map, which the other classes cover.
void appendSea(std::string& out) {
    std::string outline;
    PathWriter path{&outline};
    blockOutline(path, HexBlock{});
    out += "<g class=\"terrain\">";
    appendPathElement(out, "t0", outline);
    out += "</g>\n";
}

// The borders between the subsectors and around them.
void appendBorders(std::string& out) {
    std::string borders;
    PathWriter border{&borders};
    subsectorBorders(border);
    appendPathElement(out, "sub", borders);
}

// What lies above every sector alike: the subsector letters and borders and the
// coordinates along the edges.
void appendSharedFrame(std::string& out) {
    LabelRun letters;
    std::string cells;
    PathWriter cell{&cells};
    for (int index = 0; index < subsectorCount; ++index) {
        const Point corner{subsectorKeyLeft + subsectorKeyCell * (index % subsectorsPerSide),
                           mapTop + subsectorKeyCell * (index / subsectorsPerSide)};
        const Point corners[] = {corner,
                                 {corner.x + subsectorKeyCell, corner.y},
                                 {corner.x + subsectorKeyCell, corner.y + subsectorKeyCell},
                                 {corner.x, corner.y + subsectorKeyCell}};
        closedPolygon(cell, corners, 4);
        addLabel(letters, std::string(1, subsectorLetter(index)), corner.x + subsectorKeyCell / 2,
                 corner.y + subsectorKeyCell / 2 + letterSize * 0.36, true);
    }
    appendPathElement(out, "key", cells);
    appendLabelRun(out, "sl", letters);
    appendBorders(out);
    out += "<text class=\"edge\">";
    for (int column = 1; column <= hexesPerSide; ++column) {
        out += "<tspan";
        appendAttribute(out, "x", hexCentre({column, 1}).x);
        appendAttribute(out, "y", mapTop - 8);
        out += '>';
        appendWholeNumber(out, column);
        out += "</tspan>";
    }
    out += "</text>\n<text class=\"edge r\">";
    for (int row = 1; row <= hexesPerSide; ++row) {
        out += "<tspan";
        appendAttribute(out, "x", mapLeft - 6);
        appendAttribute(out, "y", hexCentre({1, row}).y + edgeSize * 0.36);
        out += '>';
        appendWholeNumber(out, row);
        out += "</tspan>";
    }
    out += "</text>\n";
}

// What a subsector is drawn into before it is put together. The buffers go from
// subsector to subsector and keep their room: made anew for each, they cost more in
// allocations and growing than the drawing itself.
struct SubsectorScratch {
    SubsectorScratch() = default;
    SubsectorScratch(const SubsectorScratch&) = delete;
    SubsectorScratch& operator=(const SubsectorScratch&) = delete;
    std::array<std::string, terrainClassCount> fills;
    std::array<PathWriter, terrainClassCount> fillPaths;
    std::array<std::string, terrainClassCount> symbols;
    std::string systems;
    PathWriter systemPath;
    std::string rings;  // the systems' centres, where the ring marker is drawn
    std::string unexplored;
    PathWriter unexploredPath;
    PlanetPaths planets;
    LabelRun lightLabels;
    PolygonMemo outlines;  // of the hexes, whichever path they go into
};

void clearPath(std::string& data, PathWriter& writer) {
    data.clear();
    writer = PathWriter{&data};
}

void clearScratch(SubsectorScratch& scratch) {
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        clearPath(scratch.fills[index], scratch.fillPaths[index]);
        scratch.symbols[index].clear();
    }
    clearPath(scratch.systems, scratch.systemPath);
    scratch.rings.clear();
    clearPath(scratch.unexplored, scratch.unexploredPath);
    for (PathText& disc : scratch.planets.discs) clearPath(disc.data, disc.writer);
    clearPath(scratch.planets.moons.data, scratch.planets.moons.writer);
    clearRun(scratch.planets.values);
    scratch.planets.squeezedValues.clear();
    clearRun(scratch.lightLabels);
}

// ---- The campaign

// The hexes themselves, which a route's far end outside the sector is cut off at.
Box hexArea() { return {mapLeft, mapTop, mapWidth, mapHeight}; }

// The centre of `place` in the units of sector `sectorNumber`'s map, which lies outside
// the map for a hex of another sector: the sectors lie edge to edge.
Point centreInSector(HexPlace place, int sectorNumber, HexNumbering numbering) {
    const HexPosition at = quadrantPosition(place, numbering);
    const HexPosition origin = quadrantPosition({sectorNumber, hexNumberAt({1, 1}, numbering)}, numbering);
    return hexCentre({at.column - origin.column + 1, at.row - origin.row + 1});
}

// The middle of the piece of the line from `from` to `to` inside `box`, or of the whole
// line when no piece of it lies inside.
Point middleWithin(Point from, Point to, const Box& box) {
    double first = 0;
    double last = 1;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const std::array<std::array<double, 2>, 4> sides{{{-dx, from.x - box.x},
                                                      {dx, box.x + box.width - from.x},
                                                      {-dy, from.y - box.y},
                                                      {dy, box.y + box.height - from.y}}};
    for (const auto& [step, room] : sides) {
        if (step == 0) {
            if (room < 0) return {(from.x + to.x) / 2, (from.y + to.y) / 2};
            continue;
        }
        const double at = room / step;
        if (step < 0) first = std::max(first, at);
        if (step > 0) last = std::min(last, at);
    }
    if (first > last) return {(from.x + to.x) / 2, (from.y + to.y) / 2};
    const double middle = (first + last) / 2;
    return {from.x + dx * middle, from.y + dy * middle};
}

// A campaign's words, `words` on baseline `y` as texts of class `className`, into the
// whole sector's words and into those of subsector `subsector`.
void appendCampaignWords(SectorDrawing& drawing, std::string_view className, const LabelRun& words, double y,
                         int subsector) {
    appendLabelRun(drawing.campaignWords, className, words, y);
    appendLabelRun(drawing.subsectorCampaignWords[static_cast<std::size_t>(subsector)], className, words, y);
}

void drawCampaign(SectorDrawing& drawing, int sectorNumber, const Campaign& campaign,
                  HexNumbering numbering) {
    drawing.campaignDrawn = true;
    std::string routes;
    LabelRun words;
    for (const CampaignRoute& route : campaign.routes) {
        if (route.from.sector != sectorNumber && route.to.sector != sectorNumber) continue;
        const Point from = centreInSector(route.from, sectorNumber, numbering);
        const Point to = centreInSector(route.to, sectorNumber, numbering);
        std::string line;
        PathWriter path{&line};
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const double inset = routeEndInset / length;
        moveTo(path, {from.x + (to.x - from.x) * inset, from.y + (to.y - from.y) * inset});
        lineTo(path, {to.x - (to.x - from.x) * inset, to.y - (to.y - from.y) * inset});
        appendPathElement(routes, "route", line);
        const Point middle = middleWithin(from, to, hexArea());
        clearRun(words);
        addLabel(words, routeText(route, numbering), middle.x, 0, false);
        appendCampaignWords(drawing, "route-label", words, middle.y - routeLabelRise,
                            subsectorIndex(nearestHex(middle)));
    }
    if (!routes.empty()) {
        const Box area = hexArea();
        drawing.campaignMarks += "<clipPath id=\"campaign-clip\"><rect";
        appendAttribute(drawing.campaignMarks, "x", area.x);
        appendAttribute(drawing.campaignMarks, "y", area.y);
        appendAttribute(drawing.campaignMarks, "width", area.width);
        appendAttribute(drawing.campaignMarks, "height", area.height);
        drawing.campaignMarks += "/></clipPath>\n<g clip-path=\"url(#campaign-clip)\">\n";
        drawing.campaignMarks += routes;
        drawing.campaignMarks += "</g>\n";
    }
    appendOwnerOutlines(drawing.campaignMarks, campaign, sectorNumber, numbering);
    for (const HexNote& note : campaign.hexes) {
        if (note.place.sector != sectorNumber || note.name.empty()) continue;
        const HexPosition position = hexPosition(note.place.hexNumber, numbering);
        const Point centre = hexCentre(position);
        clearRun(words);
        addLabel(words, note.name, centre.x, 0, false);
        appendCampaignWords(drawing, "hex-name", words, centre.y + campaignNameDrop,
                            subsectorIndex(position));
    }
}

// The classes of player `player`'s outline: "owner dN", and `more`.
void appendOwnerClasses(std::string& out, int player, std::string_view more) {
    out += "owner d";
    appendWholeNumber(out, player % ownerDashCount);
    if (!more.empty()) {
        out += ' ';
        out += more;
    }
}

void appendOwnerPath(std::string& out, const CampaignPlayer& player, int index, std::string_view className,
                     const std::string& data) {
    out += "<path class=\"";
    appendOwnerClasses(out, index, className);
    // A colour the campaign's reader has checked, escaped all the same.
    out += "\" stroke=\"";
    appendEscaped(out, player.colour);
    out += "\" d=\"";
    out += data;
    out += "\"/>\n";
}

}  // namespace

SharedDrawing drawShared(const DrawingOptions& options) {
    SharedDrawing shared;
    for (int subsector = 0; subsector < subsectorCount; ++subsector) {
        appendSubsectorGrid(shared.grids[static_cast<std::size_t>(subsector)], subsector);
        appendSubsectorLabels(shared.labels[static_cast<std::size_t>(subsector)], options, subsector);
    }
    appendSea(shared.sea);
    appendSharedFrame(shared.frame);
    appendBorders(shared.borders);
    appendPictureStyles(shared.styles);
    appendMonoStyles(shared.monoStyles);
    appendSystemRing(shared.ring);
    appendTerrainMarks(shared.marks, PictureInk::Colour);
    appendTerrainMarks(shared.monoMarks, PictureInk::Mono);
    appendMonoPatterns(shared.monoMarks);
    appendLegend(shared.legend);
    appendSubsectorClips(shared.clips);
    return shared;
}

SharedTexts sharedTexts(const SharedDrawing& drawing) {
    SharedTexts texts;
    for (std::size_t at = 0; at < drawing.grids.size(); ++at) {
        texts.grids[at] = drawing.grids[at];
        texts.labels[at] = drawing.labels[at];
    }
    texts.sea = drawing.sea;
    texts.frame = drawing.frame;
    texts.borders = drawing.borders;
    texts.styles = drawing.styles;
    texts.monoStyles = drawing.monoStyles;
    texts.ring = drawing.ring;
    texts.marks = drawing.marks;
    texts.monoMarks = drawing.monoMarks;
    texts.legend = drawing.legend;
    texts.clips = drawing.clips;
    return texts;
}

std::string_view sectorPiece(const SectorDrawing& drawing, SectorPiece kind, int subsector) {
    const std::size_t at = static_cast<std::size_t>(subsector * sectorPieceKinds + static_cast<int>(kind));
    return std::string_view(drawing.text)
        .substr(drawing.starts[at], drawing.starts[at + 1] - drawing.starts[at]);
}

SectorDrawing drawSector(const MapSector& sector, const DrawingOptions& options) {
    SectorDrawing drawing;
    drawing.text.reserve(sectorDrawingBytes);
    SubsectorScratch scratch;
    auto& fills = scratch.fills;
    auto& fillPaths = scratch.fillPaths;
    auto& symbols = scratch.symbols;
    const std::string& systems = scratch.systems;
    PathWriter& systemPath = scratch.systemPath;
    std::string& rings = scratch.rings;
    PlanetPaths& planets = scratch.planets;
    LabelRun& lightLabels = scratch.lightLabels;
    for (int subsector = 0; subsector < subsectorCount; ++subsector) {
        const HexBlock block = subsectorBlock(subsector);
        clearScratch(scratch);
        for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
            for (int row = block.firstRow; row <= block.lastRow; ++row) {
                const HexPosition position{column, row};
                const MapHex& hex =
                    sector.hexes[static_cast<std::size_t>(hexNumberAt(position, options.numbering) - 1)];
                const Point centre = hexCentre(position);
                if (hex.kind == HexKind::System) {
                    hexOutline(systemPath, centre, scratch.outlines);
                    addSymbolPlace(rings, centre);
                    addPlanets(planets, hex, centre, true);
                    continue;
                }
                // A hex the player has not explored is a plain fill, whatever it holds.
                if (hex.kind == HexKind::Unexplored) {
                    hexOutline(scratch.unexploredPath, centre, scratch.outlines);
                    continue;
                }
                const std::size_t terrainClass = static_cast<std::size_t>(hex.terrainClass);
                if (terrainClass == 0) continue;
                hexOutline(fillPaths[terrainClass], centre, scratch.outlines);
                addSymbolPlace(symbols[terrainClass], centre);
                if (lookOf(terrainClass).lightNumber)
                    addHexLabels(lightLabels, lightLabels, position, options, true);
            }
        }
        // The pieces in the order of SectorPiece, subsector after subsector.
        std::string& under = drawing.text;
        std::size_t* start = &drawing.starts[static_cast<std::size_t>(subsector * sectorPieceKinds)];
        start[0] = under.size();
        under += "<g class=\"terrain\">\n";
        for (std::size_t index = 0; index < terrainClassCount; ++index) {
            appendPathElement(under, classPrefixed('t', index), fills[index]);
            appendSymbolRun(under, index, symbols[index]);
        }
        under += "</g>\n";
        // Apart from the terrain, so that switching the terrain off leaves it drawn.
        appendPathElement(under, "unexplored", scratch.unexplored);
        under += "<g class=\"systems\">\n";
        appendPathElement(under, "sys", systems);
        appendRingRun(under, rings);
        under += "</g>\n";
        start[1] = under.size();
        under += "<g class=\"systems\">\n";
        appendPlanetPaths(under, planets);
        under += "</g>\n";
        start[2] = under.size();
        // The labels on black holes once more, light on the dark fill.
        if (!lightLabels.pieces.empty()) {
            under += "<g class=\"labels\">";
            appendLabelRun(under, "hl w", lightLabels);
            under += "</g>\n";
        }
    }
    drawing.starts.back() = drawing.text.size();
    if (options.campaign != nullptr)
        drawCampaign(drawing, sector.sectorNumber, *options.campaign, options.numbering);
    return drawing;
}

namespace {

// A piece of what every sector shares: drawn in, or referred to by its id.
void appendSharedPiece(std::string& out, const SharedTexts* shared, std::string_view SharedTexts::*piece,
                       std::string_view id) {
    if (shared != nullptr) {
        out += shared->*piece;
        return;
    }
    out += "<use href=\"#";
    out += id;
    out += "\"/>\n";
}

// A subsector's piece of what every sector shares, "grid-A" when referred to.
void appendSharedPiece(std::string& out, const SharedTexts* shared,
                       const std::array<std::string_view, subsectorCount> SharedTexts::*pieces,
                       std::size_t at, std::string_view id, char letter) {
    if (shared != nullptr) {
        out += (shared->*pieces)[at];
        return;
    }
    out += "<use href=\"#";
    out += id;
    out += '-';
    out += letter;
    out += "\"/>\n";
}

// What a subsector draws over the empty space, in the order it is drawn; its hex
// outlines inside `gridClip` and `gridClipEnd` (a group that clips them, or nothing).
void appendSubsectorPieces(std::string& out, const SectorDrawing& sector, const SharedTexts* shared,
                           int subsector, bool labelled = true, std::string_view gridClip = {},
                           std::string_view gridClipEnd = {}) {
    const std::size_t at = static_cast<std::size_t>(subsector);
    const char letter = subsectorLetter(subsector);
    out += sectorPiece(sector, SectorPiece::Fills, subsector);
    out += gridClip;
    appendSharedPiece(out, shared, &SharedTexts::grids, at, "grid", letter);
    out += gridClipEnd;
    out += sectorPiece(sector, SectorPiece::Planets, subsector);
    if (!labelled) return;
    appendSharedPiece(out, shared, &SharedTexts::labels, at, "labels", letter);
    out += sectorPiece(sector, SectorPiece::LightLabels, subsector);
}

}  // namespace

void appendSectorMap(std::string& out, const SectorDrawing& sector, const SharedTexts* shared,
                     std::string_view idPrefix, bool labelled) {
    // Empty space lies under the whole map; every other class is drawn over it.
    appendSharedPiece(out, shared, &SharedTexts::sea, "sea");
    for (int subsector = 0; subsector < subsectorCount; ++subsector) {
        out += "<g";
        if (!idPrefix.empty()) {
            out += " id=\"";
            out += idPrefix;
            out += '-';
            out += subsectorLetter(subsector);
            out += '"';
        }
        out += ">\n";
        appendSubsectorPieces(out, sector, shared, subsector, labelled);
        out += "</g>\n";
    }
    appendSharedPiece(out, shared, &SharedTexts::frame, "frame");
}

void appendSubsectorMap(std::string& out, const SectorDrawing& sector, const SharedTexts& shared,
                        int subsector) {
    // Only what reaches past the outline is clipped: the sea, the hex outlines on the
    // edge and the borders, each a shape or two. A PDF states a clip that is not a
    // rectangle again for every shape drawn under it, and the hexes' fills, marks,
    // planets and labels, hundreds of shapes, lie within the outline anyway. Of the
    // frame only the borders are drawn: its key and letters lie outside the outline and
    // its edge numbers along the sector's sides, which librsvg would lay out all the same.
    std::string clip = "<g clip-path=\"url(#clip-";
    clip += subsectorLetter(subsector);
    clip += ")\">\n";
    constexpr std::string_view clipEnd = "</g>\n";
    out += clip;
    out += shared.sea;
    out += clipEnd;
    out += "<g>\n";
    appendSubsectorPieces(out, sector, &shared, subsector, true, clip, clipEnd);
    out += "</g>\n";
    out += clip;
    out += shared.borders;
    out += clipEnd;
    if (sector.campaignDrawn) {
        // The routes and outlines end at the outline; a name or label wider than its
        // hex reaches past it, and one of the hex's neighbour across it not at all.
        out += clip;
        appendCampaignGroup(out, sector, false);
        out += clipEnd;
        appendSubsectorCampaignWords(out, sector, subsector);
    }
}

void appendOwnerOutlines(std::string& out, const Campaign& campaign, int sectorNumber, HexNumbering numbering,
                         std::string_view className) {
    std::vector<std::string> outlines(campaign.players.size());
    std::vector<PathWriter> paths(outlines.size());
    for (std::size_t index = 0; index < outlines.size(); ++index) paths[index].out = &outlines[index];
    for (const HexNote& note : campaign.hexes) {
        if (note.place.sector != sectorNumber || note.owner == noPlayer) continue;
        hexOutline(paths[static_cast<std::size_t>(note.owner)],
                   hexCentre(hexPosition(note.place.hexNumber, numbering)), ownerRadius);
    }
    for (std::size_t index = 0; index < outlines.size(); ++index) {
        if (outlines[index].empty()) continue;
        appendOwnerPath(out, campaign.players[index], static_cast<int>(index), className, outlines[index]);
    }
}

std::string routeText(const CampaignRoute& route, HexNumbering numbering) {
    const int distance = hexDistance(route.from, route.to, numbering);
    std::string text = route.label;
    if (!text.empty()) text += " \xC2\xB7 ";
    appendWholeNumber(text, distance);
    text += distance == 1 ? " hex" : " hexes";
    return text;
}

void appendCampaignGroup(std::string& out, const SectorDrawing& sector, bool worded) {
    if (!sector.campaignDrawn) return;
    out += "<g class=\"campaign\">\n";
    out += sector.campaignMarks;
    if (worded) out += sector.campaignWords;
    out += "</g>\n";
}

void appendSubsectorCampaignWords(std::string& out, const SectorDrawing& sector, int subsector) {
    const std::string& words = sector.subsectorCampaignWords[static_cast<std::size_t>(subsector)];
    if (words.empty()) return;
    out += "<g class=\"campaign\">\n";
    out += words;
    out += "</g>\n";
}

void appendPlayerKey(std::string& out, const Campaign& campaign, const PlayerKeyPlace& place) {
    if (campaign.players.empty()) return;
    const auto appendWords = [&](double baseline, double x, std::string_view words) {
        out += "<text class=\"";
        out += place.textClass;
        out += '"';
        appendAttribute(out, "y", baseline);
        out += "><tspan";
        appendAttribute(out, "x", x);
        out += '>';
        appendEscaped(out, words);
        out += "</tspan></text>\n";
    };
    out += "<g class=\"players\">\n";
    appendWords(place.top, place.left, "Players");
    for (std::size_t index = 0; index < campaign.players.size(); ++index) {
        const double baseline = place.top + place.row * static_cast<double>(index + 1);
        std::string swatch;
        PathWriter path{&swatch};
        hexOutline(path, {place.left + place.swatchRadius, baseline - place.textSize * 0.36},
                   place.swatchRadius);
        appendOwnerPath(out, campaign.players[index], static_cast<int>(index), {}, swatch);
        appendWords(baseline, place.left + 2 * place.swatchRadius + 5, campaign.players[index].name);
    }
    out += "</g>\n";
}

std::string legendEntryName(int entry) {
    if (entry < static_cast<int>(terrainClassCount))
        return std::string(terrainRow(static_cast<TerrainClass>(entry)).displayName);
    if (entry == unexploredLegendEntry) return std::string(unexploredName);
    return std::string(systemSampleNames[static_cast<std::size_t>(entry) - terrainClassCount]);
}

void appendLegendSample(std::string& out, int entry) {
    // Drawn where the fills' patterns put their marks, then moved to 0,0.
    const Point origin = hexCentre({1, 1});
    out += "<g transform=\"translate(";
    appendPrecise(out, -origin.x);
    out += ' ';
    appendPrecise(out, -origin.y);
    out += ")\">";
    std::string outline;
    PathWriter path{&outline};
    hexOutline(path, origin);
    if (entry < static_cast<int>(terrainClassCount)) {
        appendPathElement(out, classPrefixed('t', static_cast<std::size_t>(entry)), outline);
        appendPathElement(out, "grid", outline);
        if (!lookOf(static_cast<std::size_t>(entry)).symbol.empty()) {
            std::string place;
            addSymbolPlace(place, origin);
            appendSymbolRun(out, static_cast<std::size_t>(entry), place);
        }
        out += "</g>";
        return;
    }
    if (entry == unexploredLegendEntry) {
        appendPathElement(out, "unexplored", outline);
        appendPathElement(out, "grid", outline);
        out += "</g>";
        return;
    }
    const int planetCount = entry - static_cast<int>(terrainClassCount) + 1;
    appendPathElement(out, "sys", outline);
    std::string ring;
    addSymbolPlace(ring, origin);
    appendRingRun(out, ring);
    appendPathElement(out, "grid", outline);
    MapHex sample;
    sample.kind = HexKind::System;
    sample.planetCount = planetCount;
    for (int index = 0; index < planetCount; ++index) {
        sample.planets[static_cast<std::size_t>(index)].moonCount = 1 + index;
    }
    PlanetPaths planets;
    addPlanets(planets, sample, {origin.x, origin.y + 3}, false);
    appendPlanetPaths(out, planets);
    out += "</g>";
}

namespace {

// The legend's entries stand in rows of three, in the order of their numbers.
constexpr int legendColumns = 3;
static_assert(unexploredLegendEntry / legendColumns == (legendEntryCount - 1) / legendColumns,
              "a player's entry in the legend stands in the room left in its last row");

void appendLegendEntry(std::string& out, int entry) {
    constexpr double columnWidth = 340;
    constexpr double rowHeight = 30;
    constexpr double left = 24;
    const double x = left + columnWidth * (entry % legendColumns);
    const double y = 52 + rowHeight * (entry / legendColumns);
    out += "<g transform=\"translate(";
    appendTenths(out, x);
    out += ' ';
    appendTenths(out, y);
    out += ") scale(.6)\">";
    appendLegendSample(out, entry);
    out += "</g>";
    appendLegendLabel(out, x, y, legendEntryName(entry));
}

}  // namespace

void appendLegend(std::string& out) {
    out +=
        "<g class=\"legend\"><text class=\"l\" x=\"20\" y=\"20\">"
        "Legend: planets show their value below them and a dot for each moon</text>\n";
    for (int entry = 0; entry < legendEntryCount; ++entry) appendLegendEntry(out, entry);
    out += "</g>";
}

void appendPlayerLegend(std::string& out) {
    out += "<g class=\"legend\">";
    appendLegendEntry(out, unexploredLegendEntry);
    out += "</g>";
}

// The legend stands a little below the map.
Box sectorLegendBox() {
    const Box mapBox = sectorMapBox();
    return {0, mapBox.y + mapBox.height + 12, pictureWidth, legendHeight};
}

Box sectorPictureBox() {
    const Box legend = sectorLegendBox();
    return {0, 0, pictureWidth, legend.y + legend.height};
}

void appendSectorSvg(std::string& out, const QuadrantMap& map, const MapSector& sector,
                     const DrawingOptions& options) {
    const SharedDrawing shared = drawShared(options);
    appendSectorSvg(out, map, sector, options, drawSector(sector, options), sharedTexts(shared));
}

void appendSectorSvg(std::string& out, const QuadrantMap& map, const MapSector& sector,
                     const DrawingOptions& options, const SectorDrawing& drawing, const SharedTexts& shared) {
    const double legendTop = sectorLegendBox().y;
    const double height = sectorPictureBox().height;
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
    const bool mono = options.ink == PictureInk::Mono;
    out += "\">\n<title>Quadrant ";
    appendEscaped(out, map.quadrantNumber.text);
    out += ", sector ";
    appendWholeNumber(out, sector.sectorNumber);
    out += "</title>\n<style>";
    out += shared.styles;
    // Black and white is the same sheet with rules of its own after it.
    if (mono) out += shared.monoStyles;
    if (options.campaign != nullptr) {
        appendCampaignStyles(out);
        if (mono) appendCampaignMonoStyles(out);
    }
    if (map.playerView) {
        appendUnexploredStyle(out);
        if (mono) appendUnexploredMonoStyle(out);
    }
    out += "</style>\n<defs>\n";
    out += shared.ring;
    out += mono ? shared.monoMarks : shared.marks;
    out +=
        "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n<text class=\"h\" x=\"20\" "
        "y=\"34\">Quadrant ";
    appendEscaped(out, map.quadrantNumber.text);
    out += " \xC2\xB7 Sector ";
    appendWholeNumber(out, sector.sectorNumber);
    out += "</text>\n<text class=\"s\" x=\"20\" y=\"56\">";
    std::string numberingNote = options.numbering == HexNumbering::Rows
                                    ? "hexes numbered row by row from the top left"
                                    : "hexes numbered column by column from the top left";
    // A player's map has no counts of the sector's systems, only how its hexes run.
    if (map.playerView) {
        numberingNote.front() = 'H';
    } else {
        appendEscaped(out, sector.singleSystems.text);
        out += " systems, ";
        appendEscaped(out, sector.binarySystems.text);
        out += " with a second planet, ";
        appendEscaped(out, sector.tripleSystems.text);
        out += " with a third \xC2\xB7 ";
    }
    out += numberingNote;
    out += "</text>\n<g class=\"map\">\n";
    appendSectorMap(out, drawing, &shared, "");
    appendCampaignGroup(out, drawing);
    out += "</g>\n";
    if (options.campaign != nullptr) appendPlayerKey(out, *options.campaign);
    out += "<g transform=\"translate(0 ";
    appendTenths(out, legendTop);
    out += ")\">";
    out += shared.legend;
    if (map.playerView) appendPlayerLegend(out);
    out += "</g>\n</svg>\n";
}

}  // namespace korvanth
