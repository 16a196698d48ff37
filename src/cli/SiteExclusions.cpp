#include "cli/SiteExclusions.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/CliSupport.h"

namespace vx::cli {
namespace {

// Whether the character class starting at `p` (just after '[') matches `c`;
// `p` is left after the closing ']'. A class without its ']' matches a '['
// as it stands, so `p` is left alone and false answered with `literal` set.
bool matchClass(std::string_view pattern, std::size_t& p, char c, bool& literal) {
  std::size_t i = p;
  bool negate = false;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    negate = true;
    ++i;
  }
  bool matched = false;
  bool first = true;
  for (; i < pattern.size(); ++i) {
    char low = pattern[i];
    if (low == ']' && !first) {
      p = i + 1;
      literal = false;
      return matched != negate;
    }
    first = false;
    if (low == '\\' && i + 1 < pattern.size()) low = pattern[++i];
    char high = low;
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = pattern[i + 2];
      if (high == '\\' && i + 3 < pattern.size()) {
        high = pattern[i + 3];
        ++i;
      }
      i += 2;
    }
    if (low <= c && c <= high) matched = true;
  }
  literal = true;
  return false;
}

// One segment of a pattern against one segment of a path: '*' any run of
// characters, '?' one, [...] a class, '\' an escape.
bool matchSegment(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starP = std::string_view::npos;  // where to go on after the last '*'
  std::size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '*') {
        while (p < pattern.size() && pattern[p] == '*') ++p;
        starP = p;
        starN = n;
        continue;
      }
      if (c == '?') {
        ++p;
        ++n;
        continue;
      }
      if (c == '[') {
        std::size_t after = p + 1;
        bool literal = false;
        const bool matched = matchClass(pattern, after, name[n], literal);
        if (literal ? name[n] == '[' : matched) {
          p = literal ? p + 1 : after;
          ++n;
          continue;
        }
      } else {
        const bool escaped = c == '\\' && p + 1 < pattern.size();
        const char wanted = escaped ? pattern[p + 1] : c;
        if (wanted == name[n]) {
          p += escaped ? 2 : 1;
          ++n;
          continue;
        }
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP;
    n = ++starN;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Pattern segments from `p` against path segments from `n`; "**" takes any
// number of path segments (at least one when it ends the pattern).
bool matchSegments(const std::vector<std::string>& pattern, std::size_t p, const std::vector<std::string_view>& path,
                   std::size_t n) {
  for (; p < pattern.size(); ++p, ++n) {
    if (pattern[p] == "**") {
      if (p + 1 == pattern.size()) return n < path.size();
      for (std::size_t skip = n; skip <= path.size(); ++skip) {
        if (matchSegments(pattern, p + 1, path, skip)) return true;
      }
      return false;
    }
    if (n >= path.size() || !matchSegment(pattern[p], path[n])) return false;
  }
  return n == path.size();
}

std::vector<std::string_view> splitPath(std::string_view relative) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t slash = relative.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? relative.size() : slash;
    if (end > start) parts.push_back(relative.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

void SiteExclusions::add(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Trailing blanks go, unless the last is escaped.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t') &&
         !(line.size() >= 2 && line[line.size() - 2] == '\\')) {
    line.remove_suffix(1);
  }
  if (line.empty() || line.front() == '#') return;
  Pattern pattern;
  if (line.front() == '!') {
    pattern.negated = true;
    line.remove_prefix(1);
  } else if (line.starts_with("\\!") || line.starts_with("\\#")) {
    line.remove_prefix(1);
  }
  if (!line.empty() && line.back() == '/') {
    pattern.foldersOnly = true;
    while (!line.empty() && line.back() == '/') line.remove_suffix(1);
  }
  const bool anchored = line.find('/') != std::string_view::npos;
  // "**" only as a whole segment crosses folders; "a**b" is "a*b".
  for (const std::string_view part : splitPath(line)) pattern.segments.emplace_back(part);
  if (pattern.segments.empty()) return;
  // A name without a folder matches at any depth: "**/" before it.
  if (!anchored) pattern.segments.insert(pattern.segments.begin(), "**");
  patterns_.push_back(std::move(pattern));
}

bool SiteExclusions::addFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return true;
    error = "cannot read " + quotedPath(path) + ": " + std::strerror(errno);
    return false;
  }
  std::string line;
  while (std::getline(in, line)) add(line);
  if (in.bad()) {
    error = "cannot read " + quotedPath(path) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool SiteExclusions::excludes(std::string_view relative, bool isFolder) const {
  const std::vector<std::string_view> path = splitPath(relative);
  bool excluded = false;
  for (const Pattern& pattern : patterns_) {
    if (pattern.negated != excluded) continue;  // it could not change the answer
    if (pattern.foldersOnly && !isFolder) continue;
    if (matchSegments(pattern.segments, 0, path, 0)) excluded = !pattern.negated;
  }
  return excluded;
}

}  // namespace vx::cli
