#pragma once
// The stop signals of a site build (SIGINT, SIGTERM, SIGHUP, those not
// ignored), held back on every thread while it lives (threads inherit the
// mask of the thread that starts them) and taken by the thread that asks. So
// no handler runs in the middle of a worker's page, and the build ends the way
// it chooses: pages finished, summary printed.
#include <signal.h>

#include <chrono>
#include <string>

namespace vx::cli {

class SiteStopSignals {
 public:
  SiteStopSignals();
  ~SiteStopSignals();
  SiteStopSignals(const SiteStopSignals&) = delete;
  SiteStopSignals& operator=(const SiteStopSignals&) = delete;

  // A stop signal that has arrived, taken; 0 when none has.
  int take();
  // Waits up to `limit` for a stop signal and takes it; 0 when none came.
  int waitFor(std::chrono::milliseconds limit);

  // Ends the process by `signal`, as it would have ended without us.
  [[noreturn]] void endBy(int signal);

  // "SIGINT", "SIGTERM", "SIGHUP".
  static std::string name(int signal);

 private:
  sigset_t held_;
  sigset_t awaited_;
  sigset_t previous_;
};

}  // namespace vx::cli
