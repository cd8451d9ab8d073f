// The names a terrain line shows, in report order, as the listing's reader expects them.
#pragma once

#include <array>
#include <string>

#include "common/run_state.h"

namespace korvanth::testing {

// Picks one of two tables by destination: Printer gets its own, and every other destination gets
// the disc one. Both are function-local statics, built once and returned by reference, so the
// reference stays good after the call.
inline const std::array<std::string, terrainClassCount>& expectedTerrainNames(Destination destination) {
    static const std::array<std::string, terrainClassCount> disc = {
        "      Empty Space",
        "Variable Pulsar",
        "Nebulae",
        "Radiation Zone",
        "Heat Zone",
        "Gravity Wave Field",
        "Black Hole",
        "Dust Cloud",
        "Asteroid Field",
        "Ion Storm Field",
        "Wormhole (Quadrant:____ Sector:____ Hex:____)",
        "Dust Cloud & Asteroids",
        "Nebulae & Gravity Wave",
        "Ion Storms & Heat Zone",
        "Heat & Radiation Zone",
        "Nebulae/Rad/Heat/Dust/& Asteroids",
    };
    static const std::array<std::string, terrainClassCount> printer = [] {
        std::array<std::string, terrainClassCount> names = disc;
        // Only the last name differs between the tables, so the entry with the slashes has to stay
        // last in disc.
        names.back() = "Nebulae-Rad-Heat-Dust-Asteroids";
        return names;
    }();
    return destination == Destination::Printer ? printer : disc;
}

}  // namespace korvanth::testing
