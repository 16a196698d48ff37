#!/usr/bin/env bash
# Prints how the object model operations grow from 10,000 to 100,000 objects:
# for each model benchmark, the CPU time of both sizes (the fastest of the
# repetitions) and their ratio. Each benchmark runs in a process of its own,
# so that what one case leaves in the heap does not shape the next one.
#
# usage: scripts/model-scaling.sh [REPETITIONS]   (default 5)
# Builds vxbench in build-release/ (Release) first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

repetitions="${1:-5}"
build_dir=build-release
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j2 --target vxbench >/dev/null

for bench in BM_AddUnnamedVariables BM_ReadModel BM_ReadModelAgain BM_WriteModel BM_WriteModelBuiltByAdding; do
  "$build_dir/vxbench" --benchmark_filter="^$bench/" --benchmark_repetitions="$repetitions" \
    --benchmark_format=json 2>/dev/null |
    python3 -c '
import json, sys
times = {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type") == "iteration":
        times.setdefault(int(b["run_name"].rsplit("/", 1)[1]), []).append(b["cpu_time"])
small, large = min(times[10000]), min(times[100000])
print(f"{sys.argv[1]:28s} 10k {small:8.3f} ms   100k {large:8.3f} ms   ratio {large / small:5.1f}")
' "$bench"
done
