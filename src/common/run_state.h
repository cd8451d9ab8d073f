// The vocabulary every part of the program speaks: the run settings, the rolled
// system, the terrain classes, the tallies and the listing counters of one run.
// Every number of a run is a float, as the program's arithmetic demands.
#pragma once

#include <array>
#include <cstddef>

namespace korvanth {

/// Where a run's listing goes: the two variants of the output channel.
enum class Destination { DiscFile, Printer };

/// The answers of one run, filled by the settings dialog; the destination is the
/// output channel's.
struct RunSettings {
    float quadrantNumber = 0;
    float sectorCount = 0;
    float lowestValue = 0;
    float highestValue = 0;
    float pageLength = 0;
};

enum class SystemKind { Single, Binary, Triple };

struct Planet {
    float planetValue = 0;
    float moonCount = 0;
};

/// One system as the listing shows it; a planet the system lacks reads 0 and 0.
struct SystemRecord {
    std::array<Planet, 3> planets{};
};

/// The sixteen classes of a hex without a system, in the order of the quadrant report.
enum class TerrainClass {
    EmptySpace,
    VariablePulsar,
    Nebulae,
    RadiationZone,
    HeatZone,
    GravityWaves,
    BlackHole,
    DustClouds,
    AsteroidFields,
    IonStormField,
    Wormhole,
    DustCloudAndAsteroids,
    NebulaeAndGravityWave,
    IonStormsAndHeatZone,
    HeatAndRadiationZone,
    NebulaeRadHeatDustAsteroid,
};
inline constexpr std::size_t terrainClassCount = 16;

/// The counters of one run; the report prints them.
struct QuadrantTallies {
    float sectorSingleSystems = 0;
    float sectorBinarySystems = 0;
    float sectorTripleSystems = 0;
    float totalSingleSystems = 0;
    float totalBinarySystems = 0;
    float totalTripleSystems = 0;
    float quadrantValue = 0;
    float totalSatellites = 0;
    std::array<float, terrainClassCount> terrainCount{};
};

/// The counters of the paged sector listing.
struct ListingCounters {
    float sectorNumber = 0;
    float hexNumber = 0;
    float pageLineCount = 0;
    float pageNumber = 0;
};

/// All values of one run; `RunState{}` is the reset form.
struct RunState {
    RunSettings settings;
    QuadrantTallies tallies;
    ListingCounters listing;
};

/// A reading of the clock, as the random source is seeded from it.
struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

}  // namespace korvanth
