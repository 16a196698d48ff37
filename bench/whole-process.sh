#!/usr/bin/env bash
# Whole-process figures of vxsp beside gumbo's in-process parse, on the same
# pages: how fast `vxsp tree --html PAGE` runs as a process (start, read,
# parse, write, exit) and how much memory it takes at its peak, against the
# throughput of gumbo parsing the same bytes inside the benchmark process
# (vxbench's GumboParse, which needs libgumbo-dev); and how long `vxsp
# generate` and `vxsp build` take on a page full of controls beside `vxsp tree
# --html` on it.
#
# Pages: the benchmarks' generated legacy markup, Debian's HTML documentation
# under /usr/share/doc concatenated (real pages, several encodings), both of
# about 35 MB; for generate and build, the generation benchmark's page of 4 MB
# with a control in every 50th row, and a page as dense with controls as a
# real order form: the FORM of examples/order-form.html 553 times (4 MB, some
# 24,000 controls), each copy's NAME and ID values suffixed with its number,
# with the example's object model.
#
# Usage: bench/whole-process.sh [RUNS]    (default 5; the median is shown)
# With VX_BASELINE_VXSP=PATH, another vxsp (an older build, say) is measured
# on the same pages in the same run, one row below each of ours.
# Builds in build-release/ (Release). Wall time is taken around each run,
# peak memory is the kernel's maximum resident set size of the process
# (/usr/bin/time -f %M). Nothing else should run on the machine meanwhile.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs="${1:-5}"
build=build-release
command -v /usr/bin/time >/dev/null || { echo "whole-process: /usr/bin/time not found (scripts/install-deps.sh)" >&2; exit 2; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target vxsp vxbench vxbench-page >/dev/null
vxsp="$build/vxsp"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

megabytes=35
"$build/vxbench-page" legacy "$megabytes" >"$work/generated.html"
find /usr/share/doc -name '*.html' -type f | LC_ALL=C sort >"$work/docs.list"
: >"$work/real.html"
if [[ -s "$work/docs.list" ]]; then
  while (($(stat -c %s "$work/real.html") < megabytes * 1048576)); do
    xargs -d '\n' cat <"$work/docs.list" >>"$work/real.html"
  done
fi
"$build/vxbench-page" controls 4 >"$work/controls.html"
example=examples/order-form.html
form=$(sed -n '22,137p' "$example" | sed -E 's/\b(NAME|ID)="([^"]*)"/\1="\2_@N@"/g')
{
  sed -n '1,21p' "$example"
  for ((i = 0; i < 553; i++)); do printf '%s\n' "${form//@N@/$i}"; done
  sed -n '138,$p' "$example"
} >"$work/dense.html"

# Runs a command RUNS times; prints the median wall seconds and the median
# peak memory in KiB.
measure() {
  local times=() peaks=() start end
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" ||
      { echo "whole-process: failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
    end=$EPOCHREALTIME
    times+=("$(echo "$end - $start" | bc -l)")
    peaks+=("$(tail -n 1 "$work/peak")")
  done
  local middle=$((runs / 2))
  echo "$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$((middle + 1))p")" \
       "$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$((middle + 1))p")"
}

# gumbo's median throughput in MB/s parsing PAGE inside the benchmark process.
gumbo() {
  VX_BENCH_PAGE="$1" "$build/vxbench" --benchmark_filter='^GumboParse$' --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/GumboParse_median/ { printf "%.1f", $6 / 1000000 }'
}

mb() { echo "scale=1; $1 / 1000000" | bc -l; }

printf '%-24s %8s  %22s  %18s  %14s  %6s\n' page "size MB" "vxsp tree --html MB/s" "peak MB (x size)" "gumbo MB/s" "ratio"
tools=("$vxsp")
[[ -n "${VX_BASELINE_VXSP:-}" ]] && tools+=("$VX_BASELINE_VXSP")
for page in generated real; do
  file="$work/$page.html"
  [[ -s "$file" ]] || continue
  size=$(stat -c %s "$file")
  theirs=$(gumbo "$file")
  for tool in "${tools[@]}"; do
    label=$page
    [[ "$tool" == "$vxsp" ]] || label="$page (baseline)"
    read -r seconds peak < <(measure "$tool" tree --html "$file")
    ours=$(echo "$size / $seconds / 1000000" | bc -l)
    printf '%-24s %8.1f  %22.1f  %10.1f (%4.2fx)  %14s  %6.1f\n' "$label" "$(mb "$size")" "$ours" \
      "$(echo "$peak * 1024 / 1000000" | bc -l)" "$(echo "$peak * 1024 / $size" | bc -l)" "$theirs" \
      "$(echo "$ours / $theirs" | bc -l)"
  done
done

# generate and build beside tree --html on a page full of controls, with its
# object model when it has one; with a baseline, its rows follow ours.
generation() {
  local file="$1" label="$2"
  shift 2
  local model=("$@") tool suffix
  echo
  printf '%s, %.1f MB, median of %d runs:\n' "$label" "$(mb "$(stat -c %s "$file")")" "$runs"
  read -r tree tree_peak < <(measure "$vxsp" tree --html "$file")
  printf '  %-34s %6.3f s  %6.1f MB peak\n' "vxsp tree --html" "$tree" "$(echo "$tree_peak * 1024 / 1000000" | bc -l)"
  for target in jsp js; do
    for tool in "${tools[@]}"; do
      suffix=""
      [[ "$tool" == "$vxsp" ]] || suffix=" (baseline)"
      read -r generate generate_peak < <(measure "$tool" generate --target "$target" "${model[@]}" -o "$work/generated.$target" "$file")
      read -r built built_peak < <(measure "$tool" build --target "$target" "${model[@]}" -o "$work/built.$target" "$file")
      printf '  %-34s %6.3f s  %6.1f MB peak  (%.2fx tree)\n' "vxsp generate --target $target$suffix" "$generate" \
        "$(echo "$generate_peak * 1024 / 1000000" | bc -l)" "$(echo "$generate / $tree" | bc -l)"
      printf '  %-34s %6.3f s  %6.1f MB peak  (%.2fx tree, %.1f MB written)\n' "vxsp build --target $target$suffix" "$built" \
        "$(echo "$built_peak * 1024 / 1000000" | bc -l)" "$(echo "$built / $tree" | bc -l)" "$(mb "$(stat -c %s "$work/built.$target")")"
    done
  done
}

generation "$work/controls.html" "page with a control every 50 rows"
generation "$work/dense.html" "order forms, a control every 170 bytes" --model examples/order-form.vxmodel
