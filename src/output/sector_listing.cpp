#include "output/sector_listing.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "layout/listing_layout.h"
#include "output/channel_print.h"
#include "output/line_printer.h"

namespace korvanth {

namespace {

constexpr auto columnHeader = [] {
    std::array<LineItem, 1 + columnHeaderLabels.size()> items{tabItem(systemColumn)};
    for (std::size_t label = 0; label < columnHeaderLabels.size(); ++label) {
        items[1 + label] = textItem(columnHeaderLabels[label]);
    }
    return items;
}();

void writePageHeader(RunState& run, OutputChannel& channel) {
    ListingCounters& listing = run.listing;
    listing.pageNumber = listing.pageNumber + 1;
    printLine(channel, std::array{tabItem(labelColumn), textItem(quadrantLabel),
                                  valueItem(run.settings.quadrantNumber), textItem(sectorLabel),
                                  valueItem(listing.sectorNumber),
                                  textItem(destinationLayout(channel.destination).pageLabel),
                                  valueItem(listing.pageNumber)});
    printEmptyLines(channel, emptyLinesAfterPageTitle);
    printLine(channel, columnHeader);
    printEmptyLines(channel, emptyLinesAfterColumnHeader);
}

// The terrain lines of each destination, laid out once but for their hex number: eight in
// nine hexes print one. Made again should a channel print by another tab modulus.
struct TerrainTemplates {
    int tabModulus = 0;
    std::array<LineTemplate, terrainClassCount> lines{};
};
std::array<TerrainTemplates, 2> terrainTemplates{};

TerrainTemplates& templatesFor(Destination destination) {
    return terrainTemplates[destination == Destination::Printer ? 1 : 0];
}

void makeTerrainTemplates(OutputChannel& channel) {
    TerrainTemplates& templates = templatesFor(channel.destination);
    const int tabModulus = channelPrintState(channel).rules.tabModulus;
    if (templates.tabModulus == tabModulus) return;
    for (std::size_t terrain = 0; terrain < terrainClassCount; ++terrain) {
        templates.lines[terrain] =
            makeLineTemplate(terrainLineItems(static_cast<TerrainClass>(terrain), channel.destination, 0),
                             terrainLineNumberAt, tabModulus);
    }
    templates.tabModulus = tabModulus;
}

void startHexLine(RunState& run, OutputChannel& channel) {
    ListingCounters& listing = run.listing;
    listing.pageLineCount = listing.pageLineCount + 1;
    if (listing.pageLineCount < run.settings.pageLength) return;
    printEmptyLines(channel, emptyLinesOfPageBreak);
    writePageHeader(run, channel);
    listing.pageLineCount = 0;
}

}  // namespace

std::array<LineItem, 4> terrainLineItems(TerrainClass terrainClass, Destination destination,
                                         float hexNumber) {
    return std::array{tabItem(terrainColumn), valueItem(hexNumber), textItem(blanks(terrainNameGap)),
                      textItem(terrainLineText(terrainClass, destination))};
}

void beginSector(RunState& run, OutputChannel& channel) {
    makeTerrainTemplates(channel);
    printEmptyLines(channel, emptyLinesBeforeSector);
    writePageHeader(run, channel);
}

void writeSystemLine(RunState& run, OutputChannel& channel, const SystemRecord& record) {
    startHexLine(run, channel);
    constexpr std::size_t leadingItems = 3;
    std::array<LineItem, leadingItems + 2 * std::tuple_size_v<decltype(record.planets)>> items{
        tabItem(systemColumn), numericFieldItem(), valueItem(run.listing.hexNumber)};
    std::size_t at = leadingItems;
    for (const Planet& planet : record.planets) {
        items[at++] = valueItem(planet.planetValue);
        items[at++] = valueItem(planet.moonCount);
    }
    printLine(channel, items);
}

void writeTerrainLine(RunState& run, OutputChannel& channel, TerrainClass terrainClass) {
    startHexLine(run, channel);
    const LineTemplate& shape =
        templatesFor(channel.destination).lines[static_cast<std::size_t>(terrainClass)];
    const float hexNumber = run.listing.hexNumber;
    printFromTemplate(channel, shape, hexNumber,
                      [&] { return terrainLineItems(terrainClass, channel.destination, hexNumber); });
}

void endSector(RunState& run, OutputChannel& channel) {
    QuadrantTallies& tallies = run.tallies;
    printEmptyLines(channel, emptyLinesBeforeSummary);
    const std::array<float, 3> counts{tallies.sectorSingleSystems, tallies.sectorBinarySystems,
                                      tallies.sectorTripleSystems};
    const DestinationLayout& layout = destinationLayout(channel.destination);
    for (std::size_t row = 0; row < counts.size(); ++row) {
        printLine(channel, std::array{tabItem(labelColumn), textItem(layout.summaryLabels[row]),
                                      valueItem(counts[row])});
    }
    printEmptyLines(channel, emptyLinesAfterSummary);
    tallies.totalSingleSystems = tallies.totalSingleSystems + tallies.sectorSingleSystems;
    tallies.totalBinarySystems = tallies.totalBinarySystems + tallies.sectorBinarySystems;
    tallies.totalTripleSystems = tallies.totalTripleSystems + tallies.sectorTripleSystems;
    run.listing.pageLineCount = 0;
    tallies.sectorSingleSystems = 0;
    tallies.sectorBinarySystems = 0;
    tallies.sectorTripleSystems = 0;
}

}  // namespace korvanth
