// The paged listing of a sector: its page headers, one line per hex and its summary.
// The lines go to the channel as the hexes are rolled; the loop over the sectors and
// hexes that rolls them lives above, in the quadrant run.
#pragma once

#include <array>
#include <cstddef>

#include "common/run_state.h"
#include "output/line_printer.h"
#include "output/output_channel.h"

namespace korvanth {

/// The empty lines and the page header that start sector run.listing.sectorNumber.
void beginSector(RunState& run, OutputChannel& channel);

/// The line of hex run.listing.hexNumber, after a page break when the page is full.
void writeSystemLine(RunState& run, OutputChannel& channel, const SystemRecord& record);
void writeTerrainLine(RunState& run, OutputChannel& channel, TerrainClass terrainClass);

/// A terrain line's items, its one description; its template is made from them.
std::array<LineItem, 4> terrainLineItems(TerrainClass terrainClass, Destination destination, float hexNumber);

/// Where the hex number stands among a terrain line's items.
inline constexpr std::size_t terrainLineNumberAt = 1;

/// A system line's numbers: the hex number, then each planet's value and moons.
inline constexpr std::size_t systemLineNumberCount = 7;
std::array<float, systemLineNumberCount> systemLineNumbers(float hexNumber, const SystemRecord& record);

/// A system line's items, its one description: a tab, the numeric field, then the numbers.
inline constexpr std::size_t systemLineNumberAt = 2;
std::array<LineItem, systemLineNumberAt + systemLineNumberCount> systemLineItems(
    const std::array<float, systemLineNumberCount>& numbers);

/// The sector's summary; its counts join the quadrant's totals.
void endSector(RunState& run, OutputChannel& channel);

}  // namespace korvanth
