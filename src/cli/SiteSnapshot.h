#pragma once
// What `vxsp run` watches: the files of a site folder with their size and
// time of change, taken anew about twice a second and compared with the last.
// Polling keeps it simple and exact on every file system; a site of a few
// thousand files costs a few milliseconds a look.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vx::cli {

struct SiteChanges {
  std::vector<std::string> changed;  // new or changed files, relative to the site folder, in path order
  std::vector<std::string> removed;  // files gone, likewise
  bool empty() const { return changed.empty() && removed.empty(); }
};

class SiteSnapshot {
 public:
  // Every regular file under `site`, by its path relative to it ('/'
  // separated). Names that start with a dot (.git, an editor's swap files)
  // are left out with everything below them, and folders that are symbolic
  // links are not entered, as the site build does not enter them. A file or
  // folder that vanishes while it is read is simply not there.
  static SiteSnapshot take(const std::filesystem::path& site);

  // The files that are new or changed in this snapshot, and the files gone
  // from it, compared with `earlier`.
  SiteChanges changesSince(const SiteSnapshot& earlier) const;

  // The files, in path order.
  std::vector<std::string> files() const;

 private:
  struct FileState {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    bool operator==(const FileState&) const = default;
  };
  std::map<std::string, FileState> files_;
};

}  // namespace vx::cli
