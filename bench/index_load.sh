#!/usr/bin/env bash
# Times headless Chromium opening korvanth-map's index.html of a nine-sector quadrant
# against the same browser opening a blank page, side by side (bench/index_load.mjs says
# how). Needs chromium and the npm package playwright-core (npm ci at the top).
# Usage: bench/index_load.sh [BUILD_DIR] [RUNS]   (default: build/release, 21 runs each)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tree="${1:-$here/build/release}"
runs="${2:-21}"
[[ -d "$here/node_modules/playwright-core" ]] ||
    (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
if [[ ! -x "$tree/korvanth" || ! -x "$tree/korvanth-map" ]]; then
    cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$tree" --target korvanth korvanth-map -j "$(nproc)" >/dev/null
fi
tree="$(cd "$tree" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tree/korvanth" --seed 12:00:00 --output Quad.Dat 2>/dev/null
"$tree/korvanth-map" --quiet Quad.Dat
printf '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>Blank</title></head><body></body></html>\n' >blank.html
echo "index.html: $(wc -c <Quad-map/index.html) bytes, $(ls Quad-map | wc -l) files in the folder"
node "$here/bench/index_load.mjs" "$work/blank.html" "$work/Quad-map/index.html" "$runs"
