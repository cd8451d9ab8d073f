// The index page of a quadrant: the report's totals and every sector's picture.
#pragma once

#include <string>

#include "map/map_model.h"

namespace korvanth {

/// A page that shows the totals and then one sector picture per printed page
/// (A4 or US Letter), pointing at the pictures by their file names.
std::string indexHtml(const QuadrantMap& map);

}  // namespace korvanth
