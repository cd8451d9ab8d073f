// The fingerprint a campaign names its listing by is the SHA-256 sha256sum prints.
#include "map_program/listing_fingerprint.h"

#include <gtest/gtest.h>

#include <string>

#include "support/campaign_fixture.h"

namespace korvanth {
namespace {

TEST(ListingFingerprint, IsTheSha256OfTheBytesInLowerCaseHex) {
    struct Case {
        std::string bytes;
        std::string sha256;
    };
    // The standard's own vectors: nothing, one block, and a text over two blocks.
    for (const Case& c : {Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                          Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                          Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                               "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
                          Case{std::string(1000000, 'a'),
                               "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}}) {
        EXPECT_EQ(listingSha256(c.bytes), c.sha256) << c.bytes.size() << " bytes";
    }
}

TEST(ListingFingerprint, AgreesWithSha256sumOnAListing) {
    const testing::CampaignFixture fixture;
    ASSERT_FALSE(fixture.listing.empty());
    ASSERT_EQ(fixture.sha256.size(), 64u);
    EXPECT_EQ(listingSha256(fixture.listing), fixture.sha256);
}

}  // namespace
}  // namespace korvanth
