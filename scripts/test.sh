#!/usr/bin/env bash
# Builds everything and runs the test suite: installs missing packages,
# configures an optimised build with debug information in build/ (or in
# $VX_BUILD_DIR), builds on two cores and runs ctest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir="${VX_BUILD_DIR:-build}"
scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j2
ctest --test-dir "$build_dir" --output-on-failure -j2
