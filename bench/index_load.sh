#!/usr/bin/env bash
# Times headless Chromium opening korvanth-map's index.html of a nine-sector quadrant
# against the same browser opening a blank page: each run starts the browser, loads the
# page from file://, renders it and takes a screenshot. The two alternate run by run, so
# that the machine's ups and downs fall on both alike; the medians and their ratio are
# printed (goal: at most 1.3).
# Usage: bench/index_load.sh [BUILD_DIR] [RUNS]   (default: build/release, 21 runs each)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tree="${1:-$here/build/release}"
runs="${2:-21}"
browser="$(command -v chromium || command -v chromium-browser || true)"
[[ -n $browser ]] || { echo "index_load: chromium is not installed" >&2; exit 1; }
if [[ ! -x "$tree/korvanth" || ! -x "$tree/korvanth-map" ]]; then
    cmake -S "$here" -B "$tree" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$tree" --target korvanth korvanth-map -j "$(nproc)" >/dev/null
fi
tree="$(cd "$tree" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# The default reply to every question: quadrant 1, disc, Quad.Dat, nine sectors.
printf '\nd\n\n\n\n\n\nn\n' | "$tree/korvanth" >/dev/null
"$tree/korvanth-map" --quiet Quad.Dat
printf '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>Blank</title></head><body></body></html>\n' >blank.html

flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --window-size=1280,900)
[[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)
once() {
    local profile start end
    profile="$(mktemp -d "$work/profile-XXXXXX")"
    start=$(date +%s%N)
    "$browser" "${flags[@]}" --user-data-dir="$profile" --screenshot="$work/shot.png" "file://$work/$1" \
        >/dev/null 2>&1
    end=$(date +%s%N)
    rm -rf "$profile"
    echo $(((end - start) / 1000))
}
once blank.html >/dev/null  # the first start of the browser warms the disc cache
: >blank.times
: >index.times
for ((run = 0; run < runs; ++run)); do
    if ((run % 2 == 0)); then
        once blank.html >>blank.times
        once Quad-map/index.html >>index.times
    else
        once Quad-map/index.html >>index.times
        once blank.html >>blank.times
    fi
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
blank=$(median blank.times)
index=$(median index.times)
echo "index.html: $(wc -c <Quad-map/index.html) bytes, $(ls Quad-map | wc -l) files in the folder"
awk -v b="$blank" -v i="$index" -v n="$runs" 'BEGIN {
    printf "blank page %.0f ms, index.html %.0f ms (medians of %d alternated runs): %.2f times the blank page (%s)\n",
        b / 1000, i / 1000, n, i / b, i / b <= 1.3 ? "within 1.3" : "OVER 1.3"
}'
