// vxsp's one list of stop signals and its ways of taking them, tried in a
// child process of their own (signals are the process's): held back and taken
// when asked, run through a handler, or ending the process by the signal; a
// stop signal the process was started with ignored stays ignored throughout.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "cli/StopSignals.h"

namespace {

using vx::cli::StopSignals;

volatile sig_atomic_t handled = 0;
extern "C" void noteSignal(int signal) { handled = signal; }

// Runs `body` in a child process; answers its wait status.
template <class Body>
int statusOfChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(StopSignals, HeldSignalsAreTakenWhenAskedAndIgnoredOnesStayIgnored) {
  const int status = statusOfChild([] {
    std::signal(SIGHUP, SIG_IGN);  // as under nohup
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    {
      StopSignals signals;
      ::raise(SIGTERM);  // held back: the process goes on
      ::raise(SIGHUP);
      if (signals.take() != SIGTERM) ::_exit(1);
      if (signals.take() != 0) ::_exit(2);  // SIGHUP is not taken: it is ignored
      if (signals.waitFor(std::chrono::milliseconds(20)) != 0) ::_exit(3);
    }
    // The mask is as it was; the pending SIGHUP was dropped, being ignored.
    StopSignals::handleWith(noteSignal);
    ::raise(SIGHUP);
    if (handled != 0) ::_exit(4);
    ::raise(SIGINT);
    if (handled != SIGINT) ::_exit(5);
    {
      const StopSignals::Held held;
      handled = 0;
      ::raise(SIGTERM);
      if (handled != 0) ::_exit(6);
    }
    if (handled != SIGTERM) ::_exit(7);  // delivered once let through
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed";
}

TEST(StopSignals, EndByEndsTheProcessAsTheSignalWould) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(StopSignals::name(signal));
    // Held back and handled before: the end is still the signal's default one.
    const int status = statusOfChild([signal] {
      StopSignals::handleWith(noteSignal);
      StopSignals held;
      StopSignals::endBy(signal);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  }
  EXPECT_EQ(StopSignals::name(SIGTERM), "SIGTERM");
  EXPECT_EQ(StopSignals::name(SIGUSR1), "signal " + std::to_string(SIGUSR1));
}

}  // namespace
