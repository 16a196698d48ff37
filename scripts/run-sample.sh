#!/usr/bin/env bash
# Builds the command-line tool and runs it on the sample order form in
# examples/ (order-form.html with its object model order-form.vxmodel: form
# controls of every kind, bindings, links with arguments, page events):
# prints its object model as read back and written again, the outline of the
# page tree and the page's form controls, generates the page's server
# JavaScript and builds it as a deployable JSP page.
#
# With --serve it builds the server too and serves the sample site
# (examples/site: the order form and the pages it leads to) with `vxsp run`
# on 127.0.0.1, port 8080 or the one --port names, until Ctrl-C.
#
# Usage: scripts/run-sample.sh [--serve [--port N]]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

serve=false
port=8080
while (($# > 0)); do
  case "$1" in
    --serve) serve=true ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/run-sample.sh [--serve [--port N]]" >&2; exit 2 ;;
  esac
  shift
done
targets=(vxsp)
$serve && targets+=(vxsp-server vxsp-runtime)

build_dir="${VX_BUILD_DIR:-build}"
scripts/install-deps.sh
mkdir -p "$build_dir"
log="$build_dir/run-sample-build.log"
echo "Building ${targets[*]} in $build_dir/ (log: $log)"
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build_dir" -j2 --target "${targets[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run-sample: building ${targets[*]} failed" >&2
  exit 1
fi
vxsp="$build_dir/vxsp"

if $serve; then
  echo "== vxsp run --port $port examples/site (the order form is order-form.jsp; Ctrl-C stops)"
  exec "$vxsp" run --port "$port" --work "$build_dir/sample-site" examples/site
fi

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
