// Any bytes as a campaign file of a two-sector listing: the reader never crashes, and a
// campaign it takes holds only hexes of the listing, each once, players each once, and
// owners and explorers that are players.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "campaign/campaign_file.h"
#include "fuzz_check.h"

namespace korvanth {
namespace {

const QuadrantMap& twoSectors() {
    static const QuadrantMap map = [] {
        QuadrantMap made;
        made.quadrantNumber = {"3", 3};
        made.sectors.resize(2);
        made.sectors[0].sectorNumber = 1;
        made.sectors[1].sectorNumber = 2;
        return made;
    }();
    return map;
}

bool isPlayer(const Campaign& campaign, int player) {
    return player >= 0 && static_cast<std::size_t>(player) < campaign.players.size();
}

bool inListing(HexPlace place) {
    return (place.sector == 1 || place.sector == 2) && place.hexNumber >= 1 &&
           place.hexNumber <= hexesPerSector;
}

void checkCampaign(const Campaign& campaign) {
    for (std::size_t index = 0; index < campaign.players.size(); ++index) {
        const CampaignPlayer& player = campaign.players[index];
        fuzzCheck(!player.name.empty() && player.name.size() <= 64, "a player's name is 1 to 64 bytes");
        fuzzCheck(player.colour.size() == 7 &&
                      player.colour.find_first_not_of("#0123456789abcdef") == std::string_view::npos,
                  "a colour is #rrggbb in lower case");
        for (std::size_t earlier = 0; earlier < index; ++earlier)
            fuzzCheck(campaign.players[earlier].name != player.name, "each player once");
    }
    for (std::size_t index = 0; index < campaign.hexes.size(); ++index) {
        const HexNote& note = campaign.hexes[index];
        fuzzCheck(inListing(note.place), "a hex of the listing");
        fuzzCheck(note.owner == noPlayer || isPlayer(campaign, note.owner), "an owner who is a player");
        for (std::size_t explorer = 0; explorer < note.explorers.size(); ++explorer) {
            fuzzCheck(isPlayer(campaign, note.explorers[explorer]), "an explorer who is a player");
            for (std::size_t earlier = 0; earlier < explorer; ++earlier)
                fuzzCheck(note.explorers[earlier] != note.explorers[explorer], "each explorer once");
        }
        for (std::size_t earlier = 0; earlier < index; ++earlier)
            fuzzCheck(!(campaign.hexes[earlier].place == note.place), "each hex once");
    }
    for (const CampaignRoute& route : campaign.routes) {
        fuzzCheck(inListing(route.from) && inListing(route.to), "a route between hexes of the listing");
        fuzzCheck(!(route.from == route.to), "a route between two hexes");
    }
}

}  // namespace
}  // namespace korvanth

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanth;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ListingIdentity listing{"3", 1, std::string(64, 'a')};
    for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
        const CampaignRead read = readCampaign("fuzz.json", text, twoSectors(), numbering, listing);
        fuzzCheck(read.ok != (read.error.rfind("fuzz.json: ", 0) == 0),
                  "a refusal, and only a refusal, says why");
        if (read.ok) checkCampaign(read.campaign);
    }
    campaignRun(text);
    return 0;
}
