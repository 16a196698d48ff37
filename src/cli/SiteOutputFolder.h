#pragma once
// The output folder of a site build, which the build never writes outside:
// the folders of its pages are made without going through a symbolic link,
// and the temporary files that a killed run left there are removed.
#include <time.h>

#include <cstddef>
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

}  // namespace vx::cli
