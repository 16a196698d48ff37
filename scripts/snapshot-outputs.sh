#!/usr/bin/env bash
# Records what vxsp prints and writes for every page and object model under
# tests/data and examples/, so that a change meant to keep behaviour can be
# checked byte for byte:
#
#   scripts/snapshot-outputs.sh /tmp/before          # before the change
#   scripts/snapshot-outputs.sh /tmp/after           # after it
#   diff -r /tmp/before /tmp/after                   # nothing printed: same outputs
#
# Usage: scripts/snapshot-outputs.sh DIR [VXSP]   (VXSP defaults to build/vxsp)
#
# For each page (*.html), with the .vxmodel of the same name when there is one:
# `generate --json` and `build` for both targets, `controls`, `tree` and
# `tree --html`; for each *.vxmodel: `model --json`. Every run keeps its
# standard output, standard error and exit code; `build` also keeps the page it
# wrote. Paths are given relative to the checkout, so messages that name a file
# compare equal wherever DIR is.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ $# -lt 1 ]]; then
  echo "usage: $0 DIR [VXSP]" >&2
  exit 2
fi
out_dir="$1"
vxsp="${2:-build/vxsp}"
[[ "$vxsp" == /* ]] || vxsp="$PWD/$vxsp"
if [[ ! -x "$vxsp" ]]; then
  echo "$0: no vxsp at $vxsp (build it first)" >&2
  exit 2
fi
rm -rf "$out_dir"
mkdir -p "$out_dir"
out_dir="$(cd "$out_dir" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run NAME ARGS...: runs vxsp in a scratch folder (so that default output
# files land there, not in the checkout) and keeps what it printed.
run() {
  local name="$1"
  shift
  (cd "$work" && "$vxsp" "$@" >"$out_dir/$name.out" 2>"$out_dir/$name.err")
  echo "$?" >"$out_dir/$name.exit"
}

checkout="$PWD"
while IFS= read -r page; do
  key="${page//\//__}"
  model="${page%.html}.vxmodel"
  model_args=()
  [[ -f "$model" ]] && model_args=(--model "$checkout/$model")
  for target in jsp js; do
    run "$key.generate-$target" generate --target "$target" "${model_args[@]}" --json "$checkout/$page"
    run "$key.build-$target" build --target "$target" "${model_args[@]}" -o "$work/built" "$checkout/$page"
    if [[ -f "$work/built" ]]; then
      mv "$work/built" "$out_dir/$key.build-$target.page"
    fi
  done
  run "$key.controls" controls "$checkout/$page"
  run "$key.tree" tree "$checkout/$page"
  run "$key.tree-html" tree --html "$checkout/$page"
done < <(find tests/data examples -name '*.html' | LC_ALL=C sort)

while IFS= read -r model; do
  run "${model//\//__}.model" model --json "$checkout/$model"
done < <(find tests/data examples -name '*.vxmodel' | LC_ALL=C sort)

# Messages name the input files by absolute path; make them relative.
find "$out_dir" -type f -name '*.err' -exec sed -i "s|$checkout/||g" {} +
echo "$(find "$out_dir" -type f | wc -l) files in $out_dir"
