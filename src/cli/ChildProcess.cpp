/*
 * Starts a child program by fork and exec and follows it until it is reaped. start makes a
 * close-on-exec report pipe: if the child's set-up or exec fails, the child writes its errno
 * there, so the parent learns of the failure before start returns. status_ holds the shell-style
 * exit code once waitpid has reaped the child, and running() stays true only while pid_ is set and
 * status_ is empty. ended, wait and the destructor all fill status_ through record, and runToEnd
 * wraps start with an unbounded wait.
 */
#include "cli/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace vx::cli {
namespace {

// Setting the descriptor to -1 makes a second close harmless, since the same descriptors are
// closed on several paths.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child: writes errno to `report` and ends the child.
[[noreturn]] void failInChild(int report) {
  // errno is saved first because the write itself may change it.
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// In the child, between fork and exec: only async-signal-safe calls. A
// failure is written as its errno to `report` (closed on a successful exec).
[[noreturn]] void becomeChild(const char* program, char* const* argv, const ChildProcess::Settings& settings,
                              pid_t parent, int outputWrite, int report) {
  auto fail = [report]() { failInChild(report); };
  if (settings.endsWithParent) {
    // The kernel sends SIGTERM to this child when the thread that forked it ends.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) fail();
    // vxsp may die between fork and prctl, and then no death signal will come, so the child
    // compares its parent with the pid taken before fork.
    if (::getppid() != parent) ::_exit(1);  // vxsp is gone already
  }
  // setpgid(0, 0) puts the child in a new group whose id is its own pid.
  if (settings.ownProcessGroup && ::setpgid(0, 0) != 0) fail();
  // The signal mask and ignored signals survive fork and exec, so both are reset here to give the
  // program default behaviour.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
  const int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0) fail();
  // Without pipeOutput, outputWrite is -1 and standard output stays vxsp's.
  if (outputWrite >= 0 && ::dup2(outputWrite, STDOUT_FILENO) < 0) fail();
  ::execv(program, argv);
  // execv returns only on failure, with errno set.
  failInChild(report);
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (running()) {
    signal(SIGKILL);
    wait();
  }
  closeOutput();
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const Settings& settings, std::string& error) {
  std::vector<char*> argv;
  // execv wants char* const*, so the strings are cast. The pointers stay valid while `arguments`
  // lives, which covers the exec.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int output[2] = {-1, -1};
  int report[2] = {-1, -1};
  // Both pipes are O_CLOEXEC. The output write end reaches the program only as its dup2'd standard
  // output, and the report write end closes at a successful exec.
  if ((settings.pipeOutput && ::pipe2(output, O_CLOEXEC) != 0) || ::pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    closeFd(output[0]);
    closeFd(output[1]);
    return false;
  }
  // The pid is taken before fork so that the child can compare it with getppid.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) becomeChild(program.c_str(), argv.data(), settings, parent, output[1], report[1]);
  // The parent drops its write ends. Otherwise the output reader would never see end of file, and
  // the report read would block after a successful exec.
  closeFd(output[1]);
  closeFd(report[1]);
  if (pid < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    closeFd(output[0]);
    closeFd(report[0]);
    return false;
  }
  pid_ = pid;
  // Clearing status_ makes running() true again.
  status_.reset();
  outputFd_ = output[0];
  // The report pipe closes on exec; an errno on it means exec (or the set-up) failed.
  int childError = 0;
  ssize_t got;
  do {
    // The read answers 0 when exec succeeded, because every write end is closed by then. It
    // answers a full int when the child reported an errno.
    got = ::read(report[0], &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  closeFd(report[0]);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    // The child has already left with 127; waiting reaps it.
    wait();
    closeOutput();
    error = "cannot run '" + program + "': " + std::strerror(childError);
    return false;
  }
  return true;
}

void ChildProcess::closeOutput() { closeFd(outputFd_); }

void ChildProcess::signal(int signal) {
  if (running()) ::kill(pid_, signal);
}

void ChildProcess::record(int waitStatus) {
  // For example, a child killed by SIGKILL (9) records 137. Any other status leaves status_ empty,
  // so the child still counts as running.
  if (WIFEXITED(waitStatus))
    status_ = WEXITSTATUS(waitStatus);
  else if (WIFSIGNALED(waitStatus))
    status_ = 128 + WTERMSIG(waitStatus);
}

bool ChildProcess::ended() {
  if (!running()) return true;
  int waitStatus = 0;
  // With WNOHANG, waitpid answers 0 while the child still runs.
  const pid_t got = ::waitpid(pid_, &waitStatus, WNOHANG);
  if (got == pid_)
    record(waitStatus);
  else if (got < 0 && errno == ECHILD)
    status_ = -1;  // reaped elsewhere: nothing left to wait for
  return !running();
}

bool ChildProcess::wait(std::optional<std::chrono::milliseconds> limit) {
  if (!limit) {
    while (running()) {
      int waitStatus = 0;
      const pid_t got = ::waitpid(pid_, &waitStatus, 0);
      if (got == pid_)
        record(waitStatus);
      else if (got < 0 && errno != EINTR)
        status_ = -1;
    }
    return true;
  }
  // waitpid has no timeout, so a bounded wait polls ended() every 20 ms until the deadline.
  const auto deadline = std::chrono::steady_clock::now() + *limit;
  while (!ended()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int runToEnd(const std::string& program, const std::vector<std::string>& arguments, std::string& error) {
  ChildProcess child;
  if (!child.start(program, arguments, {}, error)) return -1;
  child.wait();
  // The result is -1 only when the wait could not learn how the child ended.
  return child.exitCode();
}

}  // namespace vx::cli
