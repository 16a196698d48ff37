#pragma once
// Running the built vxsp binary from a test, as a script calling it would.
#include <filesystem>
#include <string>
#include <vector>

namespace vx::test {

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

struct RunResult {
  int exitCode = -1;  // -1 when vxsp could not be run or did not exit normally
  std::string out;
  std::string err;
};

// A directory of its own for each test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs vxsp (VXSP_PATH) with `args`, in `workingDir` when one is given,
// standard input from /dev/null; standard output and error are collected in full.
RunResult runVxsp(const std::vector<std::string>& args, const std::filesystem::path& workingDir = {});

// Like runVxsp, but vxsp is held to the files' permissions even when the
// tests run as root (it loses the right to override them), so that a folder
// of mode 000 cannot be read.
RunResult runVxspHeldToPermissions(const std::vector<std::string>& args, const std::filesystem::path& workingDir = {});

// Starts vxsp with `args` and does not wait for it (its output goes to
// /dev/null, the stop signals have their default action); the caller waits
// for the process id it answers (-1 on failure).
int startVxsp(const std::vector<std::string>& args);

// Like startVxsp, but vxsp's standard error goes into a pipe whose read end
// is `errors` (the caller closes it), and it runs in `workingDir`.
int startVxspReadingErrors(const std::vector<std::string>& args, const std::filesystem::path& workingDir, int& errors);

}  // namespace vx::test
