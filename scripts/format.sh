#!/usr/bin/env bash
# Formats the C++ sources git tracks in the house style (.clang-format at the
# top of the tree). With --check it changes nothing: it lists the files that
# the formatter would change and exits 1 if there are any.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

formatter="${CLANG_FORMAT:-clang-format}"
command -v "$formatter" >/dev/null || { echo "format.sh: $formatter not found (scripts/install-deps.sh)" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [[ "${1:-}" == "--check" ]]; then
  # One formatter process for every file: it names each file and line that
  # differs, and fails if there is any.
  report="$(mktemp)"
  trap 'rm -f "$report"' EXIT
  if ! "$formatter" --style=file --dry-run -Werror "${files[@]}" 2>"$report"; then
    echo "not in the house style (scripts/format.sh formats them):" >&2
    grep -oE '^[^:]+:[0-9]+:[0-9]+: error' "$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
  fi
  echo "${#files[@]} files in the house style"
else
  "$formatter" --style=file -i "${files[@]}"
fi
