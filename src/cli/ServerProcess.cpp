/*
 * Finds and runs the Java server. ServerRuntime::find locates three runtime files and a java
 * program. ServerProcess builds the java command line; start launches the server with its output
 * piped and reads until a "serving URL" line, which it returns. relayOutput forwards later output,
 * and stop ends the process with SIGTERM, then SIGKILL after a limit. start, relayOutput and stop
 * share the `pending_` buffer of partial output; start clears it. runToEnd runs a separate child
 * to its end.
 */
#include "cli/ServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "cli/CliSupport.h"

namespace vx::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kServingPrefix = "serving ";
constexpr const char* kMainClass = "vxserverpage.server.Launcher";

bool isExecutable(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// VXSP_JAVA, when set, is final: if it is not runnable, this is an error with no fallback.
// JAVA_HOME/bin/java is skipped silently if absent, and then the PATH folders are tried in order,
// skipping empty entries.
std::string findJava(std::string& error) {
  if (const char* named = std::getenv("VXSP_JAVA"); named && *named) {
    if (isExecutable(named)) return named;
    error = "VXSP_JAVA names '" + std::string(named) + "', which is not a program that can be run";
    return {};
  }
  if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
    if (const fs::path java = fs::path(home) / "bin" / "java"; isExecutable(java)) return java.string();
  }
  if (const char* path = std::getenv("PATH")) {
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
      if (!folder.empty() && isExecutable(fs::path(folder) / "java")) return (fs::path(folder) / "java").string();
    }
  }
  error =
      "cannot find java on the PATH; install a JDK 17 (scripts/install-deps.sh does) or name the program in "
      "VXSP_JAVA";
  return {};
}

}  // namespace

bool ServerRuntime::find(ServerRuntime& runtime, std::string& error) {
  fs::path folder;
  if (const char* named = std::getenv("VXSP_RUNTIME_DIR"); named && *named) {
    folder = named;
  } else {
    std::error_code ec;
    // If the link cannot be read, the path is empty and the folder becomes "runtime", relative to
    // the current folder.
    folder = fs::read_symlink("/proc/self/exe", ec).parent_path() / "runtime";
  }
  for (const char* name : {"vxsp-server.jar", "vxsp-server.classpath", "vxsp-runtime.jar"}) {
    std::error_code ec;
    if (!fs::is_regular_file(folder / name, ec)) {
      error = "the server's files are not in " + quotedPath(folder.string()) + ": " + name +
              " is missing (build the project with a JDK installed, or name their folder in VXSP_RUNTIME_DIR)";
      return false;
    }
  }
  std::string classPath;
  if (!readUtf8File((folder / "vxsp-server.classpath").string(), classPath, error)) return false;
  while (!classPath.empty() && (classPath.back() == '\n' || classPath.back() == '\r')) classPath.pop_back();
  runtime.classPath = (folder / "vxsp-server.jar").string() + (classPath.empty() ? "" : ":" + classPath);
  runtime.runtimeJar = (folder / "vxsp-runtime.jar").string();
  // findJava fills `error` when it fails, and an empty java path makes find answer false.
  runtime.java = findJava(error);
  return !runtime.java.empty();
}

std::vector<std::string> ServerProcess::commandLine(const std::vector<std::string>& arguments) const {
  std::vector<std::string> line = {runtime_.java, "-cp", runtime_.classPath, kMainClass};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return line;
}

std::string ServerProcess::start(const std::vector<std::string>& arguments, std::chrono::seconds startLimit,
                                 int stopFd) {
  // Drops output left over from an earlier start of the same object, such as when the server is
  // restarted.
  pending_.clear();
  std::string error;
  if (!process_.start(runtime_.java, commandLine(arguments), {true, true, true}, error)) {
    reportError(error);
    return {};
  }
  const auto deadline = std::chrono::steady_clock::now() + startLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd watched[2] = {{process_.outputFd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
    // The 200 ms timeout lets the deadline be checked. With no stop descriptor, only the output is
    // watched.
    const int ready = ::poll(watched, stopFd >= 0 ? 2 : 1, 200);
    if (ready < 0 && errno != EINTR) break;
    if (stopFd >= 0 && (watched[1].revents & POLLIN)) break;
    std::string line;
    bool closed = false;
    while (readLine(line, closed)) {
      // Lines before the serving line are echoed. Anything read after it stays in `pending_` for
      // relayOutput.
      if (line.starts_with(kServingPrefix)) return line.substr(kServingPrefix.size());
      std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    // The output ended before any serving line, so the server has exited; wait collects it so that
    // exitCode can report it.
    if (closed) {
      process_.wait();
      process_.closeOutput();
      return {};
    }
  }
  // Reached on timeout, on a poll error or on a stop signal.
  stop(std::chrono::seconds(10));
  return {};
}

int ServerProcess::runToEnd(const std::vector<std::string>& arguments) {
  std::string error;
  ChildProcess child;
  // Returns -1 when the child cannot be started; otherwise it waits for the child and answers its
  // exit code.
  if (!child.start(runtime_.java, commandLine(arguments), {false, true, false}, error)) {
    reportError(error);
    return -1;
  }
  child.wait();
  return child.exitCode();
}

// Answers one line at a time and never blocks. It returns false when no whole line is ready yet,
// or when the output has ended; `closed` is set only at the end.
bool ServerProcess::readLine(std::string& line, bool& closed) {
  for (;;) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    if (process_.outputFd() < 0) {
      closed = true;
      return false;
    }
    pollfd readable{process_.outputFd(), POLLIN, 0};
    if (::poll(&readable, 1, 0) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(process_.outputFd(), buffer, sizeof buffer);
    // A read interrupted by a signal is simply retried.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The end: a last line without its line feed still counts.
      closed = true;
      process_.closeOutput();
      if (pending_.empty()) return false;
      line = std::move(pending_);
      pending_.clear();
      return true;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

bool ServerProcess::relayOutput() {
  std::string line;
  bool closed = false;
  while (readLine(line, closed)) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  // Answers false once the server's output has ended.
  return !closed;
}

// Sends SIGTERM, then relays output until the pipe closes or the limit passes, and waits out what
// is left of the limit. With a limit of 30 s and the pipe closing after 4 s, the wait is up to 26
// s. A negative remainder becomes 0.
int ServerProcess::stop(std::chrono::seconds limit) {
  process_.signal(SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (process_.outputFd() >= 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd readable{process_.outputFd(), POLLIN, 0};
    ::poll(&readable, 1, 100);
    relayOutput();
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (!process_.wait(std::max(left, std::chrono::milliseconds(0)))) {
    reportError("the server did not stop within " + std::to_string(limit.count()) + " s; it is killed");
    // SIGKILL is followed by a wait with no limit.
    process_.signal(SIGKILL);
    process_.wait();
  }
  process_.closeOutput();
  return process_.exitCode();
}

}  // namespace vx::cli
