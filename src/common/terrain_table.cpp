#include "common/terrain_table.h"

#include <array>
#include <cstddef>

namespace korvanth {

namespace {

using enum TerrainClass;

// Pale fills keep the hex labels readable and print well; each class but empty space has
// its own mark, and in black and white a pattern of its own as well, light lines or dots
// that leave the labels readable.
constexpr std::array<TerrainRow, terrainClassCount> terrainTable{{
    {.terrainClass = EmptySpace,
     .displayName = "Empty Space",
     .lineName = {"Empty Space", "Empty Space"},
     .lineIndent = 6,
     .reportName = {"Empty Space", "Empty Space"},
     .look = {.fill = "#ffffff", .symbol = "", .monoPattern = ""}},
    {.terrainClass = VariablePulsar,
     .displayName = "Variable Pulsar",
     .lineName = {"Variable Pulsar", "Variable Pulsar"},
     .reportName = {"Variable Pulsar", "Variable Pulsar"},
     .look =
         {.fill = "#fff4c2",
          .symbol =
              R"(<circle r="2.5" fill="#d09c00"/><path d="M-7 0H7M0-7V7M-5-5L5 5M-5 5L5-5" stroke="#d09c00" stroke-width=".8"/>)",
          .monoPattern = R"(<circle cx="4" cy="4" r=".8" fill="currentColor" stroke="none"/>)"}},
    {.terrainClass = Nebulae,
     .displayName = "Nebulae",
     .lineName = {"Nebulae", "Nebulae"},
     .reportName = {"Nebulae", "Nebulae"},
     .printerLeaderGap = 2,
     .look =
         {.fill = "#eadcf8",
          .symbol =
              R"(<path d="M-7 3A3 3 0 0 1-6-3A4 4 0 0 1 1-4A3.5 3.5 0 0 1 7-1A2.5 2.5 0 0 1 6 3Z" fill="#a57fd0"/>)",
          .monoPattern = R"(<path d="M0 4H8"/>)"}},
    {.terrainClass = RadiationZone,
     .displayName = "Radiation Zone",
     .lineName = {"Radiation Zone", "Radiation Zone"},
     .reportName = {"Radiation Zone", "Radiation Zone"},
     .look =
         {.fill = "#fde3e3",
          .symbol =
              R"(<g fill="#c62828"><circle r="1.4"/><path d="M-1.5-2.6L-3.5-6.06A7 7 0 0 1 3.5-6.06L1.5-2.6A3 3 0 0 0-1.5-2.6Z"/><path d="M3 0L7 0A7 7 0 0 1 3.5 6.06L1.5 2.6A3 3 0 0 0 3 0Z"/><path d="M-1.5 2.6L-3.5 6.06A7 7 0 0 1-7 0L-3 0A3 3 0 0 0-1.5 2.6Z"/></g>)",
          .monoPattern = R"(<path d="M-2 2L2-2M0 8L8 0M6 10L10 6"/>)"}},
    {.terrainClass = HeatZone,
     .displayName = "Heat Zone",
     .lineName = {"Heat Zone", "Heat Zone"},
     .reportName = {"Heat Zone", "Heat Zone"},
     .look = {.fill = "#ffe2c4",
              .symbol =
                  R"(<path d="M0-8C4-3 5 0 4 3A4 4 0 0 1-4 3C-5 0-3-2-1-5C-1-2 1-2 0-8Z" fill="#e8590c"/>)",
              .monoPattern = R"(<path d="M-2 6L2 10M0 0L8 8M6-2L10 2"/>)"}},
    {.terrainClass = GravityWaves,
     .displayName = "Gravity Waves",
     .lineName = {"Gravity Wave Field", "Gravity Wave Field"},
     .reportName = {"Gravity Waves", "Gravity Waves"},
     .printerLeaderGap = 2,
     .look =
         {.fill = "#d9eef9",
          .symbol =
              R"(<path d="M-8-3q2-3 4 0t4 0t4 0t4 0M-8 1q2-3 4 0t4 0t4 0t4 0M-8 5q2-3 4 0t4 0t4 0t4 0" fill="none" stroke="#1971c2" stroke-width=".9"/>)",
          .monoPattern = R"(<path d="M4 0V8"/>)"}},
    {.terrainClass = BlackHole,
     .displayName = "Black Hole",
     .lineName = {"Black Hole", "Black Hole"},
     .reportName = {"Black Hole", "Black Hole"},
     .look =
         {.fill = "#4a4a4a",
          .symbol =
              R"(<circle r="6" fill="none" stroke="#ffffff" stroke-width="1"/><circle r="3.5" fill="#000000"/>)",
          .lightNumber = true,
          .monoPattern = R"(<rect width="8" height="8" fill="#3a3a3a" stroke="none"/>)"}},
    {.terrainClass = DustClouds,
     .displayName = "Dust Clouds",
     .lineName = {"Dust Cloud", "Dust Cloud"},
     .reportName = {"Dust Clouds", "Dust Clouds"},
     .look =
         {.fill = "#efe4d2",
          .symbol =
              R"(<g fill="#a0784a"><circle cx="-5" cy="-2" r="1.2"/><circle cx="-1" cy="2" r="1.2"/><circle cx="3" cy="-3" r="1.2"/><circle cx="5" cy="3" r="1.2"/><circle cx="-4" cy="5" r="1.2"/><circle cx="1" cy="-6" r="1"/></g>)",
          .monoPattern =
              R"(<g fill="currentColor" stroke="none"><circle cx="2" cy="2" r=".6"/><circle cx="6" cy="6" r=".6"/></g>)"}},
    {.terrainClass = AsteroidFields,
     .displayName = "Asteroid Fields",
     .lineName = {"Asteroid Field", "Asteroid Field"},
     .reportName = {"Asteroid Fields", "Asteroid Fields"},
     .printerLeaderGap = 1,
     .look =
         {.fill = "#e3e3e3",
          .symbol =
              R"(<g fill="#6d6d6d"><path d="M-7-2l3-2 3 1 0 3-3 2-3-1z"/><path d="M2-6l3 0 2 2-1 3-3 0-2-2z"/><path d="M0 3l3-1 2 2-2 3-3-1z"/></g>)",
          .monoPattern = R"(<rect x="3" y="3" width="2" height="2" fill="currentColor" stroke="none"/>)"}},
    {.terrainClass = IonStormField,
     .displayName = "Ion Storm Field",
     .lineName = {"Ion Storm Field", "Ion Storm Field"},
     .reportName = {"Ion Storm Field", "Ion Storm Field"},
     .look = {.fill = "#dde9ff",
              .symbol = R"(<path d="M2-8L-4 1H0L-2 8L4-1H0Z" fill="#3b5bdb"/>)",
              .monoPattern = R"(<path d="M0 6L2 2L4 6L6 2L8 6"/>)"}},
    {.terrainClass = Wormhole,
     .displayName = "Wormhole",
     .lineName = {"Wormhole (Quadrant:____ Sector:____ Hex:____)",
                  "Wormhole (Quadrant:____ Sector:____ Hex:____)"},
     .reportName = {"Wormhole", "Wormhole"},
     .look =
         {.fill = "#d5f5e6",
          .symbol =
              R"(<path d="M0 0A1.5 1.5 0 0 1 3 0A3 3 0 0 1-3 0A4.5 4.5 0 0 1 6 0A6 6 0 0 1-6 0" fill="none" stroke="#087f5b" stroke-width="1"/>)",
          .monoPattern = R"(<circle cx="4" cy="4" r="2"/>)"}},
    {.terrainClass = DustCloudAndAsteroids,
     .displayName = "Dust Cloud & Asteroids",
     .lineName = {"Dust Cloud & Asteroids", "Dust Cloud & Asteroids"},
     .reportName = {"Dust Cloud & Asteroids", "Dust Cloud & Asteroids"},
     .printerLeaderGap = 1,
     .look =
         {.fill = "#ebe2cf",
          .symbol =
              R"(<g fill="#a0784a"><circle cx="-5" cy="-3" r="1.1"/><circle cx="-6" cy="3" r="1.1"/><circle cx="-2" cy="0" r="1.1"/></g><path d="M1-4l4 0 2 3-1 4-4 0-2-3z" fill="#6d6d6d"/>)",
          .monoPattern =
              R"(<g fill="currentColor" stroke="none"><circle cx="2" cy="2" r=".6"/><rect x="5" y="5" width="2" height="2"/></g>)"}},
    {.terrainClass = NebulaeAndGravityWave,
     .displayName = "Nebulae & Gravity Wave",
     .lineName = {"Nebulae & Gravity Wave", "Nebulae & Gravity Wave"},
     .reportName = {"Nebulae & Gravity Wave", "Nebulae & Gravity Waves"},
     .look =
         {.fill = "#e4ddf3",
          .symbol =
              R"(<path d="M-6 0A2.5 2.5 0 0 1-5-5A3.5 3.5 0 0 1 1-6A3 3 0 0 1 6-3.5A2 2 0 0 1 5 0Z" fill="#a57fd0"/><path d="M-8 4q2-3 4 0t4 0t4 0t4 0" fill="none" stroke="#1971c2" stroke-width=".9"/>)",
          .monoPattern = R"(<path d="M0 4H8M4 0V8"/>)"}},
    {.terrainClass = IonStormsAndHeatZone,
     .displayName = "Ion Storms & Heat Zone",
     .lineName = {"Ion Storms & Heat Zone", "Ion Storms & Heat Zone"},
     .reportName = {"Ion Storms & Heat Zone", "Ion Storms & Heat Zone"},
     .look =
         {.fill = "#ffe9da",
          .symbol =
              R"(<path d="M-2-7L-7 1H-4L-5 7L0-1H-3Z" fill="#3b5bdb"/><path d="M4-7C7-3 8 0 7 3A3 3 0 0 1 1 3C0 0 2-2 3-4C3-2 5-2 4-7Z" fill="#e8590c"/>)",
          .monoPattern = R"(<path d="M0 7L2 4L4 7L6 4L8 7M-1 1L1 3M7-1L9 1"/>)"}},
    {.terrainClass = HeatAndRadiationZone,
     .displayName = "Heat & Radiation Zone",
     .lineName = {"Heat & Radiation Zone", "Heat & Radiation Zone"},
     .reportName = {"Heat & Radiation Zone", "Heat & Radiation Zone"},
     .printerLeaderGap = 1,
     .look =
         {.fill = "#fcdcd2",
          .symbol =
              R"(<path d="M-4-7C-1-3 0 0-1 3A3 3 0 0 1-7 3C-8 0-6-2-5-4C-5-2-3-2-4-7Z" fill="#e8590c"/><circle cx="4" cy="0" r="4" fill="none" stroke="#c62828" stroke-width="1"/><circle cx="4" cy="0" r="1.2" fill="#c62828"/>)",
          .monoPattern = R"(<path d="M0 0L8 8M0 8L8 0"/>)"}},
    {.terrainClass = NebulaeRadHeatDustAsteroid,
     .displayName = "Nebulae-Rad-Heat-Dust-Asteroid",
     .lineName = {"Nebulae/Rad/Heat/Dust/& Asteroids", "Nebulae-Rad-Heat-Dust-Asteroids"},
     .reportName = {"Nebulae-Rad-Heat-Dust-Asteroid", "Nebulae-Rad-Heat-Dust-Asteroids"},
     .look =
         {.fill = "#f0dbea",
          .symbol =
              R"(<path d="M-8-1A2 2 0 0 1-7-5A3 3 0 0 1-2-6A2 2 0 0 1-1-1Z" fill="#a57fd0"/><path d="M3-7C5-4 6-2 5 0A2.5 2.5 0 0 1 1 0C1-2 2-3 3-7Z" fill="#e8590c"/><path d="M-5 3l3-1 2 2-2 3-3-1z" fill="#6d6d6d"/><circle cx="5" cy="4" r="2.5" fill="none" stroke="#c62828" stroke-width=".9"/><circle cx="8" cy="-2" r="1" fill="#a0784a"/>)",
          .monoPattern =
              R"(<path d="M0 0L8 8M0 8L8 0"/><circle cx="4" cy="0" r=".7" fill="currentColor" stroke="none"/><circle cx="4" cy="8" r=".7" fill="currentColor" stroke="none"/>)"}},
}};

constexpr bool rowsInClassOrder() {
    for (std::size_t index = 0; index < terrainTable.size(); ++index) {
        if (static_cast<std::size_t>(terrainTable[index].terrainClass) != index) return false;
    }
    return true;
}
static_assert(rowsInClassOrder(),
              "the terrain table must hold one row per class, in the order of TerrainClass");

}  // namespace

const TerrainRow& terrainRow(TerrainClass terrainClass) {
    return terrainTable[static_cast<std::size_t>(terrainClass)];
}

}  // namespace korvanth
