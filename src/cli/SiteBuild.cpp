#include "cli/SiteBuild.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "cli/CliSupport.h"
#include "cli/PageFile.h"
#include "cli/ProgressBar.h"

namespace vx::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

bool isPageName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".html" || extension == ".htm";
}

std::string signalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

enum class Outcome { NotBuilt, Built, Failed };

struct PageResult {
  Outcome outcome = Outcome::NotBuilt;
  std::vector<std::string> messages;
};

// The stop signals are held back on every thread of the run (threads inherit
// the mask of the thread that starts them); the main thread takes them with
// sigtimedwait between redraws. So no handler runs in the middle of a worker's
// page, and the run ends the way it chooses: pages finished, summary printed.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&held_);
    sigemptyset(&awaited_);
    for (const int signal : kStopSignals) {
      sigaddset(&held_, signal);
      struct sigaction current {};
      // A signal the caller ignores (nohup) stays ignored.
      if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaddset(&awaited_, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &held_, &previous_);
  }
  ~StopSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // A stop signal that has arrived, taken; 0 when none has.
  int take() {
    const timespec now{0, 0};
    const int signal = ::sigtimedwait(&awaited_, nullptr, &now);
    return signal > 0 ? signal : 0;
  }

  // Ends the process by `signal`, as it would have ended without us.
  [[noreturn]] void endBy(int signal) {
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);  // not reached: the default action of a stop signal ends the process
  }

 private:
  sigset_t held_;
  sigset_t awaited_;
  sigset_t previous_;
};

// A message that is a note (an encoding guessed, a page written in UTF-8) or
// a warning (a page without a model), not a reason for a failure.
bool isNote(std::string_view message) { return message.starts_with("note: ") || message.starts_with("warning: "); }

class SiteRun {
 public:
  SiteRun(const SiteContents& site, const PageBuild& build, unsigned workers)
      : site_(site), pages_(site.pages), build_(build), results_(site.pages.size()), stretches_(workers) {}

  // Two pages that would write one output: the later one fails unbuilt.
  void refuseSharedOutputs() {
    std::map<std::string, std::size_t> firstWriter;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const auto [first, added] = firstWriter.emplace(pages_[i].output, i);
      if (added) continue;
      results_[i].outcome = Outcome::Failed;
      results_[i].messages.push_back(quotedPath(pages_[first->second].source) + " and " +
                                     quotedPath(pages_[i].source) + " would both be written to " +
                                     quotedPath(pages_[i].output) + "; rename one of them");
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
    const std::size_t stretch = taken < shortLength * stretches_ ? taken % stretches_ : taken - shortLength * stretches_;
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
      const bool allFinished =
          finished_.wait_for(hold, kRedrawInterval, [&] { return finishedWorkers_ == workers; });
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

  // Prints each failure and note in page order and the counts. The workers
  // are done and every built page placed.
  void summarise(int stopSignal, double seconds) {
    for (auto& [index, error] : placementErrors_) {
      results_[index].outcome = Outcome::Failed;
      results_[index].messages.push_back(std::move(error));
    }
    placementErrors_.clear();
    for (const std::string& folder : site_.unreadableFolders) reportError(folder + "; its pages were not built");
    for (const std::string& skipped : site_.skipped) reportError(skipped);
    std::size_t built = 0;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const PageResult& result = results_[i];
      if (result.outcome == Outcome::Built) {
        ++built;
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
      }
    }
    std::string counts = "built " + std::to_string(built) + " of " + std::to_string(pages_.size()) + " pages";
    std::vector<std::string> shortfalls;
    if (failed > 0) shortfalls.push_back(std::to_string(failed) + " failed");
    if (const std::size_t folders = site_.unreadableFolders.size(); folders > 0) {
      shortfalls.push_back(std::to_string(folders) + (folders == 1 ? " folder" : " folders") + " not read");
    }
    for (std::size_t i = 0; i < shortfalls.size(); ++i) counts += (i == 0 ? " (" : ", ") + shortfalls[i];
    if (!shortfalls.empty()) counts += ")";
    if (stopSignal != 0) {
      reportError("stopped by " + signalName(stopSignal) + ": " + counts + "; the other pages were not written");
      return;
    }
    char time[64];
    std::snprintf(time, sizeof time, " in %.1f s", seconds);
    reportError(counts + time);
  }

  bool allBuilt() const {
    const auto built = [](const PageResult& r) { return r.outcome == Outcome::Built; };
    return site_.unreadableFolders.empty() && std::all_of(results_.begin(), results_.end(), built);
  }

 private:
  void buildOne(std::size_t index, PageResult& result) {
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
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<bool> stopping_{false};
  OutputBatch batch_;
  std::vector<std::pair<std::size_t, std::string>> placementErrors_;  // page index, message
  std::mutex mutex_;
  std::condition_variable finished_;
  unsigned finishedWorkers_ = 0;
};

}  // namespace

bool findSitePages(const std::string& siteDir, const std::string& outDir, const std::string& outputExtension,
                   SiteContents& site, std::string& error) {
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
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    fs::directory_iterator entries(folder, ec);
    for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
      const fs::directory_entry& entry = *entries;
      std::error_code typeError;
      const fs::file_status own = entry.symlink_status(typeError);
      if (fs::is_directory(own)) {
        folders.push_back(entry.path());  // a real folder; one behind a link is not entered
      } else if (isPageName(entry.path())) {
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
    fs::path output = fs::path(outDir) / source.lexically_relative(siteDir);
    output.replace_extension(outputExtension);
    std::string model = modelPathFor(source.string());
    if (!models.contains(model)) model.clear();
    site.pages.push_back(SitePage{source.string(), std::move(model), output.string()});
  }
  return true;
}

int buildSite(const SiteContents& site, const SiteBuildSettings& settings, const PageBuild& build) {
  const std::vector<SitePage>& pages = site.pages;
  const auto start = std::chrono::steady_clock::now();
  const unsigned wanted = std::max(1u, std::min<unsigned>(settings.workers, static_cast<unsigned>(pages.size())));
  SiteRun run(site, build, wanted);
  run.refuseSharedOutputs();

  StopSignals signals;
  std::optional<ProgressBar> bar;
  if (settings.progress && !pages.empty()) bar.emplace(STDERR_FILENO, pages.size());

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

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.summarise(stopSignal, seconds);
  if (stopSignal != 0) signals.endBy(stopSignal);
  return run.allBuilt() ? kExitOk : kExitFailureStatus;
}

}  // namespace vx::cli
