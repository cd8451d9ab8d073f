#include "output/sector_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "output/channel_print.h"
#include "output/line_printer.h"
#include "support/scripted_devices.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

// System records whose numbers are short, beyond the ready ones, fractions that round
// either way, too large for a field, negative and not a number; the moons of one to four.
std::vector<SystemRecord> systemRecords() {
    const std::vector<float> values{0,     1,    23,   73,   1023,       1024,  99999.5f, 9999999.0f,
                                    0.49f, 0.5f, 2.5f, 1e7f, 9999999.5f, -1.0f, -0.0f,    NAN};
    std::vector<SystemRecord> records;
    for (std::size_t at = 0; at < values.size(); ++at) {
        SystemRecord record;
        for (std::size_t planet = 0; planet < record.planets.size(); ++planet) {
            record.planets[planet].planetValue = values[(at + 5 * planet) % values.size()];
            record.planets[planet].moonCount = static_cast<float>((at + planet) % 5);
        }
        records.push_back(record);
    }
    return records;
}

// Every hex number a sector has, the ones beyond it, and numbers no template can lay out.
std::vector<float> hexNumbers() {
    std::vector<float> numbers;
    for (int number = 0; number <= hexesPerSector + 10; ++number)
        numbers.push_back(static_cast<float>(number));
    for (const float number : {9999.0f, 10000.0f, 9999999.0f, 1e7f, 0.5f, -1.0f, -0.0f, NAN}) {
        numbers.push_back(number);
    }
    return numbers;
}

// How the channel stands when the line comes: where the print rules would act inside it.
enum class Before {
    FirstColumn,
    FurtherIn,      // a text printed before it: the line does not start in the first column
    PageHeader,     // a sector's empty lines and page header, laid out just before
    SmallModulus,   // a tab modulus below the terrain column, which turns its tab
    LargerModulus,  // another modulus than the templates were made for
};

struct Channel {
    testing::TempFolder folder;
    testing::ScriptedDevices devices;
    std::string file;
    OutputChannel channel{devices};
    RunState run;

    explicit Channel(Destination destination) {
        file = folder.file(destination == Destination::DiscFile ? "quad.dat" : "printer");
        if (destination == Destination::Printer) devices.printTo(file);
        openChannel(channel, destination, file);
        run.settings.quadrantNumber = 1;
        run.settings.pageLength = 1e9f;  // the page breaks are the test's own, the same on both
        run.listing.sectorNumber = 1;
        beginSector(run, channel);
    }
};

void standBefore(Channel& side, Before before, int& modulus) {
    switch (before) {
        case Before::FirstColumn:
            break;
        case Before::FurtherIn:
            printText(side.channel, "x");
            break;
        case Before::PageHeader:
            beginSector(side.run, side.channel);
            break;
        case Before::SmallModulus:
            modulus = terrainColumn - 3;
            break;
        case Before::LargerModulus:
            modulus = 254;
            break;
    }
    channelPrintState(side.channel).rules.tabModulus = modulus;
}

// Prints `kinds` kinds of line at every hex number into two channels, `printBoth(fast,
// general, kind, number)` printing one from its template and the other from its items,
// for both destinations and in every standing of the channel, and expects the same bytes.
template <typename PrintBoth>
void expectTemplatesPrintAsItems(std::size_t kinds, PrintBoth printBoth) {
    const std::vector<float> numbers = hexNumbers();
    for (const Destination destination : {Destination::DiscFile, Destination::Printer}) {
        for (const Before before : {Before::FirstColumn, Before::FurtherIn, Before::PageHeader,
                                    Before::SmallModulus, Before::LargerModulus}) {
            Channel fast(destination);
            Channel general(destination);
            const int ownModulus = channelPrintState(fast.channel).rules.tabModulus;
            for (std::size_t kind = 0; kind < kinds; ++kind) {
                for (const float number : numbers) {
                    int fastModulus = ownModulus;
                    int generalModulus = ownModulus;
                    standBefore(fast, before, fastModulus);
                    standBefore(general, before, generalModulus);
                    fast.run.listing.hexNumber = number;
                    printBoth(fast, general, destination, kind, number);
                    channelPrintState(fast.channel).rules.tabModulus = ownModulus;
                    channelPrintState(general.channel).rules.tabModulus = ownModulus;
                }
            }
            closeChannel(fast.channel);
            closeChannel(general.channel);
            const std::string expected = testing::readWholeFile(general.file);
            ASSERT_GT(expected.size(), 2u * 64 * 1024);
            EXPECT_EQ(testing::readWholeFile(fast.file), expected)
                << (destination == Destination::Printer ? "printer" : "disc") << ", standing "
                << static_cast<int>(before);
        }
    }
}

// The terrain lines print from their templates exactly as their items print through the
// line printer: every class, both destinations, every hex number, in every standing of
// the channel, and across the disc file's held-back room as it fills and is written out.
TEST(SectorListing, TerrainLinesFromTemplatesPrintAsTheirItems) {
    expectTemplatesPrintAsItems(
        terrainClassCount,
        [](Channel& fast, Channel& general, Destination destination, std::size_t kind, float number) {
            const auto terrainClass = static_cast<TerrainClass>(kind);
            writeTerrainLine(fast.run, fast.channel, terrainClass);
            printLine(general.channel, terrainLineItems(terrainClass, destination, number));
        });
}

// The system lines print from their template exactly as their items print: both
// destinations, every hex number, numbers of every kind, in every standing of the channel.
TEST(SectorListing, SystemLinesFromTheirTemplatePrintAsTheirItems) {
    const std::vector<SystemRecord> records = systemRecords();
    expectTemplatesPrintAsItems(records.size(), [&records](Channel& fast, Channel& general, Destination,
                                                           std::size_t kind, float number) {
        writeSystemLine(fast.run, fast.channel, records[kind]);
        printLine(general.channel, systemLineItems(systemLineNumbers(number, records[kind])));
    });
}

}  // namespace
}  // namespace korvanth
