#pragma once
// A site's project file, vxsp.toml at the site folder's root: the options of
// its builds, so that they are not typed on every command. What the command
// line gives wins. It holds (TOML, each key at most once, no tables):
//   target = "jsp"            # or "js"
//   import = "com.example.rt" # JSP: the runtime classes' package
//   encoding = "windows-1252" # pages that say no encoding of their own
//   exclude = ["includes/", "*.part.html"]  # patterns as in .vxspignore
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::cli {

// A value of the file with where it stands, for messages about it.
struct ProjectValue {
  std::string text;
  std::string where;  // "FILE:LINE:COLUMN"
};

struct ProjectFile {
  static constexpr std::string_view kFileName = "vxsp.toml";

  std::optional<ProjectValue> target;    // "jsp" or "js"
  std::optional<ProjectValue> import;    // as written; the build checks it is a Java package name
  std::optional<ProjectValue> encoding;  // a label that vxsp knows
  std::vector<ProjectValue> exclude;

  // Reads the project file of the site folder `siteDir`; none there leaves
  // `file` empty. False with `error` set ("FILE:LINE:COLUMN: what was
  // expected") when it does not read or holds what it may not.
  static bool read(const std::string& siteDir, ProjectFile& file, std::string& error);
};

}  // namespace vx::cli
