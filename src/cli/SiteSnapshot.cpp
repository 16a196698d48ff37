/*
 * Walks the site folder into a map from '/' separated relative path to time of change and size,
 * and compares two such maps for the watch. take leaves out dot names, folders that are symbolic
 * links and files whose state cannot be read. An error while stepping ends the walk, keeping what
 * was gathered so far.
 */
#include "cli/SiteSnapshot.h"

#include <system_error>

namespace vx::cli {

namespace fs = std::filesystem;

SiteSnapshot SiteSnapshot::take(const fs::path& site) {
  SiteSnapshot snapshot;
  std::error_code ec;
  fs::recursive_directory_iterator walk(site, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
    const fs::directory_entry& entry = *walk;
    if (entry.path().filename().string().starts_with(".")) {
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) walk.disable_recursion_pending();
      // Cleared so a failed type check does not end the walk loop.
      ec.clear();
      continue;
    }
    std::error_code typeError;
    if (entry.is_symlink(typeError) && entry.is_directory(typeError)) {
      walk.disable_recursion_pending();
      continue;
    }
    if (!entry.is_regular_file(typeError)) continue;
    std::error_code stateError;
    const auto modified = entry.last_write_time(stateError);
    // The size is asked only when the time was read; either failing leaves the file out.
    const auto size = stateError ? 0 : entry.file_size(stateError);
    if (stateError) continue;
    snapshot.files_.emplace(entry.path().lexically_relative(site).generic_string(), FileState{modified, size});
  }
  return snapshot;
}

SiteChanges SiteSnapshot::changesSince(const SiteSnapshot& earlier) const {
  SiteChanges changes;
  for (const auto& [path, state] : files_) {
    const auto before = earlier.files_.find(path);
    // A file counts as changed when its time or its size differs.
    if (before == earlier.files_.end() || !(before->second == state)) changes.changed.push_back(path);
  }
  for (const auto& [path, state] : earlier.files_) {
    if (!files_.contains(path)) changes.removed.push_back(path);
  }
  return changes;
}

std::vector<std::string> SiteSnapshot::files() const {
  std::vector<std::string> paths;
  paths.reserve(files_.size());
  for (const auto& [path, state] : files_) paths.push_back(path);
  return paths;
}

}  // namespace vx::cli
