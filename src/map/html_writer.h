// The index page of a quadrant: a viewer of the overview and of every sector map, with the
// details of each hex and the report's totals, that prints as table-sized pages.
#pragma once

#include <string>
#include <vector>

#include "map/map_model.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"

namespace korvanth {

/// What the page says of the seed its listing was made at: nothing when it was not
/// looked for (an empty summary); otherwise the summary, and where one was found the
/// command and the web page's address that make the listing again.
struct SeedNote {
    std::string summary;  // "made at seed 12:00:00.00", or why there is none
    std::string command;
    std::string address;
};

/// The campaign the page edits: the listing it belongs to, the campaign drawn (none: an
/// empty one is started), and on a player's map that player's name, which makes the page
/// one to read, never to edit.
struct PageCampaign {
    ListingIdentity listing;
    const Campaign* campaign = nullptr;
    std::string player;
};

/// The whole page, its pictures drawn into it. On paper it gives the overview, the totals,
/// and for every sector a page of the whole sector and one of each subsector, each with
/// its title and the legend, sized for A4 and US Letter alike; made of `drawing`, drawn
/// with `options`.
std::string indexHtml(const QuadrantMap& map, const DrawingOptions& options, const QuadrantDrawing& drawing,
                      const SeedNote& seed = {}, const PageCampaign& campaign = {});

/// The maps of one of several listings in one file, in a folder of their own.
struct RunFolder {
    std::string name;  // runFolderName
    const QuadrantMap* map = nullptr;
};

/// The page of a file of several listings: each run with its quadrant, destination,
/// sectors and totals, its overview, and a link to its own index page.
std::string runsIndexHtml(const std::vector<RunFolder>& runs);

}  // namespace korvanth
