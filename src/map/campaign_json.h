// The campaign as the canonical JSON text of its file, which the index page carries and
// the page writes back out the same way.
#pragma once

#include <string>

#include "map/campaign_model.h"

namespace korvanth {

/// Appends `campaign` as one JSON object: the file's keys in their order, the hexes sorted
/// by sector and hex, each hex's fields only where they differ from their defaults, route
/// ends as sector and hex; every text escaped so that it may stand inside a <script>.
void appendCampaignJson(std::string& out, const Campaign& campaign);

}  // namespace korvanth
