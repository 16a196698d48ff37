#pragma once
// Building a whole site: every page of a folder tree, on several threads, each
// page written whole or not at all, a failing page not stopping the others.
// What is done to one page is the caller's (vxsp build's single-page work);
// this file finds the pages, leaves the unchanged ones alone, hands the others
// to the workers, draws the progress, handles Ctrl-C, removes the outputs of
// pages that are gone or failed, prints the summary, and with --watch builds
// again what changes.
#include <time.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "cli/OutputFile.h"
#include "cli/SiteExclusions.h"

namespace vx::cli {

struct SitePage {
  std::string source;          // the page
  std::string model;           // its object model text beside it; empty when there is none
  std::string output;          // where its result goes
  std::string relativeSource;  // the page relative to the site folder, '/' separated (site builds only)
  std::string relativeOutput;  // the output relative to the output folder, likewise
};

// What a site folder holds for a build.
struct SiteContents {
  std::vector<SitePage> pages;
  // Subfolders that could not be read, each "cannot read the folder 'PATH':
  // REASON": their pages are not built, and the build fails.
  std::vector<std::string> unreadableFolders;
  // Page names that lead to no page (a symbolic link to nothing, a loop of
  // links), each "skipped 'PATH': WHY": said in the summary, nothing more.
  std::vector<std::string> skipped;
};

// Every regular file named *.html or *.htm (in any case) under `siteDir`, in
// path order, with the model file beside it (PageFile.h modelBeside) and its
// output: the same relative path under `outDir`, the extension replaced by
// `outputExtension` (".jsp"). Folders that are symbolic links are not
// entered, nor folders that `exclusions` leave out; pages they leave out are
// not found. A subfolder that cannot be read is noted and the rest is found.
// False with `error` set when `siteDir` itself cannot be read.
bool findSitePages(const std::string& siteDir, const std::string& outDir, const std::string& outputExtension,
                   SiteContents& site, std::string& error, const SiteExclusions& exclusions = SiteExclusions());

struct SiteBuildSettings {
  unsigned workers = 1;
  bool progress = false;  // draw a progress bar on standard error
  // Everything besides a page and its model that its output depends on (the
  // target, the imported package, the encoding, ...), as one text: a page is
  // left alone only when this, its page, its model and the tool are as when
  // it was written.
  std::string optionsKey;
};

// What a worker hands the page it builds: `stopping` turns true when the run
// stops, and then the page must be left unwritten (or written whole); a page
// that is written goes into `batch` under `tag` (OutputFile::commitInto),
// which the run puts in place.
struct SitePageWork {
  const std::atomic<bool>& stopping;
  OutputBatch& batch;
  std::size_t tag;
};

// Builds one page. Answers an exit code (CliSupport.h): kExitOk when the page
// was written into the batch. Its messages go through reportError; on a
// worker they are captured for the summary. When the run is stopping the
// answer does not matter.
using PageBuild = std::function<int(const SitePage& page, const SitePageWork& work)>;

struct SiteBuildRequest {
  std::string siteDir;
  std::string outDir;
  std::string outputExtension;       // ".jsp" or ".zhtml"
  std::vector<std::string> exclude;  // patterns after the site's .vxspignore (vxsp.toml's, then --exclude)
  SiteBuildSettings settings;
  bool watch = false;
  struct timespec runStart {};  // temporary files older than this are a killed run's
};

// Builds the site's pages on `settings.workers` threads and prints the
// summary on standard error: the subfolders that could not be read and the
// page names skipped, each failed page with its messages (its notes as
// notes), the notes of the pages that built, the outputs removed, and the
// counts ("3 pages written, 12 unchanged, 1 removed in 0.2 s"). Answers
// kExitOk when every page was built and every folder read,
// kExitFailureStatus otherwise, kExitUsage when the site folder cannot be
// read or the record of the outputs cannot be written. Two pages with one
// output (a.html and a.htm) are a failure of the second, which is not built.
//
// The build owns its output folder through the record it keeps there
// (SiteManifest.h): a page whose page, model, options and tool are those of
// its recorded output, which is still the file written, is left alone; an
// output recorded for a page that is gone (or now left out) is removed, and
// so is the recorded output of a page that failed. Nothing else in the output
// folder is ever removed.
//
// Built pages are put in place a batch at a time (OutputBatch) by the thread
// that watches the workers, about every tenth of a second, so no worker waits
// for the disk; a page counts as built once it is in place.
//
// SIGINT, SIGTERM and SIGHUP (those not ignored) stop the run: no page is
// started any more, pages being built are left unwritten, pages already built
// are put in place and recorded, the summary says so, and the process then
// ends by that signal as it would have.
//
// With `watch` it then looks at the site folder about four times a second
// and, when a file changed, builds the site again the same way, naming each
// page written ("rebuilt 'PAGE'"), failed or removed; a stop signal ends the
// watch with kExitOk.
int buildSite(const SiteBuildRequest& request, const PageBuild& build);

}  // namespace vx::cli
