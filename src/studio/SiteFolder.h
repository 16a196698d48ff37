#pragma once
// The site folder the studio was given, and the only way the studio reaches
// the files in it. Requests name files by paths relative to the folder; a
// path is taken only when it stays inside: no absolute name, no "..", "." or
// empty part, no symbolic link on the way or at its end (a link could lead
// anywhere). Saves are written whole or not at all (a temporary file renamed
// over the old one), and never over a file that changed since it was read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::studio {

// A page of the site and the object model text beside it, by relative paths
// ('/' between folders).
struct SitePageEntry {
  std::string path;
  std::string modelPath;  // where its model is or would be
  bool hasModel = false;
};

// What a file held when it was read: its bytes, or nothing when it did not exist.
using FileContent = std::optional<std::string>;

enum class SaveOutcome { Saved, Conflict, Failed };

class SiteFolder {
 public:
  // Opens the folder; false with `error` set when it is no folder.
  bool open(const std::string& folder, std::string& error);
  // The folder's canonical path.
  const std::string& root() const noexcept { return root_; }

  // The full path of `relative` when it names a place inside the folder as
  // described above (the file itself need not exist); nullopt with `error`
  // saying why otherwise.
  std::optional<std::string> resolve(std::string_view relative, std::string& error) const;

  // Every page (*.html, *.htm in any case) under the folder in path order,
  // with its model; folders and pages that are symbolic links are left out.
  // False with `error` set when the folder cannot be read.
  bool pages(std::vector<SitePageEntry>& pages, std::string& error) const;

  // Reads the regular file `relative` whole; nullopt content when there is no
  // file. False with `error` set when the path is refused or the file cannot
  // be read.
  bool read(std::string_view relative, FileContent& content, std::string& error) const;

  // Writes `bytes` to `relative`, whole or not at all, when the file still
  // holds `expected` (nullopt: when there still is no file); Conflict, with
  // nothing written, when it holds anything else. Failed with `error` set
  // when the path is refused or the file cannot be written.
  SaveOutcome save(std::string_view relative, const FileContent& expected, std::string_view bytes,
                   std::string& error) const;

 private:
  std::string root_;
};

// The model path that belongs to the page at `relative`: same folder and
// stem, extension .vxmodel.
std::string modelPathOf(std::string_view relative);

}  // namespace vx::studio
