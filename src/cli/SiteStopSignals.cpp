/*
 * Blocks SIGINT, SIGTERM and SIGHUP on the constructing thread for the object's lifetime, and the
 * destructor puts back the mask that was there before. take and waitFor pull a pending one out
 * synchronously with sigtimedwait, but only among those not ignored when the object was built.
 * endBy then ends the process with the default action of the signal that was taken.
 */
#include "cli/SiteStopSignals.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace vx::cli {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

SiteStopSignals::SiteStopSignals() {
  sigemptyset(&held_);
  sigemptyset(&awaited_);
  // Every stop signal is held, an ignored one too, but only those not ignored join awaited_, so a
  // wait never returns one the caller ignores.
  for (const int signal : kStopSignals) {
    sigaddset(&held_, signal);
    struct sigaction current {};
    // A signal the caller ignores (nohup) stays ignored.
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaddset(&awaited_, signal);
  }
  ::pthread_sigmask(SIG_BLOCK, &held_, &previous_);
}

SiteStopSignals::~SiteStopSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int SiteStopSignals::take() { return waitFor(std::chrono::milliseconds(0)); }

int SiteStopSignals::waitFor(std::chrono::milliseconds limit) {
  // A limit of 1500 ms gives 1 s and 500,000,000 ns; 0 ms gives a zero timespec, so take polls
  // without blocking.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>(std::chrono::nanoseconds(limit - seconds).count())};
  for (;;) {
    // After EINTR the wait starts over with the full limit.
    const int signal = ::sigtimedwait(&awaited_, nullptr, &wait);
    if (signal > 0) return signal;
    if (errno != EINTR) return 0;  // EAGAIN: none came in time
  }
}

void SiteStopSignals::endBy(int signal) {
  std::fflush(nullptr);
  // The default action comes back before the unblock, so the raised signal ends the process rather
  // than being held or ignored.
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);  // not reached: the default action of a stop signal ends the process
}

std::string SiteStopSignals::name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

}  // namespace vx::cli
