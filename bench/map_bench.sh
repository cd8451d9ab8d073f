#!/usr/bin/env bash
# Times korvanth writing a nine-sector listing against korvanth-map turning that listing
# into every picture and both exports, side by side, and prints the ratio.
# Usage: bench/map_bench.sh [BUILD_DIR]   (default: build/release, built when missing)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tree="${1:-$here/build/release}"
command -v hyperfine >/dev/null || { echo "map_bench: hyperfine is not installed" >&2; exit 1; }
if [[ ! -x "$tree/korvanth" || ! -x "$tree/korvanth-map" ]]; then
    cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$tree" --target korvanth korvanth-map -j "$(nproc)" >/dev/null
fi
tree="$(cd "$tree" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# The default reply to every question: quadrant 1, disc, Quad.Dat, nine sectors, values
# 23 to 73, standard pages; then no further quadrant.
printf '\nd\n\n\n\n\n\nn\n' >replies
"$tree/korvanth" <replies >/dev/null
"$tree/korvanth-map" --csv --json Quad.Dat
echo "listing: $(wc -c <Quad.Dat) bytes; output: $(du -sb Quad-map | cut -f1) bytes in $(ls Quad-map | wc -l) files"

# Both run through the shell, so both carry the same start-up; both replace what the
# run before them wrote.
hyperfine --warmup 10 --runs "${MAP_BENCH_RUNS:-300}" --export-json times.json \
    -n korvanth "$tree/korvanth <replies >/dev/null" \
    -n korvanth-map "$tree/korvanth-map --csv --json Quad.Dat"

mean() { tr -d ' \n' <times.json | grep -o "\"command\":\"$1\",\"mean\":[0-9.e-]*" | sed 's/.*"mean"://'; }
generate="$(mean korvanth)"
convert="$(mean korvanth-map)"
awk -v g="$generate" -v c="$convert" 'BEGIN {
    printf "korvanth %.2f ms, korvanth-map %.2f ms: conversion takes %.2f of the generation time (%s)\n",
        g * 1000, c * 1000, c / g, c <= g ? "within" : "OVER"
    exit c <= g ? 0 : 1
}'
