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

// The hex lines of each destination, laid out once but for their numbers: every hex
// prints one. Made again should a channel print by another tab modulus.
struct HexLineTemplates {
    int tabModulus = 0;
    std::array<LineTemplate, terrainClassCount> terrainLines{};
    LineTemplate systemLine{};
};
std::array<HexLineTemplates, 2> hexLineTemplates{};

HexLineTemplates& templatesFor(Destination destination) {
    return hexLineTemplates[destination == Destination::Printer ? 1 : 0];
}

void makeHexLineTemplates(OutputChannel& channel) {
    HexLineTemplates& templates = templatesFor(channel.destination);
    const int tabModulus = channelPrintState(channel).rules.tabModulus;
    if (templates.tabModulus == tabModulus) return;
    for (std::size_t terrain = 0; terrain < terrainClassCount; ++terrain) {
        templates.terrainLines[terrain] =
            makeLineTemplate(terrainLineItems(static_cast<TerrainClass>(terrain), channel.destination, 0),
                             terrainLineNumberAt, 1, tabModulus);
    }
    templates.systemLine = makeLineTemplate(systemLineItems(systemLineNumbers(0, SystemRecord{})),
                                            systemLineNumberAt, systemLineNumberCount, tabModulus);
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
    makeHexLineTemplates(channel);
    printEmptyLines(channel, emptyLinesBeforeSector);
    writePageHeader(run, channel);
}

static_assert(systemLineNumberCount == 1 + 2 * std::tuple_size_v<decltype(SystemRecord::planets)>);

std::array<float, systemLineNumberCount> systemLineNumbers(float hexNumber, const SystemRecord& record) {
    std::array<float, systemLineNumberCount> numbers{hexNumber};
    std::size_t at = 1;
    for (const Planet& planet : record.planets) {
        numbers[at++] = planet.planetValue;
        numbers[at++] = planet.moonCount;
    }
    return numbers;
}

std::array<LineItem, systemLineNumberAt + systemLineNumberCount> systemLineItems(
    const std::array<float, systemLineNumberCount>& numbers) {
    std::array<LineItem, systemLineNumberAt + systemLineNumberCount> items{tabItem(systemColumn),
                                                                           numericFieldItem()};
    for (std::size_t at = 0; at < numbers.size(); ++at)
        items[systemLineNumberAt + at] = valueItem(numbers[at]);
    return items;
}

void writeSystemLine(RunState& run, OutputChannel& channel, const SystemRecord& record) {
    startHexLine(run, channel);
    const std::array<float, systemLineNumberCount> numbers = systemLineNumbers(run.listing.hexNumber, record);
    printFromTemplate(channel, templatesFor(channel.destination).systemLine, numbers,
                      [&] { return systemLineItems(numbers); });
}

void writeTerrainLine(RunState& run, OutputChannel& channel, TerrainClass terrainClass) {
    startHexLine(run, channel);
    const LineTemplate& shape =
        templatesFor(channel.destination).terrainLines[static_cast<std::size_t>(terrainClass)];
    const float hexNumber = run.listing.hexNumber;
    printFromTemplate(channel, shape, std::array{hexNumber},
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
