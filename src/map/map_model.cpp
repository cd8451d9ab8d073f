#include "map/map_model.h"

#include "output/listing_texts.h"

namespace korvanth {

std::string terrainDisplayName(TerrainClass terrainClass) {
    // The disc report's label, without its blanks and "=": the one wording that is the
    // same whichever destination wrote the listing.
    std::string_view label =
        destinationTexts(Destination::DiscFile).terrainLabels[static_cast<std::size_t>(terrainClass)];
    const std::size_t end = label.find_last_not_of(" =.");
    const std::size_t start = label.find_first_not_of(' ');
    return std::string(label.substr(start, end + 1 - start));
}

}  // namespace korvanth
