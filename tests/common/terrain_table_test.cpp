/*
 * Checks the table that gives every terrain class its names and its look on the maps. One test
 * compares chosen rows with written-out names for disc and printer, and the other walks all
 * classes for rules that hold throughout: no padding in a name, and no two classes with the same
 * display name or look.
 */
#include "common/terrain_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korvanth {
namespace {

using enum TerrainClass;

TEST(TerrainTable, RowsByClass) {
    struct Case {
        TerrainClass terrainClass;
        std::string displayName;
        std::string discLineName;
        std::string printerLineName;
        std::string discReportName;
        std::string printerReportName;
    };
    // The rows are chosen for where the names part. Gravity Waves differs between display and
    // line, Nebulae & Gravity Wave gains an s only in the printer's report, and the last has
    // slashes only in the disc line.
    const std::vector<Case> cases{
        {EmptySpace, "Empty Space", "Empty Space", "Empty Space", "Empty Space", "Empty Space"},
        {GravityWaves, "Gravity Waves", "Gravity Wave Field", "Gravity Wave Field", "Gravity Waves",
         "Gravity Waves"},
        {DustClouds, "Dust Clouds", "Dust Cloud", "Dust Cloud", "Dust Clouds", "Dust Clouds"},
        {NebulaeAndGravityWave, "Nebulae & Gravity Wave", "Nebulae & Gravity Wave", "Nebulae & Gravity Wave",
         "Nebulae & Gravity Wave", "Nebulae & Gravity Waves"},
        {NebulaeRadHeatDustAsteroid, "Nebulae-Rad-Heat-Dust-Asteroid", "Nebulae/Rad/Heat/Dust/& Asteroids",
         "Nebulae-Rad-Heat-Dust-Asteroids", "Nebulae-Rad-Heat-Dust-Asteroid",
         "Nebulae-Rad-Heat-Dust-Asteroids"},
    };
    for (const Case& c : cases) {
        const TerrainRow& row = terrainRow(c.terrainClass);
        SCOPED_TRACE(c.displayName);
        // The row carries its own class, so a table out of step with the enumeration shows up
        // here.
        EXPECT_EQ(row.terrainClass, c.terrainClass);
        EXPECT_EQ(row.displayName, c.displayName);
        EXPECT_EQ(textFor(row.lineName, Destination::DiscFile), c.discLineName);
        EXPECT_EQ(textFor(row.lineName, Destination::Printer), c.printerLineName);
        EXPECT_EQ(textFor(row.reportName, Destination::DiscFile), c.discReportName);
        EXPECT_EQ(textFor(row.reportName, Destination::Printer), c.printerReportName);
    }
}

// The names carry no layout: the blanks and leaders around them are the listing's.
TEST(TerrainTable, NamesHoldNoPadding) {
    std::set<std::string> displayNames;
    std::set<std::string> looks;
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        // The cast relies on the classes being numbered from 0 without gaps.
        const TerrainRow& row = terrainRow(static_cast<TerrainClass>(index));
        for (std::string_view name : {row.displayName, row.lineName.disc, row.lineName.printer,
                                      row.reportName.disc, row.reportName.printer}) {
            EXPECT_FALSE(name.empty()) << index;
            EXPECT_NE(name.front(), ' ') << name;
            EXPECT_NE(name.back(), ' ') << name;
            EXPECT_EQ(name.find(".."), std::string_view::npos) << name;
        }
        displayNames.insert(std::string(row.displayName));
        // Fill and symbol are joined into one key, so two classes may share either of them but not
        // both.
        looks.insert(std::string(row.look.fill) + std::string(row.look.symbol));
        // Holds in both directions: the black hole must have the flag set and every other class
        // must not.
        EXPECT_EQ(row.look.lightNumber, row.terrainClass == BlackHole) << row.displayName;
    }
    EXPECT_EQ(displayNames.size(), terrainClassCount) << "every class has a name of its own on the maps";
    EXPECT_EQ(looks.size(), terrainClassCount) << "every class has a look of its own on the maps";
}

}  // namespace
}  // namespace korvanth
