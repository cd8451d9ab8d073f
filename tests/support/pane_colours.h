// The colours of a tmux pane's cells, read from `capture-pane -e`.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace korvanth::testing {

struct PaneColour {
    int foreground = -1;  // -1: the terminal's own colour
    int background = -1;
    bool operator==(const PaneColour&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PaneColour& colour) {
    return out << "{fg " << colour.foreground << ", bg " << colour.background << "}";
}

/// Applies one SGR sequence's parameters ("30;47") to the current colour.
inline void applySgr(const std::string& parameters, PaneColour& colour) {
    std::vector<int> codes;
    std::stringstream in(parameters);
    std::string part;
    while (std::getline(in, part, ';')) codes.push_back(part.empty() ? 0 : std::stoi(part));
    if (codes.empty()) codes.push_back(0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0) colour = {};
        if (code >= 30 && code <= 37) colour.foreground = code - 30;
        if (code >= 90 && code <= 97) colour.foreground = code - 90 + 8;
        if (code == 39) colour.foreground = -1;
        if (code >= 40 && code <= 47) colour.background = code - 40;
        if (code >= 100 && code <= 107) colour.background = code - 100 + 8;
        if (code == 49) colour.background = -1;
        if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? colour.foreground : colour.background) = codes[i + 2];
            i += 2;
        }
    }
}

using ColourGrid = std::vector<std::vector<PaneColour>>;

/// The colours of every cell of every row, from `capture-pane -e` (whose colour
/// changes carry on from one row to the next).
inline ColourGrid paneColours(const std::string& captured) {
    ColourGrid rows(1);
    PaneColour current;
    for (std::size_t i = 0; i < captured.size(); ++i) {
        if (captured[i] == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
            const std::size_t end = captured.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
            if (end == std::string::npos) break;
            if (captured[end] == 'm') applySgr(captured.substr(i + 2, end - i - 2), current);
            i = end;
        } else if (captured[i] == '\n') {
            rows.emplace_back();
        } else {
            rows.back().push_back(current);
        }
    }
    return rows;
}

/// The colours of one cell, its row and column counted from 1. A cell the capture
/// left out (a trimmed blank) has the terminal's own colours.
inline PaneColour colourAt(const ColourGrid& grid, int row, int column) {
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::size_t>(column - 1);
    if (r >= grid.size() || c >= grid[r].size()) return {};
    return grid[r][c];
}

}  // namespace korvanth::testing
