#!/usr/bin/env bash
# Builds the command-line tool and runs it on the sample order page in
# examples/: prints its object model as read back and written again, the
# outline of the page tree and the page's form controls, generates the page's
# server JavaScript and builds it as a deployable JSP page.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir="${VX_BUILD_DIR:-build}"
scripts/install-deps.sh
mkdir -p "$build_dir"
log="$build_dir/run-sample-build.log"
echo "Building vxsp in $build_dir/ (log: $log)"
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build_dir" -j2 --target vxsp; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run-sample: building vxsp failed" >&2
  exit 1
fi
vxsp="$build_dir/vxsp"

echo "== vxsp model examples/shop.vxmodel"
"$vxsp" model examples/shop.vxmodel
echo
echo "== vxsp tree examples/shop.html"
"$vxsp" tree examples/shop.html
echo
echo "== vxsp controls examples/shop.html"
"$vxsp" controls examples/shop.html
echo
out="$build_dir/shop.generated"
echo "== vxsp generate --target js --model examples/shop.vxmodel -o $out examples/shop.html"
"$vxsp" generate --target js --model examples/shop.vxmodel -o "$out" examples/shop.html
cat "$out/script.js"
echo
echo "== vxsp build --target jsp --model examples/shop.vxmodel -o $build_dir/shop.jsp examples/shop.html"
"$vxsp" build --target jsp --model examples/shop.vxmodel -o "$build_dir/shop.jsp" examples/shop.html
echo "wrote $build_dir/shop.jsp ($(wc -l <"$build_dir/shop.jsp") lines)"
