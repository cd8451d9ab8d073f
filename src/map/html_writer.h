// The index page of a quadrant: a viewer of the overview and of every sector map, with the
// details of each hex and the report's totals, that prints as table-sized pages.
#pragma once

#include <string>

#include "map/map_model.h"
#include "map/svg_writer.h"

namespace korvanth {

/// The whole page, its pictures drawn into it. On paper it gives the overview, the totals,
/// and for every sector a page of the whole sector and one of each subsector, each with
/// its title and the legend, sized for A4 and US Letter alike.
std::string indexHtml(const QuadrantMap& map, const DrawingOptions& options);

}  // namespace korvanth
