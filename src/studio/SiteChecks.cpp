/*
 * Keeps a check status per page, keyed by the page's relative path, and fills it in on one worker
 * thread. pages() stamps each page and its model by size and change time, drops statuses whose
 * stamps moved, and queues pages that lack a status. work() takes pages off the queue, checks each
 * one outside the lock, and stores the result only when the page's known stamps still equal the
 * ones it took before checking. The map, the queue and the stop flag are shared under one mutex,
 * and the destructor stops the worker and joins it.
 */
#include "studio/SiteChecks.h"

#include <sys/stat.h>

#include <exception>

#include "studio/PageDraft.h"
#include "studio/PageFindings.h"

namespace vx::studio {

// The thread starts in the initializer list, so this relies on worker_ being declared after every
// member that work() touches.
SiteChecks::SiteChecks(const SiteFolder& site) : site_(site), worker_([this] { work(); }) {}

SiteChecks::~SiteChecks() {
  {
    const std::lock_guard lock(mutex_);
    // The flag is set under the lock, so the worker cannot miss it between testing its wait
    // predicate and going to sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

SiteChecks::Stamp SiteChecks::stampOf(const std::string& relative) const {
  std::string error;
  const std::optional<std::string> path = site_.resolve(relative, error);
  struct stat info {};
  // A missing or refused file gets the default stamp with size -1, which no file that exists can
  // match, so a file that appears later counts as changed.
  if (!path || ::lstat(path->c_str(), &info) != 0) return Stamp{};
  return Stamp{static_cast<std::int64_t>(info.st_size),
               static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool SiteChecks::pages(std::vector<SitePageStatus>& pages, std::string& error) {
  std::vector<SitePageEntry> entries;
  if (!site_.pages(entries, error)) return false;
  pages.clear();
  pages.reserve(entries.size());
  std::vector<Stamp> pageStamps;
  std::vector<Stamp> modelStamps;
  pageStamps.reserve(entries.size());
  modelStamps.reserve(entries.size());
  for (const SitePageEntry& entry : entries) {  // outside the lock: the worker goes on meanwhile
    pageStamps.push_back(stampOf(entry.path));
    modelStamps.push_back(stampOf(entry.modelPath));
  }
  bool queued = false;
  {
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Known& known = known_[entries[i].path];
      if (known.page != pageStamps[i] || known.model != modelStamps[i]) {
        known.page = pageStamps[i];
        known.model = modelStamps[i];
        // A moved stamp clears the status, but a check that is already queued or running keeps its
        // queued flag, so the page is not queued twice.
        known.status.reset();
      }
      if (!known.status && !known.queued) {
        known.queued = true;
        queue_.push_back(entries[i]);
        queued = true;
      }
      pages.push_back(SitePageStatus{std::move(entries[i]), known.status});
    }
  }
  if (queued) wake_.notify_all();
  return true;
}

PageStatus SiteChecks::check(const SitePageEntry& entry) const {
  PageStatus status;
  PageDraft page;
  if (!page.open(site_, entry.path, status.failure)) return status;
  if (!page.modelFault().empty()) {
    status.failure = page.modelFault();
    return status;
  }
  try {
    for (const StudioFinding& finding : findPageProblems(page.parse(), page.fileName(), page.modelText())) {
      ++(finding.error ? status.errors : status.warnings);
    }
  } catch (const std::exception& e) {
    status.failure = e.what();
  }
  return status;
}

void SiteChecks::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping takes priority over queued pages, which are left unchecked.
    if (stopping_) return;
    const SitePageEntry entry = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    const Stamp pageStamp = stampOf(entry.path);
    const Stamp modelStamp = stampOf(entry.modelPath);
    PageStatus status = check(entry);
    lock.lock();
    Known& known = known_[entry.path];
    known.queued = false;
    // A page that changed while it was checked is checked again when next asked for.
    if (known.page == pageStamp && known.model == modelStamp) known.status = std::move(status);
  }
}

}  // namespace vx::studio
