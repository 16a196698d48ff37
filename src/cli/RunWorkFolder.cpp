#include "cli/RunWorkFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/AtomicFile.h"

namespace vx::cli {

namespace fs = std::filesystem;

fs::path defaultWorkFolder(const fs::path& site, bool serverJavaScript) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: stable from run to run
  for (const unsigned char c : site.string()) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  fs::path state;
  if (const char* named = std::getenv("XDG_STATE_HOME"); named && *named == '/') {
    state = named;
  } else {
    const char* home = std::getenv("HOME");
    state = fs::path(home && *home ? home : "/tmp") / ".local" / "state";
  }
  return state / "vxserverpage" / "run" / (site.filename().string() + "-" + hex + (serverJavaScript ? "-js" : ""));
}

fs::path servedAddressFile(const fs::path& work) { return work / "served-at"; }

namespace {

// What the file in `work` holds; empty when there is none.
std::string readAddressFile(const fs::path& work) {
  std::ifstream in(servedAddressFile(work), std::ios::binary);
  return in ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) : std::string();
}

}  // namespace

std::string servedAddressOf(const fs::path& site) {
  // vxsp run names the work folder after the site's path as it was typed
  // (made absolute): the same folder may have been typed with a trailing '/'
  // or through a link.
  std::error_code ec;
  const fs::path absolute = fs::absolute(site, ec).lexically_normal();
  std::string url;
  const fs::path withoutSlash = absolute.has_filename() ? absolute : absolute.parent_path();
  for (const fs::path& candidate : {absolute, withoutSlash, fs::canonical(site, ec)}) {
    if (candidate.empty()) continue;
    url = readAddressFile(defaultWorkFolder(candidate));
    if (!url.empty()) break;
  }
  while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
  // Only the loopback address vxsp run serves at, with a port and nothing after.
  constexpr std::string_view kPrefix = "http://127.0.0.1:";
  if (!url.starts_with(kPrefix) || !url.ends_with('/')) return {};
  const std::string_view port = std::string_view(url).substr(kPrefix.size(), url.size() - kPrefix.size() - 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return {};
  return url;
}

ServedAddress::~ServedAddress() {
  std::error_code ec;
  fs::remove(file_, ec);
}

void ServedAddress::set(const std::string& url) {
  // Best effort: without the file, the studio has no link to the running
  // pages. Written whole beside it and renamed, so a reader finds the old
  // address or the new one.
  AtomicFile::replace(file_.string(), url + "\n", 0666 & ~fileCreationMask());
}

}  // namespace vx::cli
