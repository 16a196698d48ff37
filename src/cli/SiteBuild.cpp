#include "cli/SiteBuild.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "cli/CliSupport.h"
#include "cli/PageFile.h"
#include "cli/ProgressBar.h"
#include "cli/SiteManifest.h"
#include "cli/SiteOutputFolder.h"
#include "cli/SiteSnapshot.h"
#include "cli/StopSignals.h"

namespace vx::cli {
namespace {

namespace fs = std::filesystem;

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// How often --watch looks at the site: soon enough to feel at once after a
// save, seldom enough to cost nothing while nothing changes.
constexpr auto kWatchInterval = std::chrono::milliseconds(250);

bool isPageName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".html" || extension == ".htm";
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// What the outputs of this vxsp depend on besides a page and its options: its
// version, and the program file itself, so that a vxsp built anew (a
// developer's) writes every page anew too.
std::string toolIdentity() {
  std::string identity = "vxsp " VX_VERSION;
  struct stat info {};
  if (::stat("/proc/self/exe", &info) == 0) {
    identity += " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                std::to_string(info.st_mtim.tv_nsec);
  }
  return identity;
}

// FNV-1a, 64 bits: a change to a page, its model or the options changes the
// key (the sizes are part of it as well); it guards against no adversary,
// only against building from what changed.
class KeyHash {
 public:
  void add(std::string_view bytes) {
    for (const unsigned char c : bytes) hash_ = (hash_ ^ c) * 1099511628211ull;
    size_ += bytes.size();
  }
  // Adds the bytes of the file `path`; false when it cannot be read.
  bool addFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buffer[1 << 14];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) add(std::string_view(buffer, in.gcount()));
    return !in.bad();
  }
  void separate(std::string_view what) {
    add(std::string_view("\0", 1));
    add(what);
    add(std::string_view("\0", 1));
  }
  std::string text() const {
    char hex[40];
    std::snprintf(hex, sizeof hex, "%016llx-%llx", static_cast<unsigned long long>(hash_),
                  static_cast<unsigned long long>(size_));
    return hex;
  }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
  std::uint64_t size_ = 0;
};

// The key of what `page`'s output is built from; empty when a file cannot be
// read (the page is then built, and its build says why it fails).
std::string pageKey(const std::string& tool, const std::string& options, const SitePage& page) {
  KeyHash hash;
  hash.separate(tool);
  hash.separate(options);
  if (!hash.addFile(page.source)) return {};
  hash.separate(page.model.empty() ? "no model" : "model");
  if (!page.model.empty() && !hash.addFile(page.model)) return {};
  return hash.text();
}

enum class Outcome { NotBuilt, Unchanged, Built, Failed };

struct PageResult {
  Outcome outcome = Outcome::NotBuilt;
  std::vector<std::string> messages;
  std::string key;                    // what it is built from; empty when a file could not be read
  std::vector<std::string> removals;  // what became of a failed page's earlier output
};

// A message that is a note (an encoding guessed, a page written in UTF-8) or
// a warning (a page without a model), not a reason for a failure.
bool isNote(std::string_view message) { return message.starts_with("note: ") || message.starts_with("warning: "); }

// How a round reports: a build prints the counts; a watch's later rounds name
// each page they write instead.
enum class Report { Counts, EachPage };

class SiteRun {
 public:
  SiteRun(const SiteContents& site, const PageBuild& build, unsigned workers, const SiteManifest& manifest,
          const SiteBuildRequest& request)
      : site_(site),
        pages_(site.pages),
        build_(build),
        results_(site.pages.size()),
        stretches_(workers),
        manifest_(manifest),
        request_(request),
        tool_(toolIdentity()) {}

  // Two pages that would write one output: the later one fails unbuilt.
  void refuseSharedOutputs() {
    std::map<std::string, std::size_t> firstWriter;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const auto [first, added] = firstWriter.emplace(pages_[i].output, i);
      if (added) continue;
      results_[i].outcome = Outcome::Failed;
      results_[i].messages.push_back(quotedPath(pages_[first->second].source) + " and " + quotedPath(pages_[i].source) +
                                     " would both be written to " + quotedPath(pages_[i].output) +
                                     "; rename one of them");
    }
  }

  // The page taken `taken`-th. The workers take the pages in turns from as
  // many stretches of the path order as there are workers, so the pages built
  // at one time lie apart, mostly in different folders: creating a file holds
  // its folder alone, and a worker looking up a name in the same folder would
  // wait for it. The first (pages % workers) stretches are one page longer.
  std::size_t pageAt(std::size_t taken) const {
    const std::size_t shortLength = pages_.size() / stretches_;
    const std::size_t longer = pages_.size() % stretches_;
    const std::size_t stretch =
        taken < shortLength * stretches_ ? taken % stretches_ : taken - shortLength * stretches_;
    const std::size_t place = taken < shortLength * stretches_ ? taken / stretches_ : shortLength;
    return stretch * shortLength + std::min(stretch, longer) + place;
  }

  // Takes pages until none is left or the run stops.
  void work() {
    for (;;) {
      if (stopping_.load()) break;
      const std::size_t taken = next_.fetch_add(1);
      if (taken >= pages_.size()) break;
      const std::size_t index = pageAt(taken);
      PageResult& result = results_[index];
      if (result.outcome == Outcome::NotBuilt) buildOne(index, result);
      done_.fetch_add(1);
    }
    const std::lock_guard hold(mutex_);
    ++finishedWorkers_;
    finished_.notify_all();
  }

  // Waits for `workers` workers, redrawing the bar and watching for a stop
  // signal. Answers the signal that stopped the run, 0 when none did.
  int watch(unsigned workers, StopSignals& signals, ProgressBar* bar) {
    int caught = 0;
    std::unique_lock hold(mutex_);
    for (;;) {
      const bool allFinished = finished_.wait_for(hold, kRedrawInterval, [&] { return finishedWorkers_ == workers; });
      hold.unlock();
      if (const int signal = signals.take(); signal != 0 && caught == 0) {
        caught = signal;
        stopping_.store(true);
      }
      placeBuiltPages();
      if (bar && !allFinished) bar->update(done_.load());
      hold.lock();
      if (allFinished) return caught;
    }
  }

  // Puts the pages built so far in place; a page that cannot be placed fails.
  // Only the watching thread calls it, and only it reads placementErrors_
  // until the workers are joined.
  void placeBuiltPages() {
    for (OutputBatch::Placed& placed : batch_.place()) {
      if (!placed.error.empty()) placementErrors_.emplace_back(placed.tag, std::move(placed.error));
    }
  }

  // Brings the record up to date with what the run did, once the workers are
  // done and every built page is placed: the written pages recorded; the
  // recorded output of a page that failed removed, and the outputs recorded
  // for pages that are gone or left out. Each removal is said in the
  // summary, after its page's failure or after the pages.
  void settle(SiteManifest& manifest, const SiteExclusions& exclusions) {
    for (auto& [index, error] : placementErrors_) {
      results_[index].outcome = Outcome::Failed;
      results_[index].messages.push_back(std::move(error));
    }
    placementErrors_.clear();
    const std::string& outDir = request_.outDir;
    std::set<std::string> written;
    std::set<std::string> found;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      found.insert(pages_[i].relativeSource);
      if (results_[i].outcome != Outcome::Built) continue;
      written.insert(pages_[i].relativeOutput);
      const std::optional<OutputStamp> stamp = siteOutputStamp(outDir, pages_[i].relativeOutput);
      if (stamp && !results_[i].key.empty()) {
        manifest.record(pages_[i].relativeOutput,
                        SiteManifest::Entry{pages_[i].relativeSource, results_[i].key, *stamp});
      } else {
        manifest.forget(pages_[i].relativeOutput);
      }
    }
    // A page that failed has no output rather than an old one.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      if (results_[i].outcome != Outcome::Failed) continue;
      const SitePage& page = pages_[i];
      const SiteManifest::Entry* entry = manifest.find(page.relativeOutput);
      if (written.contains(page.relativeOutput)) continue;  // another page's now (a.htm beside a.html)
      if (!entry || entry->source != page.relativeSource) {
        if (siteOutputStamp(outDir, page.relativeOutput)) {
          results_[i].removals.push_back("left its earlier output " + quotedPath(page.output) +
                                         ": no build recorded writing it");
        }
        continue;
      }
      switch (removeSiteOutput(outDir, page.relativeOutput, entry->stamp)) {
        case OutputRemoval::Removed:
          results_[i].removals.push_back("removed its earlier output " + quotedPath(page.output));
          ++removed_;
          break;
        case OutputRemoval::Kept:
          results_[i].removals.push_back("left its earlier output " + quotedPath(page.output) +
                                         ": it changed since vxsp wrote it");
          break;
        case OutputRemoval::Missing: break;
      }
      manifest.forget(page.relativeOutput);
    }
    // The outputs of pages that are no longer pages of the site.
    std::vector<std::string> stale;
    for (const auto& [output, entry] : manifest.entries()) {
      if (found.contains(entry.source) || written.contains(output)) continue;
      const fs::path source = fs::path(request_.siteDir) / entry.source;
      struct stat info {};
      const bool gone = ::lstat(source.c_str(), &info) != 0 && errno == ENOENT;
      const bool excluded = !gone && isExcluded(exclusions, entry.source);
      // A page that is there but was not found (its folder unreadable, say) keeps its output.
      if (gone || excluded) stale.push_back(output);
    }
    for (const std::string& output : stale) {
      const SiteManifest::Entry entry = *manifest.find(output);
      const std::string shown = (fs::path(outDir) / output).string();
      const std::string page = quotedPath((fs::path(request_.siteDir) / entry.source).string());
      const bool excluded = isExcluded(exclusions, entry.source);
      switch (removeSiteOutput(outDir, output, entry.stamp)) {
        case OutputRemoval::Removed:
          staleMessages_.push_back("removed " + quotedPath(shown) + ": its page " + page +
                                   (excluded ? " is left out of the build" : " is gone"));
          ++removed_;
          break;
        case OutputRemoval::Kept:
          staleMessages_.push_back("left " + quotedPath(shown) + ", the output of " + page +
                                   ", which is gone: it changed since vxsp wrote it");
          break;
        case OutputRemoval::Missing: break;
      }
      manifest.forget(output);
    }
  }

  // Prints each failure and note in page order, the removals and the counts
  // (or, for `Report::EachPage`, a line for each page written instead).
  void summarise(int stopSignal, double seconds, Report report) {
    for (const std::string& folder : site_.unreadableFolders) reportError(folder + "; its pages were not built");
    for (const std::string& skipped : site_.skipped) reportError(skipped);
    std::size_t built = 0;
    std::size_t unchanged = 0;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const PageResult& result = results_[i];
      if (result.outcome == Outcome::Unchanged) ++unchanged;
      if (result.outcome == Outcome::Built) {
        ++built;
        if (report == Report::EachPage) reportError("rebuilt " + quotedPath(pages_[i].source));
        for (const std::string& note : result.messages) reportError(note);
      } else if (result.outcome == Outcome::Failed) {
        ++failed;
        // A failed page's notes stay notes: one "failed" line per reason.
        const std::string page = "failed " + quotedPath(pages_[i].source);
        bool reasonGiven = false;
        for (const std::string& message : result.messages) {
          if (isNote(message)) {
            reportError(message);
          } else {
            reportError(page + ": " + message);
            reasonGiven = true;
          }
        }
        if (!reasonGiven) reportError(page);
        for (const std::string& removal : result.removals) reportError(page + ": " + removal);
      }
    }
    for (const std::string& message : staleMessages_) reportError(message);
    if (report == Report::EachPage && stopSignal == 0) return;

    std::string counts =
        counted(built, "page written", "pages written") + ", " + std::to_string(unchanged) + " unchanged";
    if (removed_ > 0) counts += ", " + std::to_string(removed_) + " removed";
    if (failed > 0) counts += ", " + std::to_string(failed) + " failed";
    if (const std::size_t folders = site_.unreadableFolders.size(); folders > 0) {
      counts += ", " + counted(folders, "folder", "folders") + " not read";
    }
    if (stopSignal != 0) {
      reportError("stopped by " + StopSignals::name(stopSignal) + ": " + counts + "; the other pages were not written");
      return;
    }
    char time[64];
    std::snprintf(time, sizeof time, " in %.1f s", seconds);
    reportError(counts + time);
  }

  bool allBuilt() const {
    const auto built = [](const PageResult& r) {
      return r.outcome == Outcome::Built || r.outcome == Outcome::Unchanged;
    };
    return site_.unreadableFolders.empty() && std::all_of(results_.begin(), results_.end(), built);
  }

 private:
  static bool isExcluded(const SiteExclusions& exclusions, const std::string& relative) {
    // The page itself, or a folder on its way.
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
      if (exclusions.excludes(relative.substr(0, slash), true)) return true;
    }
    return exclusions.excludes(relative, false);
  }

  // Whether the page's recorded output was built from what it is built from
  // now and is still the file written.
  bool isUnchanged(const SitePage& page, const std::string& key) const {
    if (key.empty()) return false;
    const SiteManifest::Entry* entry = manifest_.find(page.relativeOutput);
    if (!entry || entry->key != key || entry->source != page.relativeSource) return false;
    const std::optional<OutputStamp> stamp = siteOutputStamp(request_.outDir, page.relativeOutput);
    return stamp && *stamp == entry->stamp;
  }

  void buildOne(std::size_t index, PageResult& result) {
    result.key = pageKey(tool_, request_.settings.optionsKey, pages_[index]);
    if (isUnchanged(pages_[index], result.key)) {
      result.outcome = Outcome::Unchanged;
      return;
    }
    int exitCode = kExitFailureStatus;
    {
      const MessageCapture capture;
      try {
        exitCode = build_(pages_[index], SitePageWork{stopping_, batch_, index});
      } catch (const std::bad_alloc&) {
        reportError("out of memory");
      } catch (const std::exception& e) {
        reportError(std::string("unexpected failure: ") + e.what());
      }
      result.messages = capture.messages();
    }
    if (exitCode == kExitOk) {
      result.outcome = Outcome::Built;
    } else if (!stopping_.load()) {
      result.outcome = Outcome::Failed;
    }
  }

  const SiteContents& site_;
  const std::vector<SitePage>& pages_;
  const PageBuild& build_;
  std::vector<PageResult> results_;  // one per page, each written by the one worker that took the page
  std::size_t stretches_;
  const SiteManifest& manifest_;  // the record as read; the workers only look things up in it
  const SiteBuildRequest& request_;
  const std::string tool_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<bool> stopping_{false};
  OutputBatch batch_;
  std::vector<std::pair<std::size_t, std::string>> placementErrors_;  // page index, message
  std::vector<std::string> staleMessages_;
  std::size_t removed_ = 0;
  std::mutex mutex_;
  std::condition_variable finished_;
  unsigned finishedWorkers_ = 0;
};

std::string temporaryFiles(std::size_t count) { return counted(count, "temporary file", "temporary files"); }

struct RoundResult {
  int exitCode = kExitOk;
  int stopSignal = 0;
};

// One build of the whole site: its pages found, built (the unchanged ones
// left alone), the record brought up to date, the summary printed.
RoundResult buildRound(const SiteBuildRequest& request, const PageBuild& build, StopSignals& signals, Report report) {
  const auto start = std::chrono::steady_clock::now();
  SiteExclusions exclusions;
  std::string error;
  if (!exclusions.addFile((fs::path(request.siteDir) / std::string(SiteExclusions::kFileName)).string(), error)) {
    return {usageError(error), 0};
  }
  for (const std::string& pattern : request.exclude) exclusions.add(pattern);
  SiteContents site;
  if (!findSitePages(request.siteDir, request.outDir, request.outputExtension, site, error, exclusions)) {
    return {usageError(error), 0};
  }
  // What a run killed before it could clean up left beside these outputs
  // would otherwise stay for ever.
  if (const std::size_t removed = removeLeftSiteTemporaries(request.outDir, site.pages, request.runStart);
      removed > 0) {
    reportError("note: removed " + temporaryFiles(removed) + " that an earlier run left in " +
                quotedPath(request.outDir));
  }
  std::string problem;
  SiteManifest manifest = SiteManifest::read(request.outDir, problem);
  if (!problem.empty()) reportError("note: " + problem);

  const std::vector<SitePage>& pages = site.pages;
  const unsigned wanted =
      std::max(1u, std::min<unsigned>(request.settings.workers, static_cast<unsigned>(pages.size())));
  SiteRun run(site, build, wanted, manifest, request);
  run.refuseSharedOutputs();

  std::optional<ProgressBar> bar;
  if (request.settings.progress && !pages.empty()) bar.emplace(STDERR_FILENO, pages.size());

  std::vector<std::thread> workers;
  workers.reserve(wanted);
  try {
    while (workers.size() < wanted) workers.emplace_back([&run] { run.work(); });
  } catch (const std::system_error&) {
    // The system would not start more threads: the ones running share the pages.
  }
  int stopSignal = 0;
  if (workers.empty()) {
    run.work();
    stopSignal = signals.take();
  } else {
    stopSignal = run.watch(static_cast<unsigned>(workers.size()), signals, bar ? &*bar : nullptr);
    for (std::thread& worker : workers) worker.join();
  }
  run.placeBuiltPages();

  if (stopSignal == 0) stopSignal = signals.take();  // one that came as the last page finished
  if (bar) bar->clear();

  run.settle(manifest, exclusions);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.summarise(stopSignal, seconds, report);
  // The outputs are in place; without the record they would be written anew
  // next time, and never removed.
  if (fs::exists(request.outDir) && !manifest.write(request.outDir, error)) {
    return {usageError(error + "; the pages are written, but the next build writes them all anew"), stopSignal};
  }
  return {run.allBuilt() ? kExitOk : kExitFailureStatus, stopSignal};
}

// What --watch compares: the site's files, and its .vxspignore (a dot file,
// which the snapshot leaves out).
struct WatchedState {
  SiteSnapshot files;
  std::optional<fs::file_time_type> ignoreFile;

  static WatchedState take(const std::string& siteDir) {
    WatchedState state{SiteSnapshot::take(siteDir), std::nullopt};
    std::error_code ec;
    const auto changed = fs::last_write_time(fs::path(siteDir) / std::string(SiteExclusions::kFileName), ec);
    if (!ec) state.ignoreFile = changed;
    return state;
  }
  bool differsFrom(const WatchedState& earlier) const {
    return ignoreFile != earlier.ignoreFile || !files.changesSince(earlier.files).empty();
  }
};

}  // namespace

bool findSitePages(const std::string& siteDir, const std::string& outDir, const std::string& outputExtension,
                   SiteContents& site, std::string& error, const SiteExclusions& exclusions) {
  std::error_code ec;
  if (!fs::is_directory(siteDir, ec)) {
    error = "cannot read the site folder " + quotedPath(siteDir) + ": " +
            (ec ? ec.message() : std::string(std::strerror(ENOTDIR)));
    return false;
  }
  site = SiteContents{};
  // The models are found by the same walk, not looked for beside each page.
  std::vector<fs::path> found;
  std::unordered_set<std::string> models;
  std::vector<fs::path> folders = {fs::path(siteDir)};
  const auto relative = [&siteDir](const fs::path& path) { return path.lexically_relative(siteDir).generic_string(); };
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    fs::directory_iterator entries(folder, ec);
    for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
      const fs::directory_entry& entry = *entries;
      std::error_code typeError;
      const fs::file_status own = entry.symlink_status(typeError);
      if (fs::is_directory(own)) {
        // A real folder; one behind a link is not entered, nor one left out.
        if (exclusions.empty() || !exclusions.excludes(relative(entry.path()), true)) folders.push_back(entry.path());
      } else if (isPageName(entry.path())) {
        if (!exclusions.empty() && exclusions.excludes(relative(entry.path()), false)) continue;
        const fs::file_status target = entry.status(typeError);
        if (fs::is_regular_file(target)) {
          found.push_back(entry.path());
        } else if (fs::is_symlink(own) && (typeError || !fs::exists(target))) {
          site.skipped.push_back("skipped " + quotedPath(entry.path().string()) + ": " +
                                 (typeError == std::errc::too_many_symbolic_link_levels
                                      ? "a loop of symbolic links"
                                      : "a symbolic link to nothing (" + typeError.message() + ")"));
        }
      } else if (entry.path().extension() == kModelExtension && entry.is_regular_file(typeError)) {
        models.insert(entry.path().string());
      }
    }
    if (ec) {
      // The site folder itself must be readable; a subfolder that is not is
      // noted and the rest of the site is built.
      if (folder == fs::path(siteDir)) {
        error = "cannot read the site folder " + quotedPath(siteDir) + ": " + ec.message();
        return false;
      }
      site.unreadableFolders.push_back("cannot read the folder " + quotedPath(folder.string()) + ": " + ec.message());
      ec.clear();
    }
  }
  std::sort(found.begin(), found.end());
  std::sort(site.unreadableFolders.begin(), site.unreadableFolders.end());
  std::sort(site.skipped.begin(), site.skipped.end());
  site.pages.reserve(found.size());
  for (const fs::path& source : found) {
    fs::path within = source.lexically_relative(siteDir);
    fs::path output = fs::path(outDir) / within;
    output.replace_extension(outputExtension);
    std::string model = modelPathFor(source.string());
    if (!models.contains(model)) model.clear();
    const std::string relativeSource = within.generic_string();
    site.pages.push_back(SitePage{source.string(), std::move(model), output.string(), relativeSource,
                                  within.replace_extension(outputExtension).generic_string()});
  }
  return true;
}

int buildSite(const SiteBuildRequest& request, const PageBuild& build) {
  StopSignals signals;
  const RoundResult first = buildRound(request, build, signals, Report::Counts);
  if (!request.watch || first.exitCode == kExitUsage) {
    if (first.stopSignal != 0) signals.endBy(first.stopSignal);
    return first.exitCode;
  }
  if (first.stopSignal != 0) return kExitOk;
  reportError("watching " + quotedPath(request.siteDir) + " for changes; Ctrl-C stops");
  WatchedState seen = WatchedState::take(request.siteDir);
  for (;;) {
    if (signals.waitFor(kWatchInterval) != 0) break;
    WatchedState now = WatchedState::take(request.siteDir);
    if (!now.differsFrom(seen)) continue;
    // Taken before the round: what changes while it builds is seen next time.
    seen = std::move(now);
    if (buildRound(request, build, signals, Report::EachPage).stopSignal != 0) break;
  }
  reportError("stopped watching " + quotedPath(request.siteDir));
  return kExitOk;
}

}  // namespace vx::cli
