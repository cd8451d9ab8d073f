#include "output/sector_listing.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "layout/listing_layout.h"
#include "layout/short_number_text.h"
#include "output/channel_print.h"

namespace korvanth {

namespace {

// Room for the longest line laid out whole, a terrain line with the wormhole's name,
// with some to spare.
constexpr std::size_t laidOutRoom = 128;

// A line laid out to be printed whole: in place at the end of the disc file's held-back
// text, where the line then costs no copy, or else in a buffer of its own. It is not
// copied or moved: `bytes` may point into it.
struct LaidOutLine {
    std::array<char, laidOutRoom> own;
    char* bytes;
    std::size_t size = 0;

    explicit LaidOutLine(OutputChannel& channel) {
        char* room = roomForLine(channel, laidOutRoom);
        bytes = room != nullptr ? room : own.data();
    }
    LaidOutLine(const LaidOutLine&) = delete;
    LaidOutLine& operator=(const LaidOutLine&) = delete;
};

bool append(LaidOutLine& line, std::string_view text) {
    if (text.size() > laidOutRoom - line.size) return false;
    std::memcpy(line.bytes + line.size, text.data(), text.size());
    line.size += text.size();
    return true;
}

// Inlined where it is called: each call site knows whether its number is in a field.
[[gnu::always_inline]] inline bool appendShortNumber(LaidOutLine& line, float value, bool inField) {
    if (laidOutRoom - line.size < shortNumberRoom) return false;
    const char* end = shortNumberText(value, inField, line.bytes + line.size);
    if (end == nullptr) return false;
    line.size = static_cast<std::size_t>(end - line.bytes);
    return true;
}

// Nearly every line is printed whole from its layout; one with a number beyond the
// short ones, or one the print rules could act on (a printer line reaching its last
// column), is printed item by item.
bool printLineWhole(OutputChannel& channel, LaidOutLine& line) {
    return append(line, lineEnd) && printLaidOutLine(channel, std::string_view(line.bytes, line.size));
}

bool printTitleLineWhole(OutputChannel& channel, const ListingCounters& listing, float quadrantNumber) {
    LaidOutLine line(channel);
    return append(line, indentTo(labelColumn)) && append(line, quadrantLabel) &&
           appendShortNumber(line, quadrantNumber, false) && append(line, sectorLabel) &&
           appendShortNumber(line, listing.sectorNumber, false) &&
           append(line, destinationLayout(channel.destination).pageLabel) &&
           appendShortNumber(line, listing.pageNumber, false) && printLineWhole(channel, line);
}

bool printColumnHeaderWhole(OutputChannel& channel) {
    LaidOutLine line(channel);
    bool laidOut = append(line, indentTo(systemColumn));
    for (std::string_view label : columnHeaderLabels) laidOut = laidOut && append(line, label);
    return laidOut && printLineWhole(channel, line);
}

void writePageHeader(RunState& run, OutputChannel& channel) {
    ListingCounters& listing = run.listing;
    listing.pageNumber = listing.pageNumber + 1;
    if (!printTitleLineWhole(channel, listing, run.settings.quadrantNumber)) {
        tabTo(channel, labelColumn);
        printText(channel, quadrantLabel);
        printNumber(channel, run.settings.quadrantNumber);
        printText(channel, sectorLabel);
        printNumber(channel, listing.sectorNumber);
        printText(channel, destinationLayout(channel.destination).pageLabel);
        printNumber(channel, listing.pageNumber);
        endLine(channel);
    }
    printEmptyLines(channel, emptyLinesAfterPageTitle);
    if (!printColumnHeaderWhole(channel)) {
        tabTo(channel, systemColumn);
        for (std::string_view label : columnHeaderLabels) printText(channel, label);
        endLine(channel);
    }
    printEmptyLines(channel, emptyLinesAfterColumnHeader);
}

void startHexLine(RunState& run, OutputChannel& channel) {
    ListingCounters& listing = run.listing;
    listing.pageLineCount = listing.pageLineCount + 1;
    if (listing.pageLineCount < run.settings.pageLength) return;
    printEmptyLines(channel, emptyLinesOfPageBreak);
    writePageHeader(run, channel);
    listing.pageLineCount = 0;
}

void summaryLine(OutputChannel& channel, std::string_view label, float count) {
    tabTo(channel, labelColumn);
    printText(channel, label);
    printNumber(channel, count);
    endLine(channel);
}

}  // namespace

void beginSector(RunState& run, OutputChannel& channel) {
    printEmptyLines(channel, emptyLinesBeforeSector);
    writePageHeader(run, channel);
}

void writeSystemLine(RunState& run, OutputChannel& channel, const SystemRecord& record) {
    startHexLine(run, channel);
    const float hexNumber = run.listing.hexNumber;
    LaidOutLine line(channel);
    bool laidOut = append(line, indentTo(systemColumn)) && appendShortNumber(line, hexNumber, true);
    for (const Planet& planet : record.planets) {
        laidOut = laidOut && appendShortNumber(line, planet.planetValue, true) &&
                  appendShortNumber(line, planet.moonCount, true);
    }
    if (laidOut && printLineWhole(channel, line)) return;
    tabTo(channel, systemColumn);
    beginNumericField(channel);
    printNumber(channel, hexNumber);
    for (const Planet& planet : record.planets) {
        printNumber(channel, planet.planetValue);
        printNumber(channel, planet.moonCount);
    }
    endLine(channel);
}

void writeTerrainLine(RunState& run, OutputChannel& channel, TerrainClass terrainClass) {
    startHexLine(run, channel);
    const float hexNumber = run.listing.hexNumber;
    const std::string_view name = terrainLineText(terrainClass, channel.destination);
    LaidOutLine line(channel);
    if (append(line, indentTo(terrainColumn)) && appendShortNumber(line, hexNumber, false) &&
        append(line, blanks(terrainNameGap)) && append(line, name) && printLineWhole(channel, line)) {
        return;
    }
    tabTo(channel, terrainColumn);
    printNumber(channel, hexNumber);
    printText(channel, blanks(terrainNameGap));
    printText(channel, name);
    endLine(channel);
}

void endSector(RunState& run, OutputChannel& channel) {
    QuadrantTallies& tallies = run.tallies;
    printEmptyLines(channel, emptyLinesBeforeSummary);
    const std::array<float, 3> counts{tallies.sectorSingleSystems, tallies.sectorBinarySystems,
                                      tallies.sectorTripleSystems};
    const DestinationLayout& layout = destinationLayout(channel.destination);
    for (std::size_t row = 0; row < counts.size(); ++row) {
        summaryLine(channel, layout.summaryLabels[row], counts[row]);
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
