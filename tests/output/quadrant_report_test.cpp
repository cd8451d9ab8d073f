#include "output/quadrant_report.h"

#include <gtest/gtest.h>

#include <string>

#include "output/output_channel.h"
#include "support/listing_lines.h"
#include "support/scripted_devices.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

struct ReportRun {
    testing::TempFolder folder;
    testing::ScriptedDevices devices;
    OutputChannel channel{devices};
    RunState run;
    std::vector<std::string> lines;

    void write(Destination destination) {
        std::string file = folder.file(destination == Destination::DiscFile ? "quad.dat" : "printer");
        if (destination == Destination::Printer) devices.printTo(file);
        openChannel(channel, destination, file);
        writeReport(run, channel);
        closeChannel(channel);
        testing::ListingLines split = testing::splitListing(testing::readWholeFile(file));
        EXPECT_TRUE(split.complete);
        lines = split.lines;
    }
};

TEST(QuadrantReport, LabelsAndNumberColumnsOfBothVariants) {
    struct Case {
        Destination destination;
        std::size_t titleNumberColumn;
        std::size_t satellitesColumn;
        std::size_t terrainEqualsColumn;
    };
    for (const Case& c : {Case{Destination::DiscFile, 40, 50, 50}, Case{Destination::Printer, 26, 49, 53}}) {
        ReportRun report;
        report.run.settings.quadrantNumber = 7;
        report.run.tallies.totalSingleSystems = 110;
        report.run.tallies.totalBinarySystems = 5;
        report.run.tallies.totalTripleSystems = 1;
        report.run.tallies.totalSatellites = 290;
        report.run.tallies.quadrantValue = 812.5f;
        for (std::size_t row = 0; row < terrainClassCount; ++row) {
            report.run.tallies.terrainCount[row] = static_cast<float>(row + 1);
        }
        report.write(c.destination);
        const std::vector<std::string>& lines = report.lines;
        ASSERT_EQ(lines.size(), 28u);
        for (std::size_t empty : {0, 2, 3, 9, 11}) EXPECT_EQ(lines[empty], "") << empty;

        const std::string title = lines[1];
        EXPECT_EQ(title.find("     REPORT FOR QUADRANT "), c.destination == Destination::DiscFile ? 14u : 0u);
        EXPECT_EQ(title.substr(c.titleNumberColumn - 1), " 7 ");

        struct Labelled {
            std::size_t line;
            std::string label;
            std::size_t column;
            std::string number;
        };
        const std::vector<Labelled> labelled{
            {4, "Total Single Systems are", 51, " 110 "},
            {5, "Total Binary Systems are", 52, " 5 "},
            {6, "Total Trinary Systems are", 52, " 1 "},
            {7, "Total Satellites in Quadrant are", c.satellitesColumn, " 290 "},
            {8, "Approximate Value of Quadrent is", 50, " 812.5 "},
        };
        for (const Labelled& row : labelled) {
            const std::string& line = lines[row.line];
            EXPECT_EQ(line.find(row.label), 14u) << line;
            EXPECT_EQ(line.substr(row.column - 1), row.number) << line;
        }
        EXPECT_EQ(lines[10], std::string(14, ' ') + "Total Of Terrain Classes Are");
        for (std::size_t row = 0; row < terrainClassCount; ++row) {
            const std::string& line = lines[12 + row];
            EXPECT_EQ(line.find('='), 14 + c.terrainEqualsColumn - 15) << line;
            EXPECT_EQ(line.substr(c.terrainEqualsColumn + 3), " " + std::to_string(row + 1) + " ") << line;
        }
    }
}

TEST(QuadrantReport, TerrainLabelsOfBothVariants) {
    ReportRun disc;
    disc.write(Destination::DiscFile);
    ReportRun printer;
    printer.write(Destination::Printer);
    EXPECT_EQ(disc.lines[12], std::string(14, ' ') + "   Empty Space                     =    0 ");
    EXPECT_EQ(disc.lines[24], std::string(14, ' ') + "   Nebulae & Gravity Wave          =    0 ");
    EXPECT_EQ(disc.lines[27], std::string(14, ' ') + "   Nebulae-Rad-Heat-Dust-Asteroid  =    0 ");
    EXPECT_EQ(printer.lines[14], std::string(14, ' ') + "   Nebulae  " + std::string(25, '.') + " =    0 ");
    EXPECT_EQ(printer.lines[20],
              std::string(14, ' ') + "   Asteroid Fields " + std::string(18, '.') + " =    0 ");
    EXPECT_EQ(printer.lines[24], std::string(14, ' ') + "   Nebulae & Gravity Waves            =    0 ");
    EXPECT_EQ(printer.lines[27], std::string(14, ' ') + "   Nebulae-Rad-Heat-Dust-Asteroids    =    0 ");
    for (std::size_t line = 4; line <= 8; ++line) {
        EXPECT_EQ(disc.lines[line].substr(disc.lines[line].size() - 3), " 0 ") << "empty quadrant";
    }
}

TEST(QuadrantReport, LargeValueInExponentForm) {
    ReportRun report;
    report.run.tallies.quadrantValue = 10000000;
    report.write(Destination::DiscFile);
    EXPECT_EQ(report.lines[8], std::string(14, ' ') + "Approximate Value of Quadrent is    1E+07 ");
}

}  // namespace
}  // namespace korvanth
