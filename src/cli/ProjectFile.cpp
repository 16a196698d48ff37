/*
 * Reads a site's vxsp.toml into a ProjectFile. A missing file is no error and leaves the result
 * empty; otherwise the whole file is read and parsed with toml++, and each top-level key is
 * checked for its kind and value. Every error names the file, line and column of the key or value
 * at fault, taken from toml++ source regions.
 */
#include "cli/ProjectFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <toml++/toml.h>

#include "cli/CliSupport.h"
#include "host/TextEncoding.h"

namespace vx::cli {
namespace {

std::string position(const std::string& path, const toml::source_region& region) {
  return path + ":" + std::to_string(region.begin.line) + ":" + std::to_string(region.begin.column);
}

// The string value `node` of `key`; false with `error` set when it is not one.
bool stringValue(const std::string& path, std::string_view key, const toml::node& node, ProjectValue& value,
                 std::string& error) {
  // The node must be a string and its value readable as one; only then is the value kept, with its
  // position.
  const std::optional<std::string> text = node.value<std::string>();
  if (!node.is_string() || !text) {
    error = position(path, node.source()) + ": expected a string for '" + std::string(key) + "'";
    return false;
  }
  value = ProjectValue{*text, position(path, node.source())};
  return true;
}

}  // namespace

bool ProjectFile::read(const std::string& siteDir, ProjectFile& file, std::string& error) {
  // Reset first, so that nothing from an earlier read survives into this one.
  file = ProjectFile{};
  const std::string path = (std::filesystem::path(siteDir) / std::string(kFileName)).string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Only a missing file means "no project file"; any other failure to open it is reported.
    if (errno == ENOENT) return true;
    error = "cannot read " + quotedPath(path) + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  toml::table table;
  try {
    // The path is given as the source name, so that parse errors cite it.
    table = toml::parse(std::string_view(text), std::string_view(path));
  } catch (const toml::parse_error& e) {
    error = position(path, e.source()) + ": " + std::string(e.description());
    return false;
  }
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    ProjectValue value;
    // These three keys must be strings; a table or array given for one of them is refused by
    // stringValue.
    if (name == "target" || name == "import" || name == "encoding") {
      if (!stringValue(path, name, node, value, error)) return false;
      if (name == "target") {
        // Compared exactly: "JSP" is refused.
        if (value.text != "jsp" && value.text != "js") {
          error = value.where + ": expected \"jsp\" or \"js\" for 'target', not \"" + value.text + "\"";
          return false;
        }
        file.target = value;
      } else if (name == "encoding") {
        // Checked by the same label lookup that --encoding uses.
        if (!encodingForLabel(value.text)) {
          error = value.where + ": expected an encoding label for 'encoding', not \"" + value.text + "\"";
          return false;
        }
        file.encoding = value;
      } else {
        // import is kept as written; its form is not checked here.
        file.import = value;
      }
    } else if (name == "exclude") {
      const toml::array* patterns = node.as_array();
      if (!patterns) {
        error = position(path, node.source()) + ": expected an array of strings for 'exclude'";
        return false;
      }
      for (const toml::node& pattern : *patterns) {
        // Each element must be a string, and an error points at that element; an empty array
        // leaves exclude empty.
        if (!stringValue(path, "exclude", pattern, value, error)) return false;
        file.exclude.push_back(value);
      }
    } else {
      // Any other key, tables included, is refused at the key's own position.
      error =
          position(path, key.source()) + ": unknown key '" + name + "'; expected target, import, encoding or exclude";
      return false;
    }
  }
  return true;
}

}  // namespace vx::cli
