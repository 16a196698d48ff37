#include "cli/SiteOutputFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_set>

#include "cli/CliSupport.h"
#include "cli/OutputFile.h"

namespace vx::cli {

namespace fs = std::filesystem;

namespace {

// What stands at a folder path inside the output folder.
enum class FolderState { Folder, Missing, Other };

FolderState folderState(const fs::path& path, std::string& what) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return FolderState::Missing;
    what = std::strerror(errno);
    return FolderState::Other;
  }
  if (S_ISDIR(info.st_mode)) return FolderState::Folder;
  what = S_ISLNK(info.st_mode) ? "it is a symbolic link, which a site build does not write through"
                               : "it is not a folder";
  return FolderState::Other;
}

// The folders from `outDir` down to `folder`, `outDir` left out.
std::vector<fs::path> foldersBelow(const std::string& outDir, const fs::path& folder) {
  std::vector<fs::path> chain;
  fs::path step = fs::path(outDir);
  for (const fs::path& part : folder.lexically_relative(outDir)) {
    if (part.empty() || part == ".") continue;
    step /= part;
    chain.push_back(step);
  }
  return chain;
}

}  // namespace

bool makeSiteOutputFolders(const std::string& outDir, const std::string& output, std::string& error) {
  std::error_code ec;
  fs::create_directories(outDir, ec);  // the output folder itself is the user's to name, links and all
  if (ec) {
    error = "cannot make the output folder " + quotedPath(outDir) + ": " + ec.message();
    return false;
  }
  for (const fs::path& folder : foldersBelow(outDir, fs::path(output).parent_path())) {
    std::string what;
    FolderState state = folderState(folder, what);
    // Another worker may make the same folder at the same time.
    if (state == FolderState::Missing && ::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      error = "cannot make the folder " + quotedPath(folder.string()) + ": " + std::strerror(errno);
      return false;
    }
    if (state == FolderState::Missing) state = folderState(folder, what);
    if (state != FolderState::Folder) {
      error = "cannot write " + quotedPath(output) + ": " + quotedPath(folder.string()) + " is in the way: " + what;
      return false;
    }
  }
  return true;
}

std::size_t removeLeftSiteTemporaries(const std::string& outDir, const std::vector<SitePage>& pages,
                                      const struct timespec& runStart) {
  // The output names of each folder: each folder is read once.
  std::map<fs::path, std::unordered_set<std::string>> namesByFolder;
  for (const SitePage& page : pages) {
    const fs::path output(page.output);
    namesByFolder[output.parent_path()].insert(output.filename().string());
  }
  std::size_t removed = 0;
  for (const auto& [folder, names] : namesByFolder) {
    const std::vector<fs::path> steps = foldersBelow(outDir, folder);
    std::string what;
    if (!std::all_of(steps.begin(), steps.end(),
                     [&what](const fs::path& step) { return folderState(step, what) == FolderState::Folder; })) {
      continue;  // not there yet, or behind a link
    }
    removed += removeLeftTemporaries(
        folder.empty() ? std::string(".") : folder.string(),
        [&folderNames = names](std::string_view name) { return folderNames.contains(std::string(name)); }, runStart);
  }
  return removed;
}

}  // namespace vx::cli
