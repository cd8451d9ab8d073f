#include "map/quadrant_drawing.h"

#include "map/overview_writer.h"

namespace korvanth {

namespace {

// Room for the overview, a little above what a sector of a listing and the rest take, so
// that it is sized once.
constexpr std::size_t overviewBytesPerSector = 24 * 1024;
constexpr std::size_t overviewFrameBytes = 4 * 1024;

}  // namespace

QuadrantDrawing drawQuadrant(const QuadrantMap& map, const DrawingOptions& options) {
    auto shared = std::make_unique<const SharedDrawing>(drawShared(options));
    QuadrantDrawing drawing = drawQuadrant(map, options, sharedTexts(*shared));
    drawing.drawnShared = std::move(shared);
    return drawing;
}

QuadrantDrawing drawQuadrant(const QuadrantMap& map, const DrawingOptions& options,
                             const SharedTexts& shared) {
    QuadrantDrawing drawing{nullptr, shared, {}, {}, options};
    drawing.sectors.reserve(map.sectors.size());
    for (const MapSector& sector : map.sectors) drawing.sectors.push_back(drawSector(sector, options));
    drawing.overview.reserve(overviewBytesPerSector * map.sectors.size() + overviewFrameBytes);
    appendOverview(drawing.overview, map, options.numbering, true, options.campaign);
    return drawing;
}

}  // namespace korvanth
