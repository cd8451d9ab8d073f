// The lowest and highest planetary values that give a listing's planet values and its
// quadrant value, once the generator states of its systems are known.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "map/map_model.h"

namespace korvanth {

/// A system of the listing and the generator state its draws start from.
struct SystemDraws {
    std::uint32_t state = 0;
    const MapHex* hex = nullptr;
};

struct PlanetValueRange {
    float lowest = 0;
    float highest = 0;
};

/// Lowest and highest values that give every listed planet value of `systems` (in the
/// listing's order) and the listed quadrant value, as the dialog's rules take them: the
/// numbers with the fewest significant digits found, whole ones where they fit; nothing
/// when none is found.
std::optional<PlanetValueRange> findPlanetValues(const std::vector<SystemDraws>& systems,
                                                 const ListedNumber& quadrantValue);

/// Whether these values give every listed planet value and the quadrant value.
bool givesListedValues(const std::vector<SystemDraws>& systems, const ListedNumber& quadrantValue,
                       PlanetValueRange values);

}  // namespace korvanth
