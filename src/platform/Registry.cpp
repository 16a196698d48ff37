/*
 * Keeps registry keys in memory as a flat vector of keys, each with its values in order, and
 * converts them to and from the registry file's one-line-per-key text. Lookups scan the vector and
 * fold only ASCII case, and insertion order is the file order. updateRegistry takes an exclusive
 * flock on a sibling lock file, parses the file, runs the caller's edit and rewrites the file only
 * when the regenerated text differs.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/ErrorInfo.h"
#include "platform/FileDescriptor.h"

namespace vx {
namespace {

// std::equal with both ranges answers false when the lengths differ; only A to Z are folded, so
// the bytes of multibyte UTF-8 letters must match exactly.
bool sameNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Maps the empty name to "@" so that setValue and value treat "" and "@" as the same default
// value.
std::string_view valueName(std::string_view name) { return name.empty() ? std::string_view("@") : name; }

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// The path stands between [ and ] on a single line, so brackets and line breaks would break parse.
bool isValidKeyPath(std::string_view key) {
  if (key.empty() || key.front() == '\\' || key.back() == '\\') return false;
  return key.find_first_of("[]\n\r") == std::string_view::npos && key.find("\\\\") == std::string_view::npos;
}

// Names exclude blanks and "=", which parse uses to split a line into NAME="DATA" items.
bool isValidValueName(std::string_view name) {
  return name == "@" || (!name.empty() && std::all_of(name.begin(), name.end(), isNameCharacter));
}

void appendQuoted(std::string& out, std::string_view data) {
  out += '"';
  for (char c : data) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  out += '"';
}

// Reads a quoted value at `line[at]` (the opening quote); false when it is not one.
bool readQuoted(std::string_view line, std::size_t& at, std::string& data) {
  // On success `at` ends just past the closing quote: for @="a\"b" with at 2, data becomes a"b and
  // at 8.
  if (at >= line.size() || line[at] != '"') return false;
  data.clear();
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      ++at;
      return true;
    }
    if (c == '\\') {
      if (++at >= line.size()) return false;
      switch (line[at]) {
        case '"': data += '"'; break;
        case '\\': data += '\\'; break;
        case 'n': data += '\n'; break;
        default: return false;
      }
    } else {
      data += c;
    }
  }
  return false;  // no closing quote
}

// The whole file; nullopt when it cannot be read. A missing file reads as empty.
std::optional<std::string> readWholeFile(const std::string& path) {
  // Only ENOENT reads as empty; other open errors, a non-regular file or a nonzero readAll answer
  // nullopt.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string text;
  if (readAll(file.get(), text)) return std::nullopt;
  return text;
}

}  // namespace

// Linear scan without regard to ASCII case; the pointer is invalidated when keys_ grows or
// shrinks.
RegistryKeys::Key* RegistryKeys::find(std::string_view key) {
  auto found = std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return sameNoCase(k.path, key); });
  return found == keys_.end() ? nullptr : &*found;
}

const RegistryKeys::Key* RegistryKeys::find(std::string_view key) const {
  return const_cast<RegistryKeys*>(this)->find(key);
}

bool RegistryKeys::setValue(std::string_view key, std::string_view name, std::string_view data) {
  name = valueName(name);
  // Both checks run before the key is created, so a rejected call leaves the keys unchanged.
  if (!isValidKeyPath(key) || !isValidValueName(name)) return false;
  Key* k = find(key);
  // New keys go at the end, so the file lists keys in the order they were first created.
  if (!k) k = &keys_.emplace_back(Key{std::string(key), {}});
  auto v = std::find_if(k->values.begin(), k->values.end(), [&](const Value& x) { return sameNoCase(x.name, name); });
  if (v == k->values.end()) {
    k->values.push_back(Value{std::string(name), std::string(data)});
  } else {
    // An existing value keeps its place and the case of its first name; only its data changes.
    v->data = data;
  }
  return true;
}

std::optional<std::string> RegistryKeys::value(std::string_view key, std::string_view name) const {
  const Key* k = find(key);
  if (!k) return std::nullopt;
  name = valueName(name);
  for (const Value& v : k->values) {
    if (sameNoCase(v.name, name)) return v.data;
  }
  return std::nullopt;
}

bool RegistryKeys::hasKey(std::string_view key) const { return find(key) != nullptr; }

namespace {
// Whether `path` names a key below `key`.
bool isBelow(std::string_view path, std::string_view key) {
  // The backslash right after the prefix keeps siblings apart: CLSID\X\InprocServer32 lies below
  // CLSID\X, but CLSID\XY does not.
  return path.size() > key.size() && path[key.size()] == '\\' && sameNoCase(path.substr(0, key.size()), key);
}
}  // namespace

bool RegistryKeys::hasSubkeys(std::string_view key) const {
  return std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) { return isBelow(k.path, key); });
}

bool RegistryKeys::removeTree(std::string_view key) {
  // remove_if keeps the surviving keys in their order; the key itself and everything below it are
  // erased together.
  const auto first = std::remove_if(keys_.begin(), keys_.end(),
                                    [&](const Key& k) { return sameNoCase(k.path, key) || isBelow(k.path, key); });
  const bool removed = first != keys_.end();
  keys_.erase(first, keys_.end());
  return removed;
}

std::vector<std::string> RegistryKeys::keyPaths() const {
  std::vector<std::string> paths;
  for (const Key& k : keys_) paths.push_back(k.path);
  return paths;
}

std::string RegistryKeys::text() const {
  std::string out =
      "# Registry of in-process automation modules. One key per line: [KEY PATH], then\n"
      "# its values as NAME=\"DATA\" (@ is the default value; \\\" \\\\ \\n escape inside DATA).\n";
  for (const Key& k : keys_) {
    out += '[';
    out += k.path;
    out += ']';
    for (const Value& v : k.values) {
      out += ' ';
      out += v.name;
      out += '=';
      appendQuoted(out, v.data);
    }
    out += '\n';
  }
  return out;
}

bool RegistryKeys::parse(std::string_view text, RegistryKeys* out, std::size_t* errorLine) {
  RegistryKeys keys;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    // Every line counts, including comments and blank ones, so errorLine matches the line in the
    // file.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Strips a carriage return so that files with CRLF line ends parse too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    auto fail = [&] {
      if (errorLine) *errorLine = lineNumber;
      return false;
    };
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] == '#') continue;
    if (line[at] != '[') return fail();
    const std::size_t close = line.find(']', at);
    if (close == std::string_view::npos) return fail();
    const std::string_view path = line.substr(at + 1, close - at - 1);
    // A second line whose path matches an earlier one without regard to case is rejected.
    if (!isValidKeyPath(path) || keys.hasKey(path)) return fail();
    Key key{std::string(path), {}};
    at = close + 1;
    for (;;) {
      at = line.find_first_not_of(" \t", at);
      if (at == std::string_view::npos) break;
      const std::size_t equals = line.find('=', at);
      if (equals == std::string_view::npos) return fail();
      // The name runs up to the next "=", so a blank inside it fails isValidValueName.
      const std::string_view name = line.substr(at, equals - at);
      if (!isValidValueName(name)) return fail();
      at = equals + 1;
      std::string data;
      if (!readQuoted(line, at, data)) return fail();
      // A value must be followed by a blank or the end of the line: a="x"b="y" is rejected.
      if (at < line.size() && line[at] != ' ' && line[at] != '\t') return fail();
      key.values.push_back(Value{std::string(name), std::move(data)});
    }
    keys.keys_.push_back(std::move(key));
  }
  *out = std::move(keys);
  return true;
}

std::string registryPath() {
  if (const char* explicitPath = std::getenv("VXSP_REGISTRY"); explicitPath && *explicitPath) return explicitPath;
  std::string config;
  // XDG_CONFIG_HOME is used only when it is absolute, otherwise HOME/.config, and without HOME a
  // relative .config; XDG_CONFIG_HOME=/cfg gives /cfg/vxserverpage/registry.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::string(home) + "/.config";
  } else {
    config = ".config";
  }
  return config + "/vxserverpage/registry";
}

HRESULT readRegistry(const std::string& path, RegistryKeys* out) {
  if (!out) return E_POINTER;
  try {
    const std::optional<std::string> text = readWholeFile(path);
    if (!text || !RegistryKeys::parse(*text, out)) return REGDB_E_READREGDB;
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

HRESULT updateRegistry(const std::string& path, const std::function<HRESULT(RegistryKeys&)>& edit) {
  try {
    const std::filesystem::path file(path);
    std::error_code error;
    if (file.has_parent_path()) {
      std::filesystem::create_directories(file.parent_path(), error);
      if (error) return REGDB_E_WRITEREGDB;
    }
    // The lock file stays: removing it would let a second writer lock a new
    // file while a third still waits on the old one.
    FileDescriptor lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (lock.get() < 0) return REGDB_E_WRITEREGDB;
    // flock waits for the exclusive lock; a wait interrupted by a signal is retried, and any other
    // error fails.
    while (::flock(lock.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return REGDB_E_WRITEREGDB;
    }

    const std::optional<std::string> text = readWholeFile(path);
    RegistryKeys keys;
    if (!text || !RegistryKeys::parse(*text, &keys)) return REGDB_E_READREGDB;
    // Both texts are regenerated rather than taken from the file, so an edit that sets values to
    // what they already are, or comments in the file, do not cause a rewrite.
    const std::string before = keys.text();
    if (const HRESULT hr = edit(keys); failed(hr)) return hr;
    const std::string after = keys.text();
    if (after == before) return S_OK;
    // A nonzero answer of AtomicFile::replace counts as a write failure.
    return AtomicFile::replace(path, after, 0644) ? REGDB_E_WRITEREGDB : S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

}  // namespace vx
