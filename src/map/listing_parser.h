// Reads a listing written by korvanth (disc file or captured printer stream) back into
// its hexes and totals, checking that it agrees with itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_model.h"

namespace korvanth {

/// Why a listing was refused: the line (counted from 1) and what was expected there.
struct ListingError {
    int lineNumber = 0;
    std::string message;
};

struct ListingParse {
    bool ok = false;
    QuadrantMap map;
    ListingError error;  // set when ok is false
};

/// The quadrant of a whole listing, or the first place where it is not one.
ListingParse parseListing(std::string_view bytes);

/// How many listings one file may hold one after another.
inline constexpr std::size_t maxListingsInAFile = 16;

/// The most bytes a file of listings one after another can hold.
std::size_t largestListingsFile();

/// What is said of a file larger than that, named `name`.
std::string listingsFileTooLarge(std::string_view name);

/// What is said of a file named `name` that is not listings: the line and what was
/// expected there.
std::string listingRefused(std::string_view name, const ListingError& error);

struct ListingsParse {
    bool ok = false;
    std::vector<QuadrantMap> runs;           // in the order of the file
    std::vector<std::string_view> runBytes;  // each run's own bytes, the last up to the file's end
    ListingError error;                      // set when ok is false
};

/// Every listing of a file that holds one or more one after another (a printer stream
/// captured over several runs, or disc files joined), each checked on its own and
/// against its own report; or the first place where the file is not such listings.
ListingsParse parseListings(std::string_view bytes);

/// The value of a planet value's digits as a listing's field shows them ("23",
/// "340282346638528859811704183484516925440"), or none where the field's rule would not
/// write them so.
std::optional<float> listedFieldValue(std::string_view digits);

/// The value of a number as a listing's number item shows it, its "-" and all ("7",
/// "-2.5", "1.234568E+07"), or none where the number rules would not write it so.
std::optional<float> listedItemValue(std::string_view text);

}  // namespace korvanth
