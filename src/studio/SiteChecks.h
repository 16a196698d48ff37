#pragma once
// The check status of every page of the site for the site list, found on a
// thread of its own so that the list shows at once and the statuses follow.
// A status is kept until the page or its model changes on disk (by size or
// time of change).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "studio/SiteFolder.h"

namespace vx::studio {

struct PageStatus {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::string failure;  // the page or its model cannot be read: why
};

struct SitePageStatus {
  SitePageEntry page;
  std::optional<PageStatus> status;  // none while it is being found
};

class SiteChecks {
 public:
  explicit SiteChecks(const SiteFolder& site);
  ~SiteChecks();  // stops the thread
  SiteChecks(const SiteChecks&) = delete;
  SiteChecks& operator=(const SiteChecks&) = delete;

  // The site's pages with the statuses known now; pages whose status is
  // unknown or out of date are checked next. False with `error` set when the
  // folder cannot be read.
  bool pages(std::vector<SitePageStatus>& pages, std::string& error);

 private:
  struct Stamp {
    std::int64_t size = -1;
    std::int64_t changed = 0;  // nanoseconds
    bool operator==(const Stamp&) const = default;
  };
  struct Known {
    Stamp page;
    Stamp model;
    std::optional<PageStatus> status;
    bool queued = false;
  };

  Stamp stampOf(const std::string& relative) const;
  PageStatus check(const SitePageEntry& page) const;
  void work();

  const SiteFolder& site_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Known> known_;
  std::deque<SitePageEntry> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vx::studio
