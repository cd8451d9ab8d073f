// The paged listing of every sector: the generation loop with its page headers, one
// line per hex and the sector summaries.
#pragma once

#include "common/run_state.h"
#include "generation/random_source.h"
#include "output/output_channel.h"
#include "platform/console.h"

namespace korvanth {

/// Every sector of the run, hex by hex, rolled and written as it goes.
void runSectors(RunState& run, RandomSource& random, OutputChannel& channel, Console& console);

void beginSector(RunState& run, OutputChannel& channel);
void prepareHexLine(RunState& run, OutputChannel& channel);
void startNewPage(RunState& run, OutputChannel& channel);
void writePageHeader(RunState& run, OutputChannel& channel);
void writeSystemLine(OutputChannel& channel, float hexNumber, const SystemRecord& record);
void writeTerrainLine(OutputChannel& channel, float hexNumber, TerrainClass terrainClass,
                      Destination destination);
void endSector(RunState& run, OutputChannel& channel);

}  // namespace korvanth
