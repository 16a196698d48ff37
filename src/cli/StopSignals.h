#pragma once
// The signals that ask vxsp to stop, SIGINT, SIGTERM and SIGHUP, and the three
// ways vxsp takes them, one list for all:
//  - held back and taken when the program asks (an object of this class): a
//    site build holds them on every thread while it lives (threads inherit
//    the mask of the thread that starts them), so no handler runs in the
//    middle of a worker's page, and the build ends the way it chooses: pages
//    finished, summary printed;
//  - a handler of the caller's (handleWith): an output's temporary files
//    removed before the process ends, or `vxsp run` told through a pipe;
//  - held back for a few steps that must not be split (Held).
// A stop signal that was ignored when vxsp started (nohup) stays ignored in
// every way.
#include <signal.h>

#include <chrono>
#include <string>

namespace vx::cli {

class StopSignals {
 public:
  // Holds the stop signals back on this thread while the object lives.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // A stop signal that has arrived, taken; 0 when none has.
  int take();
  // Waits up to `limit` for a stop signal and takes it; 0 when none came.
  int waitFor(std::chrono::milliseconds limit);

  // Ends the process by `signal`, as it would have ended without us, its
  // buffered output written out first.
  [[noreturn]] static void endBy(int signal);
  // The same from a signal handler: nothing but async-signal-safe calls, so
  // buffered output is not written.
  [[noreturn]] static void endFromHandler(int signal) noexcept;

  // Runs `handler` on every stop signal that is not ignored, with all stop
  // signals held back while it runs.
  static void handleWith(void (*handler)(int));

  // "SIGINT", "SIGTERM", "SIGHUP".
  static std::string name(int signal);

  // Holds the stop signals back on this thread for a scope, so that a few
  // steps (files moved into place as a set) are never left half done.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    sigset_t previous_;
  };

 private:
  sigset_t awaited_;
  sigset_t previous_;
};

}  // namespace vx::cli
