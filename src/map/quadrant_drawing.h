// Everything a quadrant's pictures and index page are made of, each drawn once: above the
// sector pictures and the overview, which it puts together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "map/map_model.h"
#include "map/svg_writer.h"

namespace korvanth {

/// The shared pieces, each sector's own pieces, and the overview.
struct QuadrantDrawing {
    std::unique_ptr<const SharedDrawing> drawnShared;  // what `shared` views, when drawn here
    SharedTexts shared;
    std::vector<SectorDrawing> sectors;  // in the order of the map's sectors
    std::string overview;
    DrawingOptions options;  // what the pieces were drawn with
};

/// Draws every piece of the quadrant's pictures once, with `options`.
QuadrantDrawing drawQuadrant(const QuadrantMap& map, const DrawingOptions& options);

/// The same with the shared pieces given, drawn before with the same options
/// (builtInSharedTexts).
QuadrantDrawing drawQuadrant(const QuadrantMap& map, const DrawingOptions& options,
                             const SharedTexts& shared);

}  // namespace korvanth
