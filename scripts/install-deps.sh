#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, testing,
# benchmarking and fuzzing need. Only missing packages are installed, so the
# script is cheap to run again; the package lists are refreshed only when
# something has to be installed.
set -euo pipefail

# Build and test.
packages=(cmake g++ make libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev libutfcpp-dev)
# The house style of the C++ sources (scripts/format.sh, ctest style.format).
packages+=(clang-format git)
# Guessing the encoding of a page that declares none.
packages+=(libuchardet-dev)
# Reading a site's project file, vxsp.toml.
packages+=(libtomlplusplus-dev)
# Benchmark comparison parser; whole-process measurements (bench/whole-process.sh).
packages+=(libgumbo-dev time bc)
# Debian's HTML documentation in ISO-8859-1, which the encoding tests read.
packages+=(libxslt1-dev)
# The Python client of the module and its tests (Debian's interpreter).
packages+=(python3-dev pybind11-dev python3-pytest)
# vxsp studio: its HTTP server (found through pkg-config); its browser test
# and benchmark use the browser tests' Chromium and Selenium (below).
packages+=(libcpp-httplib-dev pkg-config)
# Fuzzing.
packages+=(clang-14 libclang-rt-14-dev)
# Validating the generated server pages: a JDK, the servlet and JSP API, ant and node.
packages+=(libtomcat10-java ant nodejs)
# The Java runtime library: the OWASP Java Encoder (bundled into its jar) and
# JUnit 5 for its tests.
packages+=(libowasp-encoder-java junit5)
# Running a site (vxsp run): the embedded Tomcat and Jasper with the Eclipse
# compiler it compiles pages with; Rhino for server JavaScript pages, H2 as
# the default database.
packages+=(libtomcat10-embed-java libeclipse-jdt-core-java librhino-java libh2-java)
# The browser tests of the sample site and of the studio (Debian's
# interpreter), the studio's benchmark and the runtime benchmark.
packages+=(chromium chromium-driver python3-selenium wrk)

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
# Any headless JDK of version 17 or the distribution default will do.
if ! installed default-jdk-headless && ! installed openjdk-17-jdk-headless; then
  missing+=(default-jdk-headless)
fi

if ((${#missing[@]} == 0)); then
  exit 0
fi

as_root=()
if [[ "$(id -u)" != 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo -n)
  else
    echo "install-deps: missing packages (${missing[*]}) and not root, no sudo" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
if ! { "${as_root[@]}" apt-get update -qq &&
       "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1 </dev/null; then
  cat "$log" >&2
  echo "install-deps: apt-get failed" >&2
  exit 1
fi
