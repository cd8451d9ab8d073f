#include "map/quadrant_drawing.h"

#include "map/overview_writer.h"

namespace korvanth {

QuadrantDrawing drawQuadrant(const QuadrantMap& map, const DrawingOptions& options) {
    QuadrantDrawing drawing{drawShared(options), {}, {}};
    drawing.sectors.reserve(map.sectors.size());
    for (const MapSector& sector : map.sectors) drawing.sectors.push_back(drawSector(sector, options));
    appendOverview(drawing.overview, map, options.numbering);
    return drawing;
}

}  // namespace korvanth
