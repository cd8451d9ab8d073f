// What made a listing: the seed of a program start and the dialog's answers, found from
// the listing alone and checked by writing the listing again, byte for byte. Only the
// first quadrant after a program start can be found: later ones go on from the
// generator state the one before them left.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/run_state.h"
#include "map/map_model.h"

namespace korvanth {

/// The seed and the answers of one run, each answer as it is typed.
struct RecoveredRun {
    TimeOfDay seedTime;  // the earliest time of day that gives the seeded state
    bool printer = false;
    std::string quadrant;
    std::string sectors;
    std::string lowest;
    std::string highest;
    std::string style;  // the print style's letter on the disc file; empty for the printer
};

/// What the search of a listing found.
struct SeedSearch {
    enum class Outcome {
        Found,       // `run` writes the listing again, byte for byte
        NoSeed,      // no program start writes it
        NoValues,    // a seeded state draws its hexes, but no values found give its values
        NotChecked,  // the listing could not be written again to be compared
    } outcome = Outcome::NoSeed;
    RecoveredRun run;
};

/// The run that writes `bytes`, one listing read as `map`, exactly as they are (a listing
/// with line feeds alone is taken as the same one with korvanth's carriage returns).
SeedSearch recoverRun(std::string_view bytes, const QuadrantMap& map);

/// What the search found, in one sentence without its full stop: "made at seed
/// 12:00:00.00" or why there is none.
std::string seedSearchSummary(const SeedSearch& search);

/// The listing that a program start with these answers writes; nothing when the run fails.
std::optional<std::string> regenerateListing(const RecoveredRun& run);

/// The korvanth command that writes the listing again.
std::string repeatCommand(const RecoveredRun& run);

/// The end of the web page's address that makes it again: "#seed=...&quadrant=...".
std::string pageAddress(const RecoveredRun& run);

}  // namespace korvanth
