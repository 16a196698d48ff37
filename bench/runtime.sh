#!/usr/bin/env bash
# The runtime under load: the sample order form served by `vxsp run` and
# measured with wrk on loopback, beside a hand-written JSP page that prints the
# same final HTML on the same server, and the same order form built as a
# server JavaScript page (`vxsp run --target js`, a second server), in one run:
#   - GET of the order form (the first request of a visit: FirstTime, render);
#   - POST of the order form as the browser sends it when Recalculate is
#     pressed (every field posted, the page state verified, the events fired:
#     Validate, ItemChanged, the button's ServerAction, render again).
# For each: requests per second and the 99th percentile of the latency of the
# generated JSP page, of the hand-written one and of the server JavaScript
# page, and their ratios (goals: the generated page at 0.7 times the
# hand-written page's requests per second or more, its p99 at most 2 times;
# the server JavaScript page at 0.7 times the generated JSP page's requests
# per second or more). Then the compile cache of the server JavaScript pages:
# the time of the order form's first request (the page compiled) and of the
# requests after it (the compiled page run), goal 10 times faster or more.
# Then the bytes of session state a user holds, as the servers report when
# they stop (every session serialised). Last, bench/runtime-grid.sh: the data
# grid over 100,000 rows beside a hand-written page with the same query.
#
# Each wrk thread is one user with a session of its own (a cookie from a visit
# made first); its connections share it, as a browser's do.
#
# Usage: bench/runtime.sh [SECONDS] [CONNECTIONS]   (defaults 10 and 8; 2 wrk threads)
# Builds vxsp and the server in $VX_BUILD_DIR (default build/), or measures the
# vxsp that VXSP names; VX_BENCH_JFR=PREFIX records each server with Java
# Flight Recorder into PREFIX-jsp.jfr, PREFIX-js.jfr and PREFIX-grid.jfr
# (bench/runtime-harness.sh). A benchmark, not a test: run it under the build
# lock, on a quiet machine,
#   flock /tmp/vx-build.lock bench/runtime.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-10}"
connections="${2:-8}"
threads=2
bench_name=runtime.sh
source bench/runtime-harness.sh

cp -rL examples/site "$work/site"
cp -rL examples/site "$work/site-js"
start_server "$work/site" "$work/run" jsp jsp
url="$started_url"
start_server "$work/site-js" "$work/run-js" js js
url_js="$started_url"

# The compile cache of the server JavaScript pages: the order form's first
# request compiles it (another page has been served before, so the servlet and
# Rhino are loaded already); the requests after it run the compiled page.
/usr/bin/python3 - "$url_js" <<'PY' >"$work/cache.txt"
import statistics, sys, time, urllib.request

url = sys.argv[1]
def timed(page):
    start = time.perf_counter()
    with urllib.request.urlopen(url + page, timeout=120) as answer:
        answer.read()
        if answer.status != 200:
            sys.exit("runtime.sh: %s answered %d" % (page, answer.status))
    return time.perf_counter() - start
timed("catalog.zhtml")
first = timed("order-form.zhtml")
after = [timed("order-form.zhtml") for _ in range(20)]
second = after[0]
print("%.1f %.1f %.1f" % (first * 1000, second * 1000, statistics.median(after) * 1000))
PY

# One visit per user: a session each. The first visit also gives the final
# HTML of both requests and the body the browser posts.
visit() {  # server URL, output name prefix ("" or "js-"), whether to write the hand-written pages
/usr/bin/python3 - "$1" "$work" "$threads" "$2" "$3" <<'PY'
import html.parser, http.cookiejar, re, sys, urllib.parse, urllib.request

url, work, users, prefix, hand_written = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5] == "yes"

class Form(html.parser.HTMLParser):
    """The fields a browser posts from the page's first form, as they stand."""
    def __init__(self):
        super().__init__()
        self.fields, self.select, self.textarea, self.done = [], None, None, False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if self.done:
            return
        if tag == "input" and a.get("name"):
            kind = (a.get("type") or "text").lower()
            if kind in ("submit", "button", "reset", "image", "file"):
                return
            if kind in ("checkbox", "radio") and "checked" not in a:
                return
            self.fields.append((a["name"], a.get("value", "on" if kind == "checkbox" else "")))
        elif tag == "select" and a.get("name"):
            self.select = [a["name"], None, None]  # name, first option, selected option
        elif tag == "option" and self.select:
            option = a.get("value")
            self.select[1] = self.select[1] if self.select[1] is not None else option
            if "selected" in a:
                self.select[2] = option
        elif tag == "textarea" and a.get("name"):
            self.textarea = [a["name"], ""]
    def handle_data(self, data):
        if self.textarea:
            self.textarea[1] += data
    def handle_endtag(self, tag):
        if tag == "select" and self.select:
            chosen = self.select[2] if self.select[2] is not None else self.select[1]
            if chosen is not None:
                self.fields.append((self.select[0], chosen))
            self.select = None
        elif tag == "textarea" and self.textarea:
            self.fields.append((self.textarea[0], self.textarea[1].removeprefix("\n")))
            self.textarea = None
        elif tag == "form":
            self.done = True

def js_string(quoted):
    """The value of a JavaScript string literal: \\xNN, \\uNNNN, and a backslash before any other character."""
    def unescape(match):
        escape = match.group(1)
        if escape[0] in "xu":
            return chr(int(escape[1:], 16))
        return {"n": "\n", "r": "\r", "t": "\t"}.get(escape, escape)
    return re.sub(r"\\(x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|.)", unescape, quoted[1:-1])

cookies = []
for user in range(users):
    jar = http.cookiejar.CookieJar()
    opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(jar))
    with opener.open(url + "order-form.jsp", timeout=60) as answer:
        page = answer.read().decode("utf-8")
    cookies.append("; ".join("%s=%s" % (c.name, c.value) for c in jar))
    if user > 0:
        continue
    state = re.search(r'state: ("(?:[^"\\]|\\.)*")', page)
    if not state:
        sys.exit("runtime.sh: no page state in the order form")
    form = Form()
    form.feed(page)
    fields = [(k, v) for k, v in form.fields if k != "fullName"] + [("fullName", "Ada Lovelace")]
    token = js_string(state.group(1))
    fields += [("__VXACTION", "recalculate"), ("__VXSTATE", token)]
    body = urllib.parse.urlencode(fields)
    request = urllib.request.Request(url + "order-form.jsp", data=body.encode("ascii"), method="POST",
                                     headers={"Content-Type": "application/x-www-form-urlencoded"})
    with opener.open(request, timeout=60) as answer:
        if answer.status != 200 or answer.url != url + "order-form.jsp":
            sys.exit("runtime.sh: the post answered %d at %s" % (answer.status, answer.url))
        posted = answer.read().decode("utf-8")
    if "vxErrors" in posted:
        sys.exit("runtime.sh: the post was answered with errors")
    open(work + "/" + prefix + "post.body", "w").write(body)
    # The hand-written pages: the same final HTML, written out by JSP as template text.
    for name, text in (("hand-get.jsp", page), ("hand-post.jsp", posted)) if hand_written else ():
        with open(work + "/site/" + name, "w", encoding="utf-8") as jsp:
            jsp.write('<%@ page pageEncoding="UTF-8" contentType="text/html; charset=UTF-8" isELIgnored="true" %>')
            jsp.write(text.replace("<%", "<\\%"))
open(work + "/" + prefix + "cookies", "w").write("\n".join(cookies) + "\n")
PY
}
visit "$url" "" yes
visit "$url_js" js- no

# vxsp run copies the hand-written pages in as it sees them.
for page in hand-get.jsp hand-post.jsp; do
  for ((i = 0; i < 100; i++)); do
    [[ "$(curl -s -o /dev/null -w '%{http_code}' "$url$page")" == 200 ]] && break
    sleep 0.2
  done
done

printf '%-10s %-22s %12s %10s\n' request page "requests/s" "p99 ms"
declare -A rps p99
for request in GET POST; do
  for kind in generated hand-written "server JavaScript"; do
    case "$kind" in
      generated) page="${url}order-form.jsp" prefix="" ;;
      hand-written) page="${url}hand-${request,,}.jsp" prefix="" ;;
      *) page="${url_js}order-form.zhtml" prefix="js-" ;;
    esac
    body=""
    [[ "$request" == POST ]] && body="$work/${prefix}post.body"
    read -r rps["$request/$kind"] p99["$request/$kind"] < <(measure "$page" "$body" "$work/${prefix}cookies")
    printf '%-10s %-22s %12s %10s\n' "$request" "$kind" "${rps["$request/$kind"]}" "${p99["$request/$kind"]}"
  done
done
echo
for request in GET POST; do
  awk -v r="$request" -v gr="${rps["$request/generated"]}" -v hr="${rps["$request/hand-written"]}" \
      -v gp="${p99["$request/generated"]}" -v hp="${p99["$request/hand-written"]}" \
      -v sr="${rps["$request/server JavaScript"]}" 'BEGIN {
    printf "%-5s generated / hand-written: requests/s %.2f x (goal >= 0.7), p99 %.2f x (goal <= 2)\n",
           r, gr / hr, (hp > 0 ? gp / hp : 0)
    printf "%-5s server JavaScript / generated JSP: requests/s %.2f x (goal >= 0.7)\n", r, sr / gr }'
done
read -r first second median <"$work/cache.txt"
awk -v f="$first" -v s="$second" -v m="$median" 'BEGIN {
  printf "\ncompile cache (server JavaScript order form): first request %.1f ms (compiled), second %.1f ms, " \
         "median of 20 after it %.1f ms: the second %.0f x faster (goal >= 10)\n", f, s, m, f / s }'

stop_servers
echo
for target in jsp js; do
  out="$work/run.out"
  [[ "$target" == js ]] && out="$work/run-js.out"
  summary="$(grep '^sessions at stop:' "$out" || true)"
  echo "session state ($target): ${summary:-not reported (see the server log)}"
done

# The data grid over 100,000 rows beside its hand-written page, on a server of its own.
echo
VXSP="$vxsp" bench/runtime-grid.sh "$seconds" "$connections"
