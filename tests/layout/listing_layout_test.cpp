/*
 * Pins the fixed wordings and columns of the listing for its two destinations, the disc file and
 * the printer. Some terrain classes are spelled out in full, and loops over all classes then check
 * the line texts against a separate list of names and the report labels for alignment. Texts are
 * compared whole, so a single blank more or less fails a test.
 */
#include "layout/listing_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terrain_names.h"

namespace korvanth {
namespace {

using enum TerrainClass;

// The texts the writer and the reader both take from the layout, class by class: the
// terrain line's text after the gap and the report line's label.
TEST(TerrainTexts, ByClassOnBothDestinations) {
    struct Case {
        TerrainClass terrainClass;
        std::string discLine;
        std::string printerLine;
        std::string discLabel;
        std::string printerLabel;
    };
    // The destinations do not share one wording: the class with five parts has slashes on the
    // disc's line and hyphens on the printer's, and its report label ends in Asteroid on the disc
    // but Asteroids on the printer. Empty Space carries six leading blanks of its own on the
    // terrain line.
    const std::vector<Case> cases{
        {EmptySpace, "      Empty Space", "      Empty Space",
         "   Empty Space                     =   ", "   Empty Space                        =   "},
        {GravityWaves, "Gravity Wave Field", "Gravity Wave Field",
         "   Gravity Waves                   =   ", "   Gravity Waves  ................... =   "},
        {Nebulae, "Nebulae", "Nebulae",
         "   Nebulae                         =   ", "   Nebulae  ......................... =   "},
        {AsteroidFields, "Asteroid Field", "Asteroid Field",
         "   Asteroid Fields                 =   ", "   Asteroid Fields .................. =   "},
        {Wormhole, "Wormhole (Quadrant:____ Sector:____ Hex:____)",
         "Wormhole (Quadrant:____ Sector:____ Hex:____)",
         "   Wormhole                        =   ", "   Wormhole                           =   "},
        {NebulaeAndGravityWave, "Nebulae & Gravity Wave", "Nebulae & Gravity Wave",
         "   Nebulae & Gravity Wave          =   ", "   Nebulae & Gravity Waves            =   "},
        {NebulaeRadHeatDustAsteroid, "Nebulae/Rad/Heat/Dust/& Asteroids", "Nebulae-Rad-Heat-Dust-Asteroids",
         "   Nebulae-Rad-Heat-Dust-Asteroid  =   ", "   Nebulae-Rad-Heat-Dust-Asteroids    =   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discLine);
        EXPECT_EQ(terrainLineText(c.terrainClass, Destination::DiscFile), c.discLine);
        EXPECT_EQ(terrainLineText(c.terrainClass, Destination::Printer), c.printerLine);
        EXPECT_EQ(terrainReportLabel(c.terrainClass, Destination::DiscFile), c.discLabel);
        EXPECT_EQ(terrainReportLabel(c.terrainClass, Destination::Printer), c.printerLabel);
    }
}

TEST(TerrainTexts, EveryLineTextOfBothDestinations) {
    for (Destination destination : {Destination::DiscFile, Destination::Printer}) {
        const auto& names = testing::expectedTerrainNames(destination);
        for (std::size_t index = 0; index < terrainClassCount; ++index) {
            // The class number serves as the index, so the list of expected names must follow the
            // order of the enumeration.
            EXPECT_EQ(terrainLineText(static_cast<TerrainClass>(index), destination), names[index]);
        }
    }
}

// Every label of a destination ends in its "=" at the same column, and the dot leaders
// stop one blank before it.
TEST(TerrainTexts, ReportLabelsLineUpTheirEquals) {
    for (Destination destination : {Destination::DiscFile, Destination::Printer}) {
        // The 3 is the label's leading blanks. On the disc the width is 32, which puts the equals
        // sign at index 35; on the printer it is 35, giving index 38.
        const std::size_t equalsAt =
            3 + static_cast<std::size_t>(destinationLayout(destination).terrainLabelWidth);
        for (std::size_t index = 0; index < terrainClassCount; ++index) {
            const std::string label(terrainReportLabel(static_cast<TerrainClass>(index), destination));
            SCOPED_TRACE(label);
            EXPECT_EQ(label.find('='), equalsAt);
            // Taking the rest of the label also fixes its length, since nothing may follow the
            // three blanks.
            EXPECT_EQ(label.substr(equalsAt), "=   ");
            EXPECT_EQ(label.substr(0, 3), "   ");
            EXPECT_EQ(label[equalsAt - 1], ' ');
            // Labels without dots skip this block, and a dot in a disc label fails it. On the
            // printer the last dot stands at index 36, with the blank at 37.
            if (label.find('.') != std::string::npos) {
                EXPECT_EQ(destination, Destination::Printer);
                EXPECT_EQ(label[equalsAt - 2], '.');
            }
        }
    }
}

// Columns count from 1, so the indent is one blank shorter than the column number: labelColumn is
// 15, and column 1 needs no indent.
TEST(ListingLayout, IndentsAreTheTabsColumns) {
    EXPECT_EQ(indentTo(1), "");
    EXPECT_EQ(indentTo(labelColumn), std::string(14, ' '));
    EXPECT_EQ(indentTo(systemColumn), std::string(9, ' '));
    EXPECT_EQ(indentTo(terrainColumn), std::string(17, ' '));
    EXPECT_EQ(blanks(255), std::string(255, ' '));
}

// The differences follow no single padding rule. The printer's page label has two leading blanks
// fewer, its first summary label one trailing blank more, and its fourth total label one fewer, so
// neither set can be derived from the other.
TEST(ListingLayout, DestinationWordings) {
    const DestinationLayout& disc = destinationLayout(Destination::DiscFile);
    const DestinationLayout& printer = destinationLayout(Destination::Printer);
    EXPECT_EQ(disc.pageLabel, "          Page   ");
    EXPECT_EQ(printer.pageLabel, "        Page   ");
    EXPECT_EQ(disc.summaryLabels[0], "Single Systems   ");
    EXPECT_EQ(printer.summaryLabels[0], "Single Systems    ");
    EXPECT_EQ(disc.summaryLabels[1], printer.summaryLabels[1]);
    EXPECT_EQ(disc.totalLabels[3], "Total Satellites in Quadrant are   ");
    EXPECT_EQ(printer.totalLabels[3], "Total Satellites in Quadrant are  ");
    EXPECT_EQ(disc.reportTitleColumn, labelColumn);
    EXPECT_EQ(printer.reportTitleColumn, 1);
}

}  // namespace
}  // namespace korvanth
