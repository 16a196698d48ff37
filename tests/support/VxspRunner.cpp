#include "support/VxspRunner.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <gtest/gtest.h>

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// The environment for vxsp. In a sanitizer build a fault found in vxsp must
// not pass for one of its own exit codes, so the sanitizers exit with 86.
std::vector<std::string> childEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!entry.starts_with("ASAN_OPTIONS=") && !entry.starts_with("UBSAN_OPTIONS=")) env.push_back(entry);
  }
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(name);
    env.push_back(std::string(name) + "=" + (value ? std::string(value) + ":" : "") + "exitcode=86");
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchDir::ScratchDir() {
  std::string pattern = (fs::path(testing::TempDir()) / "vxsp-cli-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

namespace {

// Runs vxsp with `args`, standard output and error going to files so that
// neither can fill a pipe while we wait.
RunResult run(const std::vector<std::string>& args, const fs::path& workingDir, bool heldToPermissions) {
  ScratchDir scratch;
  const fs::path outPath = scratch.path() / "stdout";
  const fs::path errPath = scratch.path() / "stderr";
  std::vector<std::string> argv = {VXSP_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv = pointers(argv);
  std::vector<std::string> env = childEnvironment();
  std::vector<char*> cenv = pointers(env);

  RunResult result;
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (heldToPermissions) {
      // Root keeps its user but no longer overrides permissions; a user who
      // is not root has no such right to drop.
      ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
      ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    }
    ::execve(cargv[0], cargv.data(), cenv.data());
    ::_exit(127);
  }
  if (child < 0) return result;
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

}  // namespace

RunResult runVxsp(const std::vector<std::string>& args, const fs::path& workingDir) {
  return run(args, workingDir, false);
}

RunResult runVxspHeldToPermissions(const std::vector<std::string>& args, const fs::path& workingDir) {
  return run(args, workingDir, true);
}

int startVxsp(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {VXSP_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv = pointers(argv);
  std::vector<std::string> env = childEnvironment();
  std::vector<char*> cenv = pointers(env);
  const pid_t child = ::fork();
  if (child == 0) {
    // As started from a terminal: a shell running the tests in the background
    // may have left SIGINT ignored, and an ignored signal stays ignored.
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) std::signal(stop, SIG_DFL);
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) ::_exit(127);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(cargv[0], cargv.data(), cenv.data());
    ::_exit(127);
  }
  return child;
}

int startVxspReadingErrors(const std::vector<std::string>& args, const fs::path& workingDir, int& errors) {
  std::vector<std::string> argv = {VXSP_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv = pointers(argv);
  std::vector<std::string> env = childEnvironment();
  std::vector<char*> cenv = pointers(env);
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) std::signal(stop, SIG_DFL);
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) ::_exit(127);
    if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) ::_exit(127);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(pipe[1], 2);
    ::execve(cargv[0], cargv.data(), cenv.data());
    ::_exit(127);
  }
  ::close(pipe[1]);
  if (child < 0) {
    ::close(pipe[0]);
    return -1;
  }
  errors = pipe[0];
  return child;
}

}  // namespace vx::test
