#!/usr/bin/env bash
# Builds the command-line tool and runs it on the sample order form in
# examples/ (order-form.html with its object model order-form.vxmodel: form
# controls of every kind, bindings, links with arguments, page events):
# prints its object model as read back and written again, the outline of the
# page tree and the page's form controls, generates the page's server
# JavaScript and builds it as a deployable JSP page.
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

page=examples/order-form.html
model=examples/order-form.vxmodel
echo "== vxsp model $model"
"$vxsp" model "$model"
echo
echo "== vxsp tree $page"
"$vxsp" tree "$page"
echo
echo "== vxsp controls $page"
"$vxsp" controls "$page"
echo
out="$build_dir/order-form.generated"
echo "== vxsp generate --target js --model $model -o $out $page"
"$vxsp" generate --target js --model "$model" -o "$out" "$page"
cat "$out/script.js"
echo
echo "== vxsp build --target jsp --model $model -o $build_dir/order-form.jsp $page"
"$vxsp" build --target jsp --model "$model" -o "$build_dir/order-form.jsp" "$page"
echo "wrote $build_dir/order-form.jsp ($(wc -l <"$build_dir/order-form.jsp") lines)"
