#include "map/quadrant_drawing.h"

#include "map/overview_writer.h"

namespace korvanth {

QuadrantDrawing drawQuadrant(const QuadrantMap& map, const DrawingOptions& options) {
    auto shared = std::make_unique<const SharedDrawing>(drawShared(options));
    QuadrantDrawing drawing = drawQuadrant(map, options, sharedTexts(*shared));
    drawing.drawnShared = std::move(shared);
    return drawing;
}

QuadrantDrawing drawQuadrant(const QuadrantMap& map, const DrawingOptions& options,
                             const SharedTexts& shared) {
    QuadrantDrawing drawing{nullptr, shared, {}, {}};
    drawing.sectors.reserve(map.sectors.size());
    for (const MapSector& sector : map.sectors) drawing.sectors.push_back(drawSector(sector, options));
    appendOverview(drawing.overview, map, options.numbering);
    return drawing;
}

}  // namespace korvanth
