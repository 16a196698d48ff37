#!/usr/bin/python3
"""Where a server's time went, from a Java Flight Recorder file (bench/runtime.sh
with VX_BENCH_JFR): the execution samples of the request threads (Tomcat's
"http-nio-*-exec-*" workers, and its poller and acceptor) read with `jfr print
--json`, and for each the share of samples

  - by top frame (the method running), and by the package of that frame;
  - by frame anywhere on the stack (the method and what it called), for the
    methods of the runtime and the page (vxserverpage.*, org.apache.jsp.*) and of
    a few libraries, which says what a step of the request costs in all.

Usage: bench/tools/jfr_top.py RECORDING.jfr [ROWS]   (ROWS default 25)
"""
import collections
import json
import subprocess
import sys

recording = sys.argv[1]
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 25
printed = subprocess.run(["jfr", "print", "--json", "--stack-depth", "200", "--events", "jdk.ExecutionSample", recording],
                         check=True, capture_output=True, text=True).stdout
events = json.loads(printed)["recording"]["events"]


def frame_name(frame):
    method = frame["method"]
    return "%s.%s" % (method["type"]["name"].replace("/", "."), method["name"])


def package_of(name):
    type_name = name.rsplit(".", 1)[0]
    parts = type_name.split(".")
    # The first three parts of a package name the library well enough (org.apache.catalina, org.h2.command).
    return ".".join(parts[:3]) if len(parts) > 3 else ".".join(parts[:-1]) or type_name


top = collections.Counter()
packages = collections.Counter()
anywhere = collections.Counter()
threads = collections.Counter()
total = 0
for event in events:
    values = event["values"]
    thread = (values.get("sampledThread") or {}).get("javaName") or ""
    threads[thread.rsplit("-", 1)[0] if thread.startswith("http-nio") else thread] += 1
    if not thread.startswith("http-nio"):
        continue
    frames = (values.get("stackTrace") or {}).get("frames") or []
    if not frames:
        continue
    total += 1
    name = frame_name(frames[0])
    top[name] += 1
    packages[package_of(name)] += 1
    seen = set()
    for frame in frames:
        called = frame_name(frame)
        if called not in seen:
            seen.add(called)
            anywhere[called] += 1

print("samples: %d of the request threads; all threads: %s" % (total, ", ".join(
    "%s %d" % (name or "?", count) for name, count in threads.most_common(6))))
if total == 0:
    sys.exit(0)
print("\nby top frame")
for name, count in top.most_common(rows):
    print("  %5.1f%%  %s" % (100.0 * count / total, name))
print("\nby package of the top frame")
for name, count in packages.most_common(rows):
    print("  %5.1f%%  %s" % (100.0 * count / total, name))
print("\non the stack (the method and what it called)")
interesting = ("vxserverpage.", "org.apache.jsp.", "org.h2.", "org.apache.jasper.", "java.io.ObjectOutputStream",
               "java.io.ObjectInputStream", "org.mozilla.javascript.", "javax.crypto.", "org.apache.catalina.session")
shown = 0
for name, count in anywhere.most_common():
    if name.startswith(interesting):
        print("  %5.1f%%  %s" % (100.0 * count / total, name))
        shown += 1
        if shown >= rows * 2:
            break
