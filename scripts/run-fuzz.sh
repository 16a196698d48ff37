#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs the page
# tree fuzzer over fuzz/corpus for a bounded time.
#   scripts/run-fuzz.sh [seconds]     (default 60)
# New inputs go to build-fuzz/corpus, crashes to build-fuzz/crash-*; the seed
# corpus in fuzz/corpus is only read.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVX_FUZZ=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target page_tree_fuzz

mkdir -p "$build/corpus"
"$build/page_tree_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" "$build/corpus" "$root/fuzz/corpus"
