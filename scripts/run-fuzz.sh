#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each for a
# bounded time: the page tree fuzzer seeded with the test suite's page fixtures
# (tests/data/html, tests/data/pages, tests/data/controls, and the pages in
# legacy encodings and UTF-16 of tests/data/encodings) and the few seeds of
# its own in fuzz/corpus, the model text fuzzer over fuzz/model_corpus, the
# link argument text fuzzer over fuzz/link_corpus and the link fixtures of
# tests/data/links and examples (turned into UTF-16LE), and the generation fuzzer
# (a page, a NUL byte and an object model text, generated in both targets)
# seeded with the page fixtures, each fixture page joined with its model, and
# the examples, with the tokens of fuzz/generation.dict.
#   scripts/run-fuzz.sh [seconds]     (per target; default 60)
# New inputs go to build-fuzz/corpus, build-fuzz/model_corpus,
# build-fuzz/link_corpus and build-fuzz/generation_corpus, crashes to
# build-fuzz/crash-*; the seeds are only read.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVX_FUZZ=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target page_tree_fuzz model_text_fuzz link_text_fuzz generation_fuzz

# The working corpus must come first among the folders: libFuzzer writes new
# inputs into the first one. Options such as -dict=FILE may stand among the seeds.
run() {  # fuzzer, working corpus, seed folders and options...
  local fuzzer="$1" corpus="$2"
  shift 2
  mkdir -p "$corpus"
  "$build/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/" "$corpus" "$@"
}
run page_tree_fuzz "$build/corpus" "$root/fuzz/corpus" "$root/tests/data/html" "$root/tests/data/pages" \
  "$root/tests/data/controls/rewrite" "$root/tests/data/controls/body" "$root/tests/data/encodings"
run model_text_fuzz "$build/model_corpus" "$root/fuzz/model_corpus"
# The link fixtures of the test suite are seeds too, in the fuzzer's UTF-16LE.
link_seeds="$build/link_seeds"
rm -rf "$link_seeds"
mkdir -p "$link_seeds"
for links in "$root"/tests/data/links/*.vxlinks "$root"/examples/*.vxlinks; do
  iconv -f UTF-8 -t UTF-16LE "$links" >"$link_seeds/$(basename "$(dirname "$links")")-$(basename "$links")"
done
run link_text_fuzz "$build/link_corpus" "$root/fuzz/link_corpus" "$link_seeds"

# A fixture page with an object model of the same name becomes one seed: the
# page, a NUL byte, the model.
joined="$build/generation_seeds"
rm -rf "$joined"
mkdir -p "$joined"
for model in "$root"/tests/data/pages/*.vxmodel "$root"/examples/*.vxmodel; do
  page="${model%.vxmodel}.html"
  [[ -f "$page" ]] || continue
  { cat "$page"; printf '\0'; cat "$model"; } >"$joined/$(basename "$(dirname "$model")")-$(basename "$page")"
done
run generation_fuzz "$build/generation_corpus" -dict="$root/fuzz/generation.dict" "$joined" \
  "$root/tests/data/pages" "$root/tests/data/controls/js" "$root/tests/data/controls/rewrite" "$root/examples"
