// What a campaign adds to a conversion of a nine-sector listing: the listing's
// fingerprint, against reading the listing it is taken beside and against the floor of
// passing over the same bytes once (copying them); reading a campaign that names every
// system of the quadrant; and cutting a player's map from it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "campaign/campaign_file.h"
#include "campaign/player_view.h"
#include "map/campaign_json.h"
#include "map/listing_parser.h"
#include "map_program/listing_fingerprint.h"
#include "support/listing_run.h"

namespace {

using namespace korvanth;

const std::string& nineSectors() {
    static const std::string bytes = [] {
        testing::ListingRun run;
        return run.produce(testing::discSettings(9));
    }();
    return bytes;
}

const QuadrantMap& nineSectorMap() {
    static const QuadrantMap map = parseListing(nineSectors()).map;
    return map;
}

// Two players, every system named, owned by one of them and explored by both, and a
// route from each system to the next.
const Campaign& everySystemNamed() {
    static const Campaign campaign = [] {
        Campaign made;
        made.listing = {nineSectorMap().quadrantNumber.text, 1, listingSha256(nineSectors())};
        made.players = {{"Ada", "#c03020"}, {"Bo", "#2060c0"}};
        for (const MapSector& sector : nineSectorMap().sectors) {
            for (int hex = 1; hex <= hexesPerSector; ++hex) {
                if (sector.hexes[static_cast<std::size_t>(hex - 1)].kind != HexKind::System) continue;
                const HexPlace place{sector.sectorNumber, hex};
                made.hexes.push_back({place,
                                      "System " + std::to_string(made.hexes.size()),
                                      static_cast<int>(made.hexes.size() % 2),
                                      "Notes of the game master",
                                      false,
                                      {0, 1}});
                if (made.hexes.size() > 1)
                    made.routes.push_back({made.hexes[made.hexes.size() - 2].place, place, ""});
            }
        }
        return made;
    }();
    return campaign;
}

void BM_CopyingTheListing(benchmark::State& state) {
    const std::string& bytes = nineSectors();
    std::vector<char> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CopyingTheListing);

void BM_ListingFingerprint(benchmark::State& state) {
    const std::string& bytes = nineSectors();
    for (auto _ : state) benchmark::DoNotOptimize(listingSha256(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ListingFingerprint);

void BM_ReadingTheListing(benchmark::State& state) {
    const std::string& bytes = nineSectors();
    for (auto _ : state) benchmark::DoNotOptimize(parseListings(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadingTheListing);

void BM_ReadingACampaignOfEverySystem(benchmark::State& state) {
    std::string text;
    appendCampaignJson(text, everySystemNamed());
    const ListingIdentity listing = everySystemNamed().listing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            readCampaign("campaign.json", text, nineSectorMap(), HexNumbering::Rows, listing));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["hexes"] = static_cast<double>(everySystemNamed().hexes.size());
}
BENCHMARK(BM_ReadingACampaignOfEverySystem);

void BM_CuttingAPlayersMap(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(playerMap(nineSectorMap(), everySystemNamed(), 1));
}
BENCHMARK(BM_CuttingAPlayersMap);

}  // namespace

BENCHMARK_MAIN();
