#!/usr/bin/env bash
# Whole-process figures of `vxsp build` on a site: a site of PAGES pages
# (default 2,000: the test fixture pages and the example page in turn, each
# with its object model beside it when it has one, in nested folders) built
#   - as one site with -j 1 and with -j 2 (goal: -j 2 at least 1.8 times as
#     fast on two cores), and
#   - as PAGES separate single-page `vxsp build` runs, one process each (goal:
#     the site with -j 1 at least 5 times as fast).
# For scale it also builds two copies of the site at once with -j 1, as two
# processes that share nothing: how much this machine's two processors give
# this work together, whatever a program does. On a shared virtual machine
# that varies from run to run, so the -j 2 speed-up is shown next to it.
#
# Usage: bench/site-build.sh [RUNS] [PAGES]   (defaults 3 and 2000; the median is shown)
# Builds vxsp in build-release/ (Release), or takes the one VX_BENCH_VXSP names.
# Wall time is taken around each run.
# Nothing else should run on the machine meanwhile: run it under the build lock,
#   flock /tmp/vx-build.lock bench/site-build.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs="${1:-3}"
pages="${2:-2000}"
build=build-release
if [[ -n "${VX_BENCH_VXSP:-}" ]]; then
  vxsp="$(realpath "$VX_BENCH_VXSP")"  # another build of vxsp, to compare
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j2 --target vxsp >/dev/null
  vxsp="$(pwd)/$build/vxsp"
fi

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
cp -r "$work/site" "$work/site2"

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

# Wall seconds of one run of a command; the output folders are removed
# before, so every run writes every page anew.
timed() {
  local start end
  rm -rf "$work/out" "$work/out2" "$work/single"
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>"$work/stderr" || { echo "site-build: failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
  end=$EPOCHREALTIME
  echo "$end - $start" | bc -l
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$(($# / 2 + 1))p"; }

# Two single-worker builds at once, each of its own copy.
side_by_side() {
  local status=0
  "$vxsp" build --target jsp --quiet -j 1 -o "$work/out2" "$work/site2" &
  "$vxsp" build --target jsp --quiet -j 1 -o "$work/out" "$work/site" || status=$?
  wait $! || status=$?
  return "$status"
}

# The site runs in turns, so that a drift of the machine's speed meets all alike.
ones=() twos=() pairs=() singles=()
for ((r = 0; r < runs; r++)); do
  ones+=("$(timed "$vxsp" build --target jsp --quiet -j 1 -o "$work/out" "$work/site")")
  twos+=("$(timed "$vxsp" build --target jsp --quiet -j 2 -o "$work/out" "$work/site")")
  pairs+=("$(timed side_by_side)")
done
for ((r = 0; r < runs; r++)); do singles+=("$(timed separately)"); done
one=$(median "${ones[@]}")
two=$(median "${twos[@]}")
pair=$(median "${pairs[@]}")
single=$(median "${singles[@]}")

printf '%-40s %10s %12s\n' "$pages pages, median of $runs" "seconds" "pages/s"
printf '%-40s %10.3f %12.0f\n' "site, -j 1" "$one" "$(echo "$pages / $one" | bc -l)"
printf '%-40s %10.3f %12.0f\n' "site, -j 2" "$two" "$(echo "$pages / $two" | bc -l)"
printf '%-40s %10.3f %12.0f\n' "two sites at once, -j 1 each" "$pair" "$(echo "2 * $pages / $pair" | bc -l)"
printf '%-40s %10.3f %12.0f\n' "separate single-page runs" "$single" "$(echo "$pages / $single" | bc -l)"
printf '%-40s %10.2f   (goal >= 1.8)\n' "-j 2 speed-up over -j 1" "$(echo "$one / $two" | bc -l)"
printf '%-40s %10.2f   (two processes sharing nothing)\n' "this machine's two-processor gain" "$(echo "2 * $one / $pair" | bc -l)"
printf '%-40s %10.2f   (goal >= 5)\n' "-j 1 speed-up over separate runs" "$(echo "$single / $one" | bc -l)"
