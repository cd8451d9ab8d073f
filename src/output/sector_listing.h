// The paged listing of a sector: its page headers, one line per hex and its summary.
// The lines go to the channel as the hexes are rolled; the loop over the sectors and
// hexes that rolls them lives above, in the quadrant run.
#pragma once

#include "common/run_state.h"
#include "output/output_channel.h"

namespace korvanth {

/// The empty lines and the page header that start sector run.listing.sectorNumber.
void beginSector(RunState& run, OutputChannel& channel);

/// The line of hex run.listing.hexNumber, after a page break when the page is full.
void writeSystemLine(RunState& run, OutputChannel& channel, const SystemRecord& record);
void writeTerrainLine(RunState& run, OutputChannel& channel, TerrainClass terrainClass);

/// The sector's summary; its counts join the quadrant's totals.
void endSector(RunState& run, OutputChannel& channel);

}  // namespace korvanth
