#pragma once
// The output folder of a site build, which the build never writes outside:
// the folders of its pages are made without going through a symbolic link,
// the temporary files that a killed run left there are removed, and so are
// outputs the build wrote whose pages are gone, when they are still the files
// it wrote.
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/SiteBuild.h"

namespace vx::cli {

// Makes the folders of a page's `output` below `outDir` that are missing.
// A folder on the way that is a symbolic link (or anything else but a
// folder) fails the page, false with `error` set, and nothing is made
// through it. `outDir` itself is the user's to name, a link or not.
bool makeSiteOutputFolders(const std::string& outDir, const std::string& output, std::string& error);

// Removes the temporary files (".NAME.tmpXXXXXX", OutputFile.h) that an
// earlier run, killed before it could clean up, left beside the pages'
// outputs: those modified before `runStart`, in the folders of the outputs
// that lie inside `outDir` with no symbolic link on the way. Answers how many
// it removed.
std::size_t removeLeftSiteTemporaries(const std::string& outDir, const std::vector<SitePage>& pages,
                                      const struct timespec& runStart);

// What tells a file the build wrote from one put in its place since: the
// file's size, time of change and inode.
struct OutputStamp {
  std::uint64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  std::uint64_t inode = 0;
  bool operator==(const OutputStamp&) const = default;
};

// The stamp of the regular file `relative` ('/' separated, no "..") inside
// `outDir`, reached without following a symbolic link; none when there is no
// such file (missing, a link, a folder, or a link on the way).
std::optional<OutputStamp> siteOutputStamp(const std::string& outDir, const std::string& relative);

enum class OutputRemoval {
  Removed,  // it was the file stamped so, and is gone now
  Missing,  // nothing there any more
  Kept,     // something else is there (changed since, a link, a folder): left as it is
};

// Removes the output `relative` inside `outDir` only when it is still the
// regular file stamped `stamp`, reached without following a symbolic link
// (the folders are opened one by one, never through a link, and the file is
// looked at and removed within the folder so opened). Folders it leaves empty
// are removed up to `outDir`. A path that is absolute or has "." or ".." in
// it is Kept untouched.
OutputRemoval removeSiteOutput(const std::string& outDir, const std::string& relative, const OutputStamp& stamp);

}  // namespace vx::cli
