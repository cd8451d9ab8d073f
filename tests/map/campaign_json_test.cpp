// The campaign's canonical JSON text: the file's keys in order, hexes sorted, defaults
// left out, route ends as sector and hex.
#include <gtest/gtest.h>

#include <string>

#include "map/campaign_json.h"
#include "support/sample_campaign.h"

namespace korvanth {
namespace {

TEST(CampaignJson, KeysInOrderHexesSortedDefaultsLeftOut) {
    Campaign everyDefault;
    everyDefault.listing = {"-5", 3, ""};
    everyDefault.hexes = {{{3, 7}, "", noPlayer, "", false, {}}};
    const std::string listing =
        "\"listing\":{\"quadrant\":\"1\",\"run\":1,\"sha256\":\"" + std::string(64, 'a') + "\"}";
    const struct {
        const char* what;
        Campaign campaign;
        std::string json;
    } cases[] = {
        {"nothing but the listing", Campaign{},
         "{\"format\":\"korvanth-campaign\",\"formatVersion\":1,\"listing\":{\"quadrant\":\"\",\"run\":1,"
         "\"sha256\":\"\"},\"players\":[],\"hexes\":[],\"routes\":[]}"},
        {"a hex of defaults only", everyDefault,
         "{\"format\":\"korvanth-campaign\",\"formatVersion\":1,\"listing\":{\"quadrant\":\"-5\",\"run\":3,"
         "\"sha256\":\"\"},\"players\":[],\"hexes\":[{\"sector\":3,\"hex\":7}],\"routes\":[]}"},
        // Given as Rigel (sector 2), Vega and the depot: sorted by sector, then hex.
        {"the sample", testing::sampleCampaign(),
         "{\"format\":\"korvanth-campaign\",\"formatVersion\":1," + listing +
             ",\"players\":[{\"name\":\"Ada\",\"colour\":\"#c03020\"},{\"name\":\"Bo\",\"colour\":\"#"
             "2060c0\"}],"
             "\"hexes\":[{\"sector\":1,\"hex\":101,\"name\":\"Vega\",\"owner\":\"Ada\",\"notes\":"
             "\"Shipyards\","
             "\"notesPublic\":true,\"explorers\":[\"Ada\",\"Bo\"]},{\"sector\":1,\"hex\":293,\"notes\":"
             "\"Fuel "
             "only\"},{\"sector\":2,\"hex\":2,\"name\":\"Rigel\",\"owner\":\"Bo\",\"explorers\":[\"Bo\"]}],"
             "\"routes\":[{\"from\":{\"sector\":1,\"hex\":101},\"to\":{\"sector\":1,\"hex\":293},\"label\":"
             "\"Supply\"},{\"from\":{\"sector\":1,\"hex\":101},\"to\":{\"sector\":2,\"hex\":2}}]}"},
    };
    for (const auto& test : cases) {
        std::string json;
        appendCampaignJson(json, test.campaign);
        EXPECT_EQ(json, test.json) << test.what;
    }
}

}  // namespace
}  // namespace korvanth
