#!/usr/bin/env bash
# Checks the code that vxsp generates for the fixture pages (tests/data/pages,
# and the pages in legacy encodings and UTF-16 of tests/data/encodings) and
# the example pages (examples/) with the real tools:
#  - every page is built as a JSP page (importing the runtime library's
#    package, the default) and all of them are compiled by Tomcat's JSP
#    compiler in one run, against the runtime library's jar and the test
#    components of tests/java;
#  - the pages are also built as one site (`vxsp build` of a folder holding
#    each page three times at different depths, models beside them, on two
#    workers), which must build whole; a sample of 20 of the built pages (every
#    page with server-scriptable controls or a model, the others in turn) is
#    compiled in the same JSP compiler run;
#  - the server JavaScript text of every page must pass `node --check`;
#  - the link argument code of tests/data/links/every-kind.vxlinks, made by
#    `vxsp linkargs`, must compile with javac (JSP) and pass `node --check`.
# A page's object model is the .vxmodel file of the same name beside it, when
# there is one. Page names must differ between the folders.
#
# Usage: scripts/check-generated.sh [PATH-TO-VXSP]
# Without a path, vxsp is built in $VX_BUILD_DIR (default build/). The
# runtime library's jar is runtime/vxsp-runtime.jar of the build folder that
# holds vxsp (built there when that folder is a CMake build), or
# $VX_RUNTIME_JAR.
# Prints one line per check and a summary; exits 1 when any check failed,
# 2 when a tool is missing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

vxsp="${1:-}"
if [[ -z "$vxsp" ]]; then
  build_dir="${VX_BUILD_DIR:-build}"
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" --target vxsp -j2 >/dev/null
  vxsp="$build_dir/vxsp"
fi
vxsp="$(realpath "$vxsp")"
runtime_jar="${VX_RUNTIME_JAR:-}"
if [[ -z "$runtime_jar" ]]; then
  vxsp_build_dir="$(dirname "$vxsp")"
  if [[ -f "$vxsp_build_dir/CMakeCache.txt" ]]; then
    cmake --build "$vxsp_build_dir" --target vxsp-runtime >/dev/null
  fi
  runtime_jar="$vxsp_build_dir/runtime/vxsp-runtime.jar"
fi
[[ -f "$runtime_jar" ]] || { echo "check-generated: the runtime library $runtime_jar is missing" >&2; exit 2; }
runtime_jar="$(realpath "$runtime_jar")"

java_dir=/usr/share/java
jasper_jars=(tomcat10-jasper tomcat10-jasper-el tomcat10-el-api tomcat10-jsp-api tomcat10-servlet-api
             tomcat10-juli tomcat10-api tomcat10-util tomcat10-util-scan eclipse-jdt-core ant)
for tool in java javac node; do
  command -v "$tool" >/dev/null || { echo "check-generated: $tool not found (scripts/install-deps.sh)" >&2; exit 2; }
done
for jar in "${jasper_jars[@]}"; do
  [[ -f "$java_dir/$jar.jar" ]] || { echo "check-generated: $java_dir/$jar.jar not found (scripts/install-deps.sh)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/components" "$work/webapp" "$work/jsp-classes" "$work/js" "$work/logs"

failures=0
show_log() { if [[ -n "${1:-}" && -s "$1" ]]; then sed 's/^/      /' "$1" | head -n 40; fi; }
fail() {  # check name, reason, log file (optional)
  failures=$((failures + 1))
  echo "FAIL  $1: $2"
  show_log "${3:-}"
}
pass() {  # check name, what passed
  echo "ok    $1 ($2)"
}

# The test components that the fixture pages name, against the runtime library.
api_classpath="$java_dir/tomcat10-servlet-api.jar:$java_dir/tomcat10-jsp-api.jar:$java_dir/tomcat10-el-api.jar"
runtime_classpath="$runtime_jar:$work/components"
mapfile -t component_sources < <(find tests/java -name '*.java' | sort)
if ! javac -nowarn -d "$work/components" -cp "$runtime_jar:$api_classpath" "${component_sources[@]}" \
    >"$work/logs/components.log" 2>&1; then
  fail "test components" "javac failed" "$work/logs/components.log"
  exit 1
fi

# The class name the JSP compiler gives a page: characters that cannot stand
# in a Java identifier, and the underscore itself, become _ and four hex digits.
jsp_class_name() {
  local name="$1" out="" c i
  for ((i = 0; i < ${#name}; i++)); do
    c="${name:i:1}"
    if [[ "$c" =~ [A-Za-z0-9] ]]; then out+="$c"; else out+="$(printf '_%04x' "'$c")"; fi
  done
  [[ "$out" =~ ^[0-9] ]] && out="_$out"
  echo "${out}_jsp"
}

shopt -s nullglob
# The fixture pages, the example pages, and one page in each legacy encoding
# and in UTF-16 (their edited copies and the page whose label is wrong for its
# bytes are for the page tree tests only).
pages=(tests/data/pages/*.html examples/*.html)
for page in tests/data/encodings/*.html; do
  [[ "$page" == *.edited.html || "$page" == */wrong-label.html ]] || pages+=("$page")
done
if ((${#pages[@]} == 0)); then
  echo "check-generated: no fixture pages in tests/data/pages" >&2
  exit 2
fi

jsp_pages=()
js_checked=0
for page in "${pages[@]}"; do
  name="$(basename "$page" .html)"
  model_args=()
  [[ -f "${page%.html}.vxmodel" ]] && model_args=(--model "${page%.html}.vxmodel")

  if "$vxsp" build --target jsp "${model_args[@]}" -o "$work/webapp/$name.jsp" "$page" \
      >"$work/logs/$name.build.log" 2>&1; then
    jsp_pages+=("$name")
  else
    fail "$name.jsp" "vxsp build failed" "$work/logs/$name.build.log"
  fi

  js_checked=$((js_checked + 1))
  if ! "$vxsp" generate --target js --json "${model_args[@]}" "$page" >"$work/js/$name.json" 2>"$work/logs/$name.js.log"; then
    fail "$name.cjs" "vxsp generate failed" "$work/logs/$name.js.log"
    continue
  fi
  if ! node -e '
      const fs = require("fs");
      const generated = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
      if (typeof generated.script !== "string") throw new Error("no script text in the JSON");
      fs.writeFileSync(process.argv[2], generated.script);' \
      "$work/js/$name.json" "$work/js/$name.cjs" >"$work/logs/$name.js.log" 2>&1; then
    fail "$name.cjs" "no script text" "$work/logs/$name.js.log"
    continue
  fi
  if node --check "$work/js/$name.cjs" >"$work/logs/$name.js.log" 2>&1; then
    pass "$name.cjs" "node --check"
  else
    fail "$name.cjs" "node --check rejected the server JavaScript" "$work/logs/$name.js.log"
  fi
done

# The site: each page three times, at three depths, with its model beside it.
# Of the built site a sample of 20 pages is compiled: every page with
# server-scriptable controls or a model (so every control kind), then every
# third of the others; the k-th page of the sample is its copy at depth k % 3.
site_sample_size=20
site_depths=("part0" "part1/sub" "part2/sub/deeper")
with_controls=()
others=()
for page in "${pages[@]}"; do
  name="$(basename "$page" .html)"
  for folder in "${site_depths[@]}"; do
    mkdir -p "$work/site/$folder"
    cp "$page" "$work/site/$folder/$name.html"
    [[ -f "${page%.html}.vxmodel" ]] && cp "${page%.html}.vxmodel" "$work/site/$folder/$name.vxmodel"
  done
  if [[ -f "${page%.html}.vxmodel" ]] || grep -qi vxserverscriptable "$page"; then
    with_controls+=("$name")
  else
    others+=("$name")
  fi
done
site_pages=()
for name in "${with_controls[@]}"; do site_pages+=("${site_depths[${#site_pages[@]} % 3]}/$name"); done
for ((i = 0; i < ${#others[@]} && ${#site_pages[@]} < site_sample_size; i += 3)); do
  site_pages+=("${site_depths[${#site_pages[@]} % 3]}/${others[i]}")
done
if "$vxsp" build --target jsp --quiet -j 2 -o "$work/site-built" "$work/site" \
    >"$work/logs/site.build.log" 2>&1; then
  pass "site" "vxsp build of $(find "$work/site" -name '*.html' | wc -l) pages"
  for sampled in "${site_pages[@]}"; do
    if [[ -f "$work/site-built/$sampled.jsp" ]]; then
      mkdir -p "$(dirname "$work/webapp/site/$sampled")"
      cp "$work/site-built/$sampled.jsp" "$work/webapp/site/$sampled.jsp"
      jsp_pages+=("site/$sampled")
    else
      fail "site/$sampled.jsp" "the site build did not write the page"
    fi
  done
else
  fail "site" "vxsp build of the site failed" "$work/logs/site.build.log"
fi

# One JSP compiler run over all built pages. -die1 makes a failed compile exit
# non-zero; the log names each page that failed.
if ((${#jsp_pages[@]} > 0)); then
  jasper_classpath="$runtime_classpath"
  for jar in "${jasper_jars[@]}"; do jasper_classpath+=":$java_dir/$jar.jar"; done
  jspc_status=0
  java -cp "$jasper_classpath" org.apache.jasper.JspC -die1 -compile -source 17 -target 17 \
    -uriroot "$work/webapp" -d "$work/jsp-classes" >"$work/logs/jspc.log" 2>&1 || jspc_status=$?
  for name in "${jsp_pages[@]}"; do
    # A page in a folder is in the package of its folders.
    package_path="org/apache/jsp"
    [[ "$name" == */* ]] && package_path+="/$(dirname "$name")"
    class_file="$work/jsp-classes/$package_path/$(jsp_class_name "$(basename "$name")").class"
    log_name="${name//\//_}"
    if grep -qF "[/$name.jsp]" "$work/logs/jspc.log" || [[ ! -f "$class_file" ]]; then
      # The compiler's report for this page: from its first mention to the stack trace.
      awk -v page="[/$name.jsp]" 'index($0, page) { show = 1 } show && /^Stacktrace:/ { exit } show' \
        "$work/logs/jspc.log" >"$work/logs/$log_name.jspc.log"
      # A translation error names the page in another form.
      [[ -s "$work/logs/$log_name.jspc.log" ]] ||
        grep -F -m 5 " /$name.jsp" "$work/logs/jspc.log" >"$work/logs/$log_name.jspc.log" || true
      fail "$name.jsp" "the JSP compiler rejected the page" "$work/logs/$log_name.jspc.log"
    else
      pass "$name.jsp" "JspC"
    fi
  done
  # A non-zero exit that no page accounts for is a failure of its own.
  if ((jspc_status != 0)) && ! grep -q "in the jsp file" "$work/logs/jspc.log"; then
    fail "JspC" "the JSP compiler exited with $jspc_status" "$work/logs/jspc.log"
  fi
fi

# The code of a link argument list with every binding kind, made by
# `vxsp linkargs`: the JSP link arguments and redirect are put into the fixture
# class tests/data/links/LinkArgsCheck.java.in and compiled by javac against
# the runtime library; the server JavaScript link arguments and redirect are
# wrapped in two functions for `node --check`.
links_checked=0
check_link_args() {  # list name (tests/data/links/NAME.vxlinks)
  local name="$1" dir="$work/links/$1"
  mkdir -p "$dir/classes"
  links_checked=$((links_checked + 1))
  if ! "$vxsp" linkargs --json --destination next.jsp "tests/data/links/$name.vxlinks" >"$dir/code.json" \
      2>"$work/logs/links-$name.log"; then
    fail "links/$name.java" "vxsp linkargs failed" "$work/logs/links-$name.log"
    fail "links/$name.cjs" "vxsp linkargs failed"
    return
  fi
  if ! node -e '
      const fs = require("fs");
      const [json, template, javaOut, jsOut] = process.argv.slice(1);
      const code = JSON.parse(fs.readFileSync(json, "utf8"));
      for (const key of ["jsp", "serverJava", "js", "serverJavaScript"]) {
        if (typeof code[key] !== "string") throw new Error("no " + key + " text in the JSON");
      }
      let java = fs.readFileSync(template, "utf8");
      for (const key of ["jsp", "serverJava"]) {
        const marker = "//@" + key + "\n";
        if (!java.includes(marker)) throw new Error("no line //@" + key + " in " + template);
        java = java.replace(marker, () => code[key] + "\n");
      }
      fs.writeFileSync(javaOut, java);
      fs.writeFileSync(jsOut, "function link(linkObj) {\n" + code.js + "}\n" +
                              "function redirect(vxPage, vxSession) {\n" + code.serverJavaScript + "}\n");' \
      "$dir/code.json" tests/data/links/LinkArgsCheck.java.in "$dir/LinkArgsCheck.java" "$dir/$name.cjs" \
      >"$work/logs/links-$name.log" 2>&1; then
    fail "links/$name.java" "the generated texts could not be put in place" "$work/logs/links-$name.log"
    fail "links/$name.cjs" "the generated texts could not be put in place"
    return
  fi
  # javac leaves a file of its arguments in the working folder when it fails.
  if (cd "$dir" && javac -nowarn -d classes -cp "$runtime_classpath:$api_classpath" LinkArgsCheck.java) \
      >"$work/logs/links-$name.java.log" 2>&1; then
    pass "links/$name.java" "javac"
  else
    fail "links/$name.java" "javac rejected the JSP link arguments or redirect" "$work/logs/links-$name.java.log"
  fi
  if node --check "$dir/$name.cjs" >"$work/logs/links-$name.js.log" 2>&1; then
    pass "links/$name.cjs" "node --check"
  else
    fail "links/$name.cjs" "node --check rejected the server JavaScript link arguments or redirect" \
      "$work/logs/links-$name.js.log"
  fi
}
check_link_args every-kind

echo "check-generated: ${#jsp_pages[@]} JSP pages built for the JSP compiler (${#site_pages[@]} of them from a site)," \
     "$js_checked server JavaScript" \
     "texts checked, $links_checked link argument list checked in both targets; $failures failures"
((failures == 0))
