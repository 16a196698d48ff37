/*
 * Keeps SIGINT, SIGTERM and SIGHUP in one list for three ways of taking them. An object blocks all
 * three on its thread and waits synchronously for those not ignored at construction. handleWith
 * installs a caller's handler instead. Held blocks all three for a scope, and both restore the
 * earlier mask on destruction. endBy flushes stdio and hands over to endFromHandler, which resets
 * the default action, unblocks only that signal and raises it.
 */
#include "cli/StopSignals.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace vx::cli {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t allStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kStopSignals) sigaddset(&signals, signal);
  return signals;
}

// Whether the process ignores `signal`: so it was started (nohup), as vxsp
// ignores none of them itself.
bool isIgnored(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

StopSignals::StopSignals() {
  sigemptyset(&awaited_);
  for (const int signal : kStopSignals) {
    // The ignored test is made once, here; a disposition changed later does not alter awaited_.
    if (!isIgnored(signal)) sigaddset(&awaited_, signal);
  }
  // All three are blocked, ignored ones too, while only the awaited ones can be returned by
  // waitFor.
  const sigset_t held = allStopSignals();
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

StopSignals::~StopSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int StopSignals::take() { return waitFor(std::chrono::milliseconds(0)); }

int StopSignals::waitFor(std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>(std::chrono::nanoseconds(limit - seconds).count())};
  for (;;) {
    const int signal = ::sigtimedwait(&awaited_, nullptr, &wait);
    if (signal > 0) return signal;
    if (errno != EINTR) return 0;  // EAGAIN: none came in time
  }
}

void StopSignals::endBy(int signal) {
  std::fflush(nullptr);
  endFromHandler(signal);
}

void StopSignals::endFromHandler(int signal) noexcept {
  // sigaction with an empty sa_mask, not std::signal, keeps this path to the calls a handler may
  // make.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signal, &defaultAction, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // not reached: the default action of a stop signal ends the process
}

void StopSignals::handleWith(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // With all stop signals in sa_mask, a second stop signal waits until the handler returns instead
  // of interrupting it.
  action.sa_mask = allStopSignals();
  for (const int signal : kStopSignals) {
    // Ignored is checked at the time of this call, so a nohup-ignored signal keeps SIG_IGN.
    if (!isIgnored(signal)) ::sigaction(signal, &action, nullptr);
  }
}

std::string StopSignals::name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

StopSignals::Held::Held() {
  // Nested Held objects restore in reverse order: the inner one's previous_ already has all three
  // blocked, so its destructor leaves them blocked until the outer one ends.
  const sigset_t held = allStopSignals();
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

StopSignals::Held::~Held() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vx::cli
