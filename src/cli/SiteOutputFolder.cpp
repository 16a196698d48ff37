#include "cli/SiteOutputFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_set>

#include "cli/CliSupport.h"
#include "cli/OutputFile.h"
#include "platform/FileDescriptor.h"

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
  what =
      S_ISLNK(info.st_mode) ? "it is a symbolic link, which a site build does not write through" : "it is not a folder";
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

namespace {

// The folders of `relative` inside `outDir`, opened one by one without
// following a link: the descriptors from `outDir` down to the output's own
// folder, and the names below `outDir`. Empty when the path is not a plain
// relative one or a folder on the way cannot be opened so.
struct OpenedFolders {
  std::vector<FileDescriptor> fds;
  std::vector<std::string> names;  // names[i] is the entry of fds[i] leading on; the last one the file
};

bool openFoldersOf(const std::string& outDir, const std::string& relative, OpenedFolders& opened) {
  errno = EINVAL;  // a path that is not a plain relative one is left alone
  if (relative.empty() || relative.front() == '/') return false;
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t slash = relative.find('/', start);
    const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    opened.names.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // outDir itself is the user's to name: a link there is followed.
  FileDescriptor root(::open(outDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.isOpen()) return false;
  opened.fds.push_back(std::move(root));
  for (std::size_t i = 0; i + 1 < opened.names.size(); ++i) {
    FileDescriptor next(
        ::openat(opened.fds.back().get(), opened.names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.isOpen()) return false;
    opened.fds.push_back(std::move(next));
  }
  return true;
}

OutputStamp stampOf(const struct stat& info) {
  return OutputStamp{static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<OutputStamp> siteOutputStamp(const std::string& outDir, const std::string& relative) {
  OpenedFolders opened;
  if (!openFoldersOf(outDir, relative, opened)) return std::nullopt;
  struct stat info {};
  if (::fstatat(opened.fds.back().get(), opened.names.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return stampOf(info);
}

OutputRemoval removeSiteOutput(const std::string& outDir, const std::string& relative, const OutputStamp& stamp) {
  OpenedFolders opened;
  if (!openFoldersOf(outDir, relative, opened)) {
    return errno == ENOENT ? OutputRemoval::Missing : OutputRemoval::Kept;
  }
  struct stat info {};
  if (::fstatat(opened.fds.back().get(), opened.names.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? OutputRemoval::Missing : OutputRemoval::Kept;
  }
  if (!S_ISREG(info.st_mode) || !(stampOf(info) == stamp)) return OutputRemoval::Kept;
  if (::unlinkat(opened.fds.back().get(), opened.names.back().c_str(), 0) != 0) {
    return errno == ENOENT ? OutputRemoval::Missing : OutputRemoval::Kept;
  }
  // Folders left empty go, deepest first; the first that is not empty ends it.
  for (std::size_t i = opened.fds.size() - 1; i > 0; --i) {
    if (::unlinkat(opened.fds[i - 1].get(), opened.names[i - 1].c_str(), AT_REMOVEDIR) != 0) break;
  }
  return OutputRemoval::Removed;
}

}  // namespace vx::cli
