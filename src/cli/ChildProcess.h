#pragma once
// A program that vxsp starts and waits for: its own build of a page or a
// site, and the Java server behind `vxsp run`. Started with fork and exec,
// so that the child can be put in a process group of its own (a Ctrl-C on
// the terminal then reaches vxsp alone, which stops the child in order) and
// be ended by the kernel should vxsp die without stopping it.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vx::cli {

class ChildProcess {
 public:
  struct Settings {
    bool ownProcessGroup = false;  // not in vxsp's process group: the terminal's signals pass it by
    bool endsWithParent = false;   // SIGTERM when vxsp ends, whichever way it ends
    bool pipeOutput = false;       // standard output into a pipe that outputFd() reads
  };

  ChildProcess() = default;
  // A child still running is sent SIGKILL and waited for: none outlives its owner.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs `program` (a path) with `arguments` (argv[0] first), standard input
  // from /dev/null, standard error shared with vxsp, every signal at its
  // default action. False with `error` set when it cannot be started (no
  // such program, not executable): exec's failure is reported here, not as
  // an exit code.
  bool start(const std::string& program, const std::vector<std::string>& arguments, const Settings& settings,
             std::string& error);

  bool running() const { return pid_ > 0 && !status_; }
  // The read end of the output pipe; -1 without one.
  int outputFd() const { return outputFd_; }
  void closeOutput();

  // Sends `signal` while the child runs.
  void signal(int signal);
  // Whether it has ended, without waiting.
  bool ended();
  // Waits until it ends, at most `limit` when one is given (then false if it
  // still runs). A signal that interrupts the wait does not end it.
  bool wait(std::optional<std::chrono::milliseconds> limit = std::nullopt);
  // Its exit code once ended, as a shell gives it: 128 + N when ended by signal N.
  int exitCode() const { return status_.value_or(-1); }

 private:
  void record(int waitStatus);

  pid_t pid_ = -1;
  int outputFd_ = -1;
  std::optional<int> status_;
};

// Runs `program` to its end (arguments as for ChildProcess::start) and
// answers its exit code; -1 with `error` set when it cannot be started.
int runToEnd(const std::string& program, const std::vector<std::string>& arguments, std::string& error);

}  // namespace vx::cli
