#pragma once
// The pages a site build leaves out: patterns in the syntax of .gitignore,
// from the site's .vxspignore, its vxsp.toml (exclude = [...]) and
// --exclude, in that order. Each pattern is matched against a path relative
// to the site folder ('/' separated):
//   - blank lines and lines starting with '#' are nothing; trailing blanks
//     are dropped unless escaped with a backslash;
//   - '!' first turns the pattern round: what it matches is built again
//     (the last pattern that matches decides), but nothing below a folder
//     that is left out comes back, as git has it;
//   - a trailing '/' matches folders only;
//   - a pattern with a '/' at its start or in its middle is anchored at the
//     site folder, one without matches a name at any depth;
//   - '*' matches any characters but '/', '?' one, [a-z] and [!a-z] a class;
//     '**' as a whole segment matches any number of folders ("**/x",
//     "a/**/b"; a trailing "/**" everything inside), elsewhere it is '*';
//     a backslash takes the next character as it is.
#include <string>
#include <string_view>
#include <vector>

namespace vx::cli {

class SiteExclusions {
 public:
  // The name of the file of patterns at a site's root.
  static constexpr std::string_view kFileName = ".vxspignore";

  // Adds one pattern line (a comment or blank line adds nothing).
  void add(std::string_view line);

  // Adds every line of the file `path`. A missing file adds nothing; false
  // with `error` set when it exists but cannot be read.
  bool addFile(const std::string& path, std::string& error);

  // Whether `relative` (a file, or a folder when `isFolder`) is left out by
  // the patterns themselves; the caller does not look below a folder that is.
  bool excludes(std::string_view relative, bool isFolder) const;

  bool empty() const { return patterns_.empty(); }

 private:
  struct Pattern {
    std::vector<std::string> segments;  // split at '/'; "**" a segment of its own
    bool negated = false;
    bool foldersOnly = false;
  };
  std::vector<Pattern> patterns_;
};

}  // namespace vx::cli
