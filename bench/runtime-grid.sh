#!/usr/bin/env bash
# The data grid under load: bench/grid-site served by `vxsp run` (JSP target), a
# read-only grid over a table of 100,000 rows shown 20 at a time, beside a
# hand-written JSP page (bench/grid-site/hand-items.jsp) that runs the grid's
# paged query with plain JDBC on the same server and data source and prints the
# same rows as an HTML table. The table is made once, in this run's work folder,
# by the site's WEB-INF/database.sql (one INSERT ... SELECT).
#
# Measured with wrk on loopback, as a browser asks for each page:
#   - page 1 as the first request of a visit (GET);
#   - page 1 as a post-back: the grid's First pressed on page 2;
#   - page 4,000 as a post-back: the grid's Next pressed on page 3,999 (the page
#     state of page 3,999 is reached by pressing Next 3,998 times, as a user would);
# and the hand-written page's equivalents (GET; a POST without a key; a POST of
# the key where page 4,000 starts, as its Next button posts it). Before
# measuring, the rows each page answers are checked to be the same for both.
# Goals: the grid at 0.7 times the hand-written page's requests per second or
# more, and page 4,000 within 1.5 times the cost of page 1 (either way). The six
# are measured in rounds (VX_BENCH_ROUNDS, default 3), each ratio within a round,
# and the median of the rounds' ratios is the result, so that other work on a
# shared machine weighs on both sides of a ratio alike.
#
# Usage: bench/runtime-grid.sh [SECONDS] [CONNECTIONS]   (defaults 10 and 8; 2 wrk threads)
# Builds vxsp and the server in $VX_BUILD_DIR (default build/), or measures the
# vxsp that VXSP names (with the runtime beside it) as it is. VX_BENCH_JFR=PREFIX
# records the server with Java Flight Recorder into PREFIX-grid.jfr (a profile
# of the measured requests; wrk's figures are then not the benchmark's;
# bench/runtime-harness.sh). A benchmark, not a test: run it under the build
# lock, on a quiet machine,
#   flock /tmp/vx-build.lock bench/runtime-grid.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-10}"
connections="${2:-8}"
rounds="${VX_BENCH_ROUNDS:-3}"
threads=2
bench_name=runtime-grid.sh
source bench/runtime-harness.sh

cp -rL bench/grid-site "$work/site"
start_server "$work/site" "$work/run" jsp grid
url="$started_url"

# One visit per user (a session each); the first walks the grid to page 3,999
# and writes the bodies the browser posts, and checks both pages' rows.
/usr/bin/python3 - "$url" "$work" "$threads" <<'PY'
import http.cookiejar, re, sys, urllib.parse, urllib.request

url, work, users = sys.argv[1], sys.argv[2], int(sys.argv[3])
GRID = url + "items.jsp"
HAND = url + "hand-items.jsp"

def js_string(quoted):
    def unescape(match):
        escape = match.group(1)
        if escape[0] in "xu":
            return chr(int(escape[1:], 16))
        return {"n": "\n", "r": "\r", "t": "\t"}.get(escape, escape)
    return re.sub(r"\\(x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|.)", unescape, quoted[1:-1])

def fetch(opener, address, body=None):
    request = urllib.request.Request(address, data=None if body is None else body.encode("ascii"),
                                     headers={"Content-Type": "application/x-www-form-urlencoded"})
    with opener.open(request, timeout=60) as answer:
        page = answer.read().decode("utf-8")
        if answer.status != 200 or answer.url != address:
            sys.exit("runtime-grid.sh: %s answered %d at %s" % (address, answer.status, answer.url))
    if "vxErrors" in page and "vxErrors = []" not in page and re.search(r"errors: \[\s*\"", page):
        sys.exit("runtime-grid.sh: %s answered with errors" % address)
    return page

def state(page):
    found = re.search(r'state: ("(?:[^"\\]|\\.)*")', page)
    if not found:
        sys.exit("runtime-grid.sh: no page state in the grid's page")
    return js_string(found.group(1))

def press(page, command):
    """The body the browser posts when one of the grid's buttons is pressed (GridPress, then ButtonPress)."""
    return urllib.parse.urlencode([("items.command", command), ("__VXACTION", "items"), ("__VXSTATE", state(page))])

def rows(page):
    body = re.search(r"<tbody>(.*?)</tbody>", page, re.S)
    return re.findall(r"<tr>(.*?)</tr>", body.group(1), re.S) if body else []

def page_number(page):
    found = re.search(r'<span class="vxgrid-page">Page (\d+)</span>', page)
    return int(found.group(1)) if found else 0

cookies = []
for user in range(users):
    jar = http.cookiejar.CookieJar()
    opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(jar))
    page = fetch(opener, GRID)
    cookies.append("; ".join("%s=%s" % (c.name, c.value) for c in jar))
    if user > 0:
        continue
    first = page
    page = fetch(opener, GRID, press(page, "next"))
    second = page
    for _ in range(3997):
        page = fetch(opener, GRID, press(page, "next"))
    if page_number(page) != 3999:
        sys.exit("runtime-grid.sh: pressing Next led to page %d, not 3999" % page_number(page))
    bodies = {"grid-first.body": press(second, "first"), "grid-4000.body": press(page, "next"),
              "hand-first.body": "page=1", "hand-4000.body": "page=4000&from=79981"}
    for name, body in bodies.items():
        open(work + "/" + name, "w").write(body)
    # Both pages answer the same rows, page 1 and page 4,000 (ids 79981 to 80000).
    checks = [(fetch(opener, GRID, bodies["grid-first.body"]), fetch(opener, HAND), 1, "1"),
              (fetch(opener, GRID, bodies["grid-4000.body"]), fetch(opener, HAND, bodies["hand-4000.body"]), 4000, "79981")]
    for grid, hand, number, first_id in checks:
        if rows(grid) != rows(hand) or len(rows(grid)) != 20 or page_number(grid) != number or page_number(hand) != number:
            sys.exit("runtime-grid.sh: page %d differs: the grid shows %s, the hand-written page %s"
                     % (number, rows(grid)[:2], rows(hand)[:2]))
        if not rows(grid)[0].startswith("<td>%s</td>" % first_id):
            sys.exit("runtime-grid.sh: page %d starts with %s" % (number, rows(grid)[0]))
    if rows(first) != rows(checks[0][0]):
        sys.exit("runtime-grid.sh: the first visit and First pressed show different rows")
open(work + "/cookies", "w").write("\n".join(cookies) + "\n")
PY

# Each round measures the six, a grid page right beside its hand-written one so
# that both meet the same load of the machine; the ratios are each round's, and
# their median is the result.
printf '%-6s %-8s %-28s %12s %10s\n' round page request "requests/s" "p99 ms"
declare -A rps p99
ratios="$work/ratios"
: >"$ratios"
for ((round = 1; round <= rounds; round++)); do
  for measured in "1|GET|grid|items.jsp|" "1|GET|hand|hand-items.jsp|" \
                  "1|POST|grid|items.jsp|grid-first.body" "1|POST|hand|hand-items.jsp|hand-first.body" \
                  "4000|POST|grid|items.jsp|grid-4000.body" "4000|POST|hand|hand-items.jsp|hand-4000.body"; do
    IFS='|' read -r number request kind page body <<<"$measured"
    key="$number/$request/$kind"
    label="$request grid (First/Next)"
    [[ "$request" == GET ]] && label="GET grid (first visit)"
    [[ "$kind" == hand ]] && label="$request hand-written JSP"
    post=""
    [[ "$request" == POST ]] && post="$work/$body"
    read -r rps["$key"] p99["$key"] < <(measure "$url$page" "$post" "$work/cookies")
    printf '%-6s %-8s %-28s %12s %10s\n' "$round" "$number" "$label" "${rps[$key]}" "${p99[$key]}"
  done
  awk -v g1="${rps[1/GET/grid]}" -v h1="${rps[1/GET/hand]}" -v gp1="${rps[1/POST/grid]}" -v hp1="${rps[1/POST/hand]}" \
      -v g4="${rps[4000/POST/grid]}" -v h4="${rps[4000/POST/hand]}" 'BEGIN {
    printf "%.3f %.3f %.3f %.3f %.3f\n", g1 / h1, gp1 / hp1, g4 / h4, (gp1 > g4 ? gp1 / g4 : g4 / gp1), h4 / hp1 }' >>"$ratios"
done
echo
/usr/bin/python3 - "$ratios" <<'PY'
import statistics, sys
rounds = [list(map(float, line.split())) for line in open(sys.argv[1])]
median = [statistics.median(column) for column in zip(*rounds)]
each = lambda i: ", ".join("%.2f" % r[i] for r in rounds)
print("grid / hand-written, page 1 (GET):     requests/s %.2f x (goal >= 0.7; rounds %s)" % (median[0], each(0)))
print("grid / hand-written, page 1 (POST):    requests/s %.2f x (goal >= 0.7; rounds %s)" % (median[1], each(1)))
print("grid / hand-written, page 4000 (POST): requests/s %.2f x (goal >= 0.7; rounds %s)" % (median[2], each(2)))
print("grid page 4000 against page 1 (POST):  cost %.2f x, the slower over the faster (goal <= 1.5; rounds %s)" % (median[3], each(3)))
print("hand-written page 4000 / page 1 (POST): requests/s %.2f x (rounds %s)" % (median[4], each(4)))
PY
stop_servers
