# The plumbing that bench/runtime.sh and bench/runtime-grid.sh share, sourced by
# both (not run by itself): the vxsp to measure, a work folder removed at the
# end, servers started with `vxsp run` and stopped (each reporting its sessions
# as it stops), the wrk script that makes each wrk thread one user, and the
# measurement of one page.
#
# The sourcing script sets bench_name (its name, for messages) first. Settings:
#   VXSP=PROGRAM      measure a vxsp built before (the runtime beside it) as it is;
#                     else vxsp and the server are built in $VX_BUILD_DIR (default build/).
#   VX_BENCH_JFR=PREFIX  record each server with Java Flight Recorder into
#                     PREFIX-LABEL.jfr (LABEL: the server's, say "jsp"); the recording
#                     is written when the server stops. wrk's figures are then a
#                     profile's, not the benchmark's.

bench_fail() {  # message...
  echo "$bench_name: $*" >&2
  exit 1
}

for tool in wrk curl; do
  command -v "$tool" >/dev/null || { echo "$bench_name: $tool not found (scripts/install-deps.sh)" >&2; exit 2; }
done

if [[ -n "${VXSP:-}" ]]; then
  vxsp="$(realpath "$VXSP")"
else
  build_dir="${VX_BUILD_DIR:-build}"
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" -j2 --target vxsp vxsp-server vxsp-runtime >/dev/null
  vxsp="$(realpath "$build_dir/vxsp")"
fi

work="$(mktemp -d)"
bench_servers=()

stop_server() {  # pid: SIGTERM, then wait until it has ended (it reports its sessions as it stops)
  if [[ -n "$1" ]] && kill -0 "$1" 2>/dev/null; then
    kill -TERM "$1"
    while kill -0 "$1" 2>/dev/null; do sleep 0.2; done
  fi
}
stop_servers() {
  local pid
  for pid in "${bench_servers[@]}"; do stop_server "$pid"; done
  bench_servers=()
}
trap 'stop_servers; rm -rf "$work"' EXIT

# Serves a site folder with `vxsp run`; sets started_pid and started_url. The
# server's standard output goes to RUN.out (its address, then what it reports
# when it stops), its standard error to RUN.log.
start_server() {  # site folder, run folder RUN, target (jsp or js), label
  local site="$1" run="$2" target="$3" label="$4"
  local java_env=()
  if [[ -n "${VX_BENCH_JFR:-}" ]]; then
    # The server's java started through a wrapper that adds the recording.
    local java jfr
    java="${VXSP_JAVA:-$(command -v java)}"
    jfr="$(realpath -m "$VX_BENCH_JFR-$label.jfr")"
    printf '#!/bin/sh\nexec "%s" -XX:StartFlightRecording=filename=%s,settings=profile,dumponexit=true "$@"\n' \
      "$java" "$jfr" >"$run.java"
    chmod +x "$run.java"
    java_env=("VXSP_JAVA=$run.java")
  fi
  env "${java_env[@]}" "$vxsp" run --target "$target" --port 0 --work "$run" "$site" >"$run.out" 2>"$run.log" &
  started_pid=$!
  bench_servers+=("$started_pid")
  # The server's first line of its own is its address (a recording's notes may come before it).
  local i
  for ((i = 0; i < 600; i++)); do
    grep -q '^http://' "$run.out" && break
    kill -0 "$started_pid" 2>/dev/null || { cat "$run.log" >&2; exit 1; }
    sleep 0.2
  done
  started_url="$(grep -m 1 '^http://' "$run.out" || true)"
  [[ "$started_url" == http://127.0.0.1:* ]] || { cat "$run.log" >&2; bench_fail "vxsp run --target $target did not start"; }
}

# Each wrk thread is one user: its own session cookie (a line of the cookies
# file, from a visit made first); its connections share it, as a browser's do.
cat >"$work/user.lua" <<'LUA'
-- Each wrk thread is a user: its own session cookie; POST sends the browser's body.
local users, next_user = {}, 1
for line in io.lines(os.getenv("VX_BENCH_COOKIES")) do users[#users + 1] = line end
function setup(thread)
  thread:set("cookie", users[(next_user - 1) % #users + 1])
  next_user = next_user + 1
end
function init(args)
  wrk.headers["Cookie"] = cookie
  local body = os.getenv("VX_BENCH_POST")
  if body and body ~= "" then
    local file = assert(io.open(body))
    wrk.method = "POST"
    wrk.body = file:read("*a")
    file:close()
    wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
  end
end
LUA

# Runs wrk on a page, a warm-up run of 3 seconds and then the measured one of
# $seconds, with $threads threads and $connections connections; prints
# "requests/s p99-in-ms". An answer other than 2xx ends the benchmark.
measure() {  # URL of the page, post body file or empty, cookies file
  local out duration
  for duration in 3 "$seconds"; do
    out="$(VX_BENCH_COOKIES="$3" VX_BENCH_POST="$2" \
           wrk -t "$threads" -c "$connections" -d "${duration}s" --latency -s "$work/user.lua" "$1")"
  done
  if grep -q "Non-2xx" <<<"$out"; then
    echo "$bench_name: $1 answered with errors:" >&2
    echo "$out" >&2
    exit 1
  fi
  awk '/Requests\/sec:/ { rps = $2 }
       $1 == "99%" { v = $2; unit = v; sub(/[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v);
                     p99 = unit == "us" ? v / 1000 : unit == "s" ? v * 1000 : v }
       END { printf "%.0f %.2f\n", rps, p99 }' <<<"$out"
}
