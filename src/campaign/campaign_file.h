// The campaign file: a game master's campaign as JSON beside its listing, read and
// checked field by field against the listing it names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "map/campaign_model.h"
#include "map/map_model.h"

namespace korvanth {

struct CampaignRead {
    bool ok = false;
    Campaign campaign;
    std::string error;  // when ok is false: "FILE: JSON-PATH: why", or "FILE: why" of the whole
};

/// The campaign in `text`, the file the user named `fileName`, checked against the
/// listing `map` that is `listing`; a hex given by its coordinate is read under
/// `numbering`. Or the first field that is wrong, by its JSON path, and why. Throws
/// nothing, so that it can run where no exception is caught.
CampaignRead readCampaign(std::string_view fileName, std::string_view text, const QuadrantMap& map,
                          HexNumbering numbering, const ListingIdentity& listing);

/// The run of a file of listings (counted from 1) that the campaign in `text` names, or 1
/// where it names none readably (readCampaign then says what is wrong with it).
int campaignRun(std::string_view text);

/// The most bytes a campaign file may hold.
std::size_t largestCampaignFile();

/// What is said of a campaign file named `name` that holds more.
std::string campaignFileTooLarge(std::string_view name);

}  // namespace korvanth
