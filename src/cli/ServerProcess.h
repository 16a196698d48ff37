#pragma once
// The Java server behind `vxsp run` (runtime/server/): found beside vxsp,
// started, waited for until it serves, and stopped.
//
// Where its files are: the folder `runtime/` beside the vxsp program (as in
// the build folder), or the folder named by VXSP_RUNTIME_DIR, holds
// vxsp-server.jar, vxsp-server.classpath (one line: the class path of the
// jars it runs on, Tomcat's from the system) and vxsp-runtime.jar. The Java
// program is VXSP_JAVA when set, else $JAVA_HOME/bin/java, else `java` on
// the PATH.
#include <chrono>
#include <string>
#include <vector>

#include "cli/ChildProcess.h"

namespace vx::cli {

struct ServerRuntime {
  std::string java;        // the Java program
  std::string classPath;   // vxsp-server.jar and the jars it runs on
  std::string runtimeJar;  // vxsp-runtime.jar, which each site gets in WEB-INF/lib

  // Finds the files; false with `error` saying what is missing and where it was looked for.
  static bool find(ServerRuntime& runtime, std::string& error);
};

class ServerProcess {
 public:
  explicit ServerProcess(ServerRuntime runtime) : runtime_(std::move(runtime)) {}

  // Runs the server with `arguments` (the launcher's options) in a process
  // group of its own, and waits until it says it serves (at most
  // `startLimit`), or ends, or `stopFd` turns readable (a stop was asked
  // for). Answers the URL it serves; empty when it did not come up (then it
  // has ended, its exit code in exitCode()).
  std::string start(const std::vector<std::string>& arguments, std::chrono::seconds startLimit, int stopFd);

  // Runs the server with `arguments` to its end (packaging a WAR) and answers
  // its exit code; -1 when it could not be started.
  int runToEnd(const std::vector<std::string>& arguments);

  // The read end of the server's output, for poll(); -1 when not running.
  int outputFd() const { return process_.outputFd(); }
  // Passes on what the server has written since (complete lines, on vxsp's
  // standard output). False once its output has closed: it has ended.
  bool relayOutput();
  // Whether the server has ended.
  bool ended() { return process_.ended(); }

  // Asks the server to stop (SIGTERM: it checks the sessions, then stops),
  // passes its last words on and waits for it; SIGKILL when it takes longer
  // than `limit`. Answers its exit code.
  int stop(std::chrono::seconds limit);
  int exitCode() const { return process_.exitCode(); }

 private:
  std::vector<std::string> commandLine(const std::vector<std::string>& arguments) const;
  bool readLine(std::string& line, bool& closed);

  ServerRuntime runtime_;
  ChildProcess process_;
  std::string pending_;  // output read but not yet a whole line
};

}  // namespace vx::cli
