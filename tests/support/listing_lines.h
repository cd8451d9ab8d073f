// Splitting a listing into its CR LF lines, and finding things in it.
#pragma once

#include <string>
#include <vector>

namespace korvanth::testing {

/// The lines without their CR LF; `complete` is false when any line end was not CR LF
/// or the text did not end with one.
struct ListingLines {
    std::vector<std::string> lines;
    bool complete = true;
};

inline ListingLines splitListing(const std::string& text) {
    ListingLines result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            result.complete = false;
            result.lines.push_back(text.substr(start));
            break;
        }
        std::string line = text.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string::npos) result.complete = false;
        result.lines.push_back(line);
        start = end + 2;
    }
    return result;
}

}  // namespace korvanth::testing
