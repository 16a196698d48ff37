#!/usr/bin/env bash
# Whole-process figures of `vxsp build` on a site: a site of PAGES pages
# (default 2,000: the test fixture pages and the example page in turn, each
# with its object model beside it when it has one, in nested folders) built
#   - as one site with -j 1 and with -j 2 (goal: -j 2 at least 1.8 times as
#     fast on two cores), and
#   - as PAGES separate single-page `vxsp build` runs, one process each (goal:
#     the site with -j 1 at least 5 times as fast).
#
# Usage: bench/site-build.sh [RUNS] [PAGES]   (defaults 3 and 2000; the median is shown)
# Builds vxsp in build-release/ (Release). Wall time is taken around each run.
# Nothing else should run on the machine meanwhile: run it under the build lock,
#   flock /tmp/vx-build.lock bench/site-build.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs="${1:-3}"
pages="${2:-2000}"
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target vxsp >/dev/null
vxsp="$(pwd)/$build/vxsp"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The site: fixture pages in turn, a model beside each that has one.
templates=(tests/data/pages/*.html examples/shop.html)
for ((i = 0; i < pages; i++)); do
  template="${templates[i % ${#templates[@]}]}"
  folder="$work/site/part$((i % 10))/sub$((i % 4))"
  mkdir -p "$folder"
  cp "$template" "$folder/page$i.html"
  [[ -f "${template%.html}.vxmodel" ]] && cp "${template%.html}.vxmodel" "$folder/page$i.vxmodel"
done
find "$work/site" -name '*.html' | LC_ALL=C sort >"$work/pages.list"

# One page at a time, a process each, as a build script without the site form would.
separately() {
  local page model out
  while IFS= read -r page; do
    model="${page%.html}.vxmodel"
    out="$work/single/${page#"$work/site/"}"
    mkdir -p "$(dirname "$out")"
    if [[ -f "$model" ]]; then
      "$vxsp" build --target jsp --model "$model" -o "${out%.html}.jsp" "$page"
    else
      "$vxsp" build --target jsp -o "${out%.html}.jsp" "$page"
    fi
  done <"$work/pages.list"
}

# Median wall seconds of RUNS runs of a command; the output folders are
# removed before each run, so every run writes every page anew.
measure() {
  local times=() start end
  for ((r = 0; r < runs; r++)); do
    rm -rf "$work/out" "$work/single"
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>"$work/stderr" || { echo "site-build: failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
    end=$EPOCHREALTIME
    times+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$((runs / 2 + 1))p"
}

one=$(measure "$vxsp" build --target jsp --quiet -j 1 -o "$work/out" "$work/site")
two=$(measure "$vxsp" build --target jsp --quiet -j 2 -o "$work/out" "$work/site")
single=$(measure separately)

printf '%-40s %10s %12s\n' "$pages pages, median of $runs" "seconds" "pages/s"
printf '%-40s %10.3f %12.0f\n' "site, -j 1" "$one" "$(echo "$pages / $one" | bc -l)"
printf '%-40s %10.3f %12.0f\n' "site, -j 2" "$two" "$(echo "$pages / $two" | bc -l)"
printf '%-40s %10.3f %12.0f\n' "separate single-page runs" "$single" "$(echo "$pages / $single" | bc -l)"
printf '%-40s %10.2f   (goal >= 1.8)\n' "-j 2 speed-up over -j 1" "$(echo "$one / $two" | bc -l)"
printf '%-40s %10.2f   (goal >= 5)\n' "-j 1 speed-up over separate runs" "$(echo "$single / $one" | bc -l)"
