/*
 * Keeps every file access inside one canonical root folder. partsOf splits a relative path and
 * refuses empty, '.', '..', absolute or NUL-bearing forms. resolve walks the parts from the root
 * with lstat and refuses symbolic links, as well as anything on the way that is not a folder. read
 * and save both go through resolve before they touch a file. A save first compares the file's
 * current content with what the caller read, and only on a match hands the bytes to an output file
 * that commits them.
 */
#include "studio/SiteFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "cli/SiteBuild.h"
#include "platform/FileDescriptor.h"

namespace vx::studio {
namespace {

namespace fs = std::filesystem;

std::string inQuotes(std::string_view path) { return "'" + std::string(path) + "'"; }

// The parts of a relative path, or nullopt when one of them could leave the
// folder or name nothing.
std::optional<std::vector<std::string_view>> partsOf(std::string_view relative, std::string& error) {
  if (relative.empty()) {
    error = "no path given";
    return std::nullopt;
  }
  if (relative.find('\0') != std::string_view::npos) {
    error = "a path cannot hold a NUL character";
    return std::nullopt;
  }
  if (relative.front() == '/') {
    error = inQuotes(relative) + " is an absolute name; the studio takes paths inside the site folder only";
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  // The loop runs while begin <= size, so a trailing '/' yields an empty last part and is refused;
  // 'img/logo.png' yields 'img' and 'logo.png', after which begin becomes size + 1 and the loop
  // ends.
  while (begin <= relative.size()) {
    std::size_t end = relative.find('/', begin);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(begin, end - begin);
    if (part == "..") {
      error = inQuotes(relative) + " leaves the site folder ('..')";
      return std::nullopt;
    }
    if (part.empty() || part == ".") {
      error = inQuotes(relative) + " is not a plain path inside the site folder";
      return std::nullopt;
    }
    parts.push_back(part);
    begin = end + 1;
  }
  return parts;
}

bool readWhole(const std::string& path, std::string_view shown, FileContent& content, std::string& error) {
  // With O_NOFOLLOW the open fails instead of following a symbolic link at the last part.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file.isOpen()) {
    // A missing file is not an error here: content becomes nullopt, which save compares against an
    // expected nullopt.
    if (errno == ENOENT) {
      content.reset();
      return true;
    }
    error = "cannot read " + inQuotes(shown) + ": " + std::strerror(errno);
    return false;
  }
  std::string bytes;
  if (const std::error_code readError = readAll(file.get(), bytes)) {
    error = "cannot read " + inQuotes(shown) + ": " + readError.message();
    return false;
  }
  content = std::move(bytes);
  return true;
}

}  // namespace

bool SiteFolder::open(const std::string& folder, std::string& error) {
  std::error_code ec;
  // canonical resolves links and '..' in the folder given, so root_ is the real folder and
  // resolve's checks start below it.
  const fs::path canonical = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(canonical, ec)) {
    error = "cannot open the site folder " + inQuotes(folder) + ": " +
            (ec ? ec.message() : std::string(std::strerror(ENOTDIR)));
    return false;
  }
  root_ = canonical.string();
  return true;
}

std::optional<std::string> SiteFolder::resolve(std::string_view relative, std::string& error) const {
  const auto parts = partsOf(relative, error);
  if (!parts) return std::nullopt;
  std::string path = root_;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    path += '/';
    path += (*parts)[i];
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      // Only the last part may be missing, so a new file can be saved into an existing folder, but
      // no folder is ever created.
      if (errno == ENOENT && i + 1 == parts->size()) return path;  // a file not there yet
      error = "cannot reach " + inQuotes(relative) + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) {
      error = inQuotes(relative) + " goes through a symbolic link, which may lead out of the site folder";
      return std::nullopt;
    }
    const bool last = i + 1 == parts->size();
    if (!last && !S_ISDIR(info.st_mode)) {
      error = "cannot reach " + inQuotes(relative) + ": " + std::strerror(ENOTDIR);
      return std::nullopt;
    }
    if (last && !S_ISREG(info.st_mode)) {
      error = inQuotes(relative) + " is not a regular file";
      return std::nullopt;
    }
  }
  return path;
}

bool SiteFolder::pages(std::vector<SitePageEntry>& pages, std::string& error) const {
  // Subfolders that cannot be read and names that lead nowhere hold no page
  // the studio could open; the list leaves them out.
  cli::SiteContents found;
  if (!cli::findSitePages(root_, root_, ".jsp", found, error)) return false;
  pages.clear();
  pages.reserve(found.pages.size());
  for (const cli::SitePage& page : found.pages) {
    std::error_code ec;
    // A page that is itself a link is skipped, since resolve would refuse it anyway.
    if (fs::is_symlink(fs::symlink_status(page.source, ec))) continue;
    SitePageEntry entry;
    entry.path = fs::path(page.source).lexically_relative(root_).generic_string();
    entry.modelPath = modelPathOf(entry.path);
    // A model that is a link counts as absent, in line with what resolve allows.
    entry.hasModel = !page.model.empty() && !fs::is_symlink(fs::symlink_status(page.model, ec));
    pages.push_back(std::move(entry));
  }
  return true;
}

bool SiteFolder::read(std::string_view relative, FileContent& content, std::string& error) const {
  const std::optional<std::string> path = resolve(relative, error);
  return path && readWhole(*path, relative, content, error);
}

SaveOutcome SiteFolder::save(std::string_view relative, const FileContent& expected, std::string_view bytes,
                             std::string& error) const {
  const std::optional<std::string> path = resolve(relative, error);
  if (!path) return SaveOutcome::Failed;
  FileContent current;
  if (!readWhole(*path, relative, current, error)) return SaveOutcome::Failed;
  // The two are equal only when both are absent or both hold the same bytes, so a file created,
  // removed or changed since it was read is a conflict.
  if (current != expected) {
    error = inQuotes(relative) + " changed on disk since the studio read it";
    return SaveOutcome::Conflict;
  }
  cli::OutputFile out;
  if (!out.open(*path, error)) return SaveOutcome::Failed;
  out.write(bytes);
  // The header states that nothing replaces the old file until commit succeeds.
  if (!out.commit(error)) return SaveOutcome::Failed;
  return SaveOutcome::Saved;
}

std::string modelPathOf(std::string_view relative) {
  // For example, 'news/index.html' gives 'news/index' with the model extension; the folder part is
  // kept.
  return fs::path(relative).replace_extension(cli::kModelExtension).generic_string();
}

}  // namespace vx::studio
