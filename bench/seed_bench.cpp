// What korvanth-map's search for a listing's seed costs, on a nine-sector listing made at
// noon with the dialog's defaults: the whole search; the listing written again to be
// compared, which it includes; the search of a listing no program start writes (only the
// seeded states tried against its first hexes); and reading the listing, the first step
// of every conversion, for scale.
#include <benchmark/benchmark.h>

#include <string>

#include "map/listing_parser.h"
#include "recovery/seed_recovery.h"

namespace {

using namespace korvanth;

RecoveredRun noonRun(std::string lowest = "23") {
    RecoveredRun run;
    run.seedTime = {12, 0, 0, 0};
    run.quadrant = "1";
    run.sectors = "9";
    run.lowest = lowest;
    run.highest = "73";
    run.style = "S";
    return run;
}

const std::string& noonListing() {
    static const std::string listing = *regenerateListing(noonRun());
    return listing;
}

void BM_FindSeed(benchmark::State& state) {
    const ListingParse parsed = parseListing(noonListing());
    for (auto _ : state) benchmark::DoNotOptimize(recoverRun(noonListing(), parsed.map));
}
BENCHMARK(BM_FindSeed)->Unit(benchmark::kMillisecond);

void BM_WriteListingAgain(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(regenerateListing(noonRun()));
}
BENCHMARK(BM_WriteListingAgain)->Unit(benchmark::kMillisecond);

// The noon listing with its first hex made a lone planet of one moon: as with a later
// quadrant of a session, no seeded state draws it.
void BM_SearchFindingNoSeed(benchmark::State& state) {
    ListingParse parsed = parseListing(noonListing());
    MapHex& first = parsed.map.sectors.front().hexes[0];
    first.kind = HexKind::System;
    first.planetCount = 1;
    first.planets[0].moonCount = 1;
    for (auto _ : state) benchmark::DoNotOptimize(recoverRun(noonListing(), parsed.map));
}
BENCHMARK(BM_SearchFindingNoSeed)->Unit(benchmark::kMillisecond);

void BM_ReadListing(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parseListing(noonListing()));
}
BENCHMARK(BM_ReadListing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
