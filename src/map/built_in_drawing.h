// The pieces every sector map shares, made when korvanth-map is built: drawShared's own
// texts, written out by src/map/generator for every way of numbering and labelling.
#pragma once

#include "map/svg_writer.h"

namespace korvanth {

/// What drawShared(options) draws, as texts built into the program.
const SharedTexts& builtInSharedTexts(const DrawingOptions& options);

}  // namespace korvanth
