// Whole listings against the bytes the program wrote before its line rendering and rolls
// were made faster: any byte that moves, on either destination, changes a checksum.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "support/listing_run.h"

namespace korvanth {
namespace {

using testing::ListingRun;

// FNV-1a: not a defence against anyone, but any changed, lost or added byte changes it.
std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

struct ListingCase {
    const char* name;
    Destination destination;
    std::uint32_t generatorState;
    float quadrantNumber;
    float sectorCount;
    float lowestValue;
    float highestValue;
    float pageLength;
    std::size_t size;  // of the whole listing with its report
    std::uint64_t checksum;
};

constexpr float largestFloat = std::numeric_limits<float>::max();

// The figures were taken from listings of the program as it was before.
constexpr ListingCase listingCases[] = {
    {"DiscDefaults", Destination::DiscFile, 0x58E500, 1, 9, 23, 73, 55, 504916, 0x49016ac0202a2219u},
    {"DiscPageFeeder", Destination::DiscFile, 0x000001, 4, 9, 23, 73, 50, 508635, 0x5cf7cf9a46a6e454u},
    {"DiscHighestEndOfState", Destination::DiscFile, 0xFFFFFF, 2, 3, 1, 1, 55, 169515, 0x98fd522753f79833u},
    {"DiscFractionalAndWideFields", Destination::DiscFile, 0x123456, -7.5f, 2.5f, 2.5f, 1e30f, 55, 117787,
     0x8b3c2ee5ec179831u},
    {"DiscHugeValuesOverflowTheTallies", Destination::DiscFile, 0x0ABCDE, 123456792.0f, 1, 1e30f,
     largestFloat, 50, 61642, 0xcc8274f3305c855cu},
    {"DiscHighestBelowLowest", Destination::DiscFile, 327680, 0.001f, 1.5f, 100, 5, 55, 57525,
     0xc635c8c0402d7969u},
    {"DiscBeyondExactWholes", Destination::DiscFile, 0x777777, 16777218.0f, 1, 16777216, 99999999.0f, 55,
     57528, 0xfbf6c702990225c1u},
    {"PrinterDefaults", Destination::Printer, 0x58E500, 1, 9, 23, 73, 55, 504189, 0xfdcf6abc379a00b5u},
    {"PrinterExponentInHeaders", Destination::Printer, 0x123456, 1.5e20f, 2, 16777218.0f, 1e9f, 55, 113019,
     0x7a9009efa8f05282u},
    {"PrinterWideFieldsWrap", Destination::Printer, 0xFFFFFF, -largestFloat, 1, 1e30f, largestFloat, 55,
     61865, 0x9251416bfd7d8445u},
    {"PrinterSmallValues", Destination::Printer, 0x000000, 0.001f, 1, 1, 1, 55, 57037, 0x2980d6589ef78aceu},
};

class ListingBytes : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingBytes, SameAsBefore) {
    const ListingCase& listing = GetParam();
    testing::ListingSettings settings;
    settings.quadrantNumber = listing.quadrantNumber;
    settings.destination = listing.destination;
    settings.sectorCount = listing.sectorCount;
    settings.lowestValue = listing.lowestValue;
    settings.highestValue = listing.highestValue;
    settings.pageLength = listing.pageLength;
    ListingRun run;
    const std::string bytes = run.produce(settings, listing.generatorState);
    EXPECT_EQ(bytes.size(), listing.size);
    EXPECT_EQ(checksum(bytes), listing.checksum) << std::hex << "0x" << checksum(bytes);
}

INSTANTIATE_TEST_SUITE_P(SeedsAndSettings, ListingBytes, ::testing::ValuesIn(listingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvanth
