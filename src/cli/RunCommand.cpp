// vxsp run: serves a site folder while its author works on it. Builds every
// page (as JSP, or with --target js as server JavaScript) into a web
// application in a work folder (ServedSite.h), starts the
// Java server on 127.0.0.1 (ServerProcess.h), prints the URL, then looks at
// the site folder about twice a second and builds again the pages whose
// source or object model text changed (the server compiles a changed page on
// its next request); a changed component source (WEB-INF/src) starts the
// server again, on the same port, as component classes are compiled when it
// starts. SIGINT, SIGTERM and SIGHUP stop the server in order: it checks that
// every live session serialises, reports that, and ends.
//
// With --war OUT.war the site is built the same way and written as a WAR for
// a standalone Tomcat 10 instead of being served.
//
// The work folder keeps what outlives one run: the site's secret, Tomcat's
// files and the compiled pages. It is marked as vxsp's by a file .vxsp-work;
// a folder that holds other things is refused, as the built site in it is
// made anew at every start.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/RunWorkFolder.h"
#include "cli/ServedSite.h"
#include "cli/ServerProcess.h"
#include "cli/SiteSnapshot.h"
#include "cli/StopSignals.h"
#include "platform/AtomicFile.h"

namespace vx::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kWorkMarker = ".vxsp-work";
constexpr auto kWatchInterval = std::chrono::milliseconds(500);
constexpr auto kStartLimit = std::chrono::seconds(120);  // the server gives up its start after this
constexpr auto kStopLimit = std::chrono::seconds(30);

struct RunOptions {
  std::string site;
  unsigned port = 8080;
  std::string work;
  std::string war;
  std::string target = "jsp";
};

ServedTarget servedTarget(const RunOptions& options) {
  return options.target == "js" ? ServedTarget::JavaScript : ServedTarget::Jsp;
}

// The stop signals, turned into a readable pipe that poll() can watch next to
// the server's output.
class StopPipe {
 public:
  StopPipe() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
    writeEnd_ = pipe_[1];
    StopSignals::handleWith(&StopPipe::arrived);
  }
  StopPipe(const StopPipe&) = delete;
  StopPipe& operator=(const StopPipe&) = delete;

  int fd() const { return pipe_[0]; }
  bool arrived() const {
    pollfd readable{pipe_[0], POLLIN, 0};
    return ::poll(&readable, 1, 0) > 0;
  }

 private:
  static void arrived(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd_, &byte, 1);
    errno = saved;
  }

  static inline int writeEnd_ = -1;
  int pipe_[2] = {-1, -1};
};

// The work folder is vxsp's when it is new, empty, or marked; false with
// `error` otherwise. Checks only; nothing is made.
bool checkWorkFolder(const fs::path& work, std::string& error) {
  std::error_code ec;
  if (!fs::exists(work, ec)) return true;
  if (!fs::is_directory(work, ec)) {
    error = "the work folder " + quotedPath(work.string()) + " is not a folder";
    return false;
  }
  if (fs::exists(work / kWorkMarker, ec) || fs::is_empty(work, ec)) return true;
  error = "the work folder " + quotedPath(work.string()) + " holds files that are not vxsp's (it has no " +
          kWorkMarker + "); name a new or empty folder with --work";
  return false;
}

bool makeWorkFolder(const fs::path& work, std::string& error) {
  std::error_code ec;
  fs::create_directories(work, ec);
  // Written whole or not at all; a marker that cannot be written is found
  // missing below.
  if (!ec) {
    AtomicFile::replace((work / kWorkMarker).string(),
                        "A work folder of vxsp run: the built site is made anew at each start.\n",
                        0666 & ~fileCreationMask());
  }
  if (ec || !fs::exists(work / kWorkMarker, ec)) {
    error = "cannot make the work folder " + quotedPath(work.string()) + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

// A port that another program listens on is named before anything is built;
// the server names it too, should the port be taken in between.
bool portIsFree(unsigned port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return true;  // the server will say what is wrong
  const int yes = 1;
  ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, kLoopback, &address.sin_addr);
  const bool bound = ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const bool inUse = !bound && errno == EADDRINUSE;
  ::close(probe);
  return !inUse;
}

// The server's port from the URL it printed: "http://127.0.0.1:PORT/".
unsigned portOf(const std::string& url) {
  const auto colon = url.rfind(':');
  return colon == std::string::npos ? 0 : static_cast<unsigned>(std::strtoul(url.c_str() + colon + 1, nullptr, 10));
}

// The exit code of vxsp for a server that ended with `code`: bad input stays
// bad input, every other failure is a failure.
int exitCodeFor(int code) { return code == kExitOk ? kExitOk : code == kExitUsage ? kExitUsage : kExitFailureStatus; }

std::vector<std::string> launcherArguments(const ServerRuntime& runtime, const fs::path& webapp, const fs::path& work) {
  return {"--webapp",      webapp.string(),    "--work",          work.string(),
          "--runtime-jar", runtime.runtimeJar, "--start-timeout", std::to_string(kStartLimit.count())};
}

// Names the first pages' addresses, so that a small site can be opened from the terminal.
void listPages(const std::string& url, const std::vector<std::string>& pages) {
  constexpr std::size_t kListed = 10;
  for (std::size_t i = 0; i < pages.size() && i < kListed; ++i)
    std::fprintf(stderr, "  %s%s\n", url.c_str(), pages[i].c_str());
  if (pages.size() > kListed) std::fprintf(stderr, "  and %zu pages more\n", pages.size() - kListed);
}

int serve(const RunOptions& options, const ServerRuntime& runtime, ServedSite& site, const fs::path& work,
          SiteSnapshot snapshot, StopPipe& stop) {
  ServerProcess server(runtime);
  std::vector<std::string> arguments = launcherArguments(runtime, site.webapp(), work);
  auto startServer = [&](unsigned port) {
    std::vector<std::string> withPort = arguments;
    withPort.insert(withPort.end(), {"--port", std::to_string(port)});
    // The server's own limit comes first; this one is for a server that hangs before it can keep time.
    return server.start(withPort, kStartLimit + std::chrono::seconds(15), stop.fd());
  };
  std::string url = startServer(options.port);
  if (url.empty()) {
    if (stop.arrived()) return kExitOk;
    reportError("the server did not start");
    return exitCodeFor(server.exitCode());
  }
  // The address is left in the work folder while the site is served, for the studio's links.
  ServedAddress served(work);
  served.set(url);
  std::printf("%s\n", url.c_str());
  std::fflush(stdout);
  reportError("serving " + quotedPath(options.site) + " at " + url + "; pages are built again when they change; " +
              "Ctrl-C stops");
  listPages(url, ServedSite::pageAddresses(snapshot, servedTarget(options)));

  for (;;) {
    pollfd watched[2] = {{stop.fd(), POLLIN, 0}, {server.outputFd(), POLLIN, 0}};
    ::poll(watched, 2, static_cast<int>(kWatchInterval.count()));
    if (stop.arrived()) {
      const int stopped = server.stop(kStopLimit);
      if (stopped != kExitOk)
        reportError("the server reported failures as it stopped (exit code " + std::to_string(stopped) + ")");
      return stopped == kExitOk ? kExitOk : kExitFailureStatus;
    }
    if (!server.relayOutput() || server.ended()) {
      server.stop(kStopLimit);
      reportError("the server ended by itself (exit code " + std::to_string(server.exitCode()) + ")");
      return kExitFailureStatus;
    }
    SiteSnapshot now = SiteSnapshot::take(options.site);
    const SiteChanges changes = now.changesSince(snapshot);
    snapshot = std::move(now);
    if (changes.empty() || !site.apply(changes)) continue;
    // Component classes are compiled as the server starts: start it again where it was.
    reportError("component sources changed: the server starts again (its sessions end)");
    const unsigned port = portOf(url);
    server.stop(kStopLimit);
    url = startServer(port);
    if (url.empty()) {
      if (stop.arrived()) return kExitOk;
      reportError("the server did not start again; mend the component sources and run vxsp run again");
      return exitCodeFor(server.exitCode());
    }
    served.set(url);
    reportError("serving again at " + url);
  }
}

int runRun(const RunOptions& options) {
  std::error_code ec;
  if (!fs::is_directory(options.site, ec)) {
    return usageError("the site folder " + quotedPath(options.site) + " does not exist or is not a folder");
  }
  const fs::path site = fs::absolute(options.site, ec).lexically_normal();
  ServerRuntime runtime;
  std::string error;
  if (!ServerRuntime::find(runtime, error)) return usageError(error);
  const fs::path work = options.work.empty()
                            ? defaultWorkFolder(site, servedTarget(options) == ServedTarget::JavaScript)
                            : fs::absolute(options.work, ec);
  if (!checkWorkFolder(work, error)) return usageError(error);
  if (options.war.empty() && options.port != 0 && !portIsFree(options.port)) {
    return usageError("port " + std::to_string(options.port) + " on " + kLoopback +
                      " is in use; choose another with --port, or --port 0 for a free one");
  }
  std::error_code selfError;
  const std::string vxsp = fs::read_symlink("/proc/self/exe", selfError).string();
  if (selfError) return usageError("cannot find the vxsp program itself: " + selfError.message());

  StopPipe stop;
  if (!makeWorkFolder(work, error)) return usageError(error);
  ServedSite served(site, work / "site", vxsp, servedTarget(options));
  SiteSnapshot snapshot = SiteSnapshot::take(site);
  const int built = served.buildAll(snapshot);
  if (built == kExitUsage) return built;
  if (stop.arrived()) return kExitOk;

  if (!options.war.empty()) {
    if (built != kExitOk) return usageError("the WAR is not written, as pages of the site failed to build");
    ServerProcess packager(runtime);
    const fs::path war = fs::absolute(options.war, ec);
    std::vector<std::string> arguments = launcherArguments(runtime, served.webapp(), work);
    arguments.insert(arguments.end(), {"--package", war.string()});
    const int packaged = packager.runToEnd(arguments);
    return packaged < 0 ? kExitFailureStatus : exitCodeFor(packaged);
  }
  return serve(options, runtime, served, work, std::move(snapshot), stop);
}

}  // namespace

Command addRunCommand(CLI::App& app) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* command = app.add_subcommand(
      "run",
      "Serve a site folder on 127.0.0.1 with an embedded Tomcat while you work on it: build every page as JSP (or "
      "server JavaScript) into a work folder, print the URL, build pages again when their source or model changes; "
      "Ctrl-C stops. With --war, write the built site as a WAR for a standalone Tomcat 10 instead");
  command
      ->add_option("--target", options->target,
                   "What the pages are built as: jsp (default) or js, server JavaScript pages (.zhtml), which "
                   "also answer the .jsp addresses the site's pages link to")
      ->transform(CLI::IsMember({"jsp", "js"}, CLI::ignore_case));
  command->add_option("--port", options->port, "Port on 127.0.0.1 (default 8080; 0 for a free one)")
      ->check(CLI::Range(0, 65535));
  command->add_option(
      "--work", options->work,
      "Work folder: the built site, the site's secret, the server's files (default: "
      "$XDG_STATE_HOME/vxserverpage/run/SITE-HASH, with -js for the js target; ~/.local/state without it)");
  command->add_option("--war", options->war, "Write the built site, with the runtime, as this WAR and end");
  command
      ->add_option("SITEDIR", options->site,
                   "Site folder: pages (*.html, *.htm) with their .vxmodel beside them, other files served as "
                   "they are, component classes' Java sources in WEB-INF/src")
      ->required();
  command->footer(
      "The server is Java: vxsp-server.jar, vxsp-server.classpath and vxsp-runtime.jar in the folder runtime/ "
      "beside vxsp (the build folder), or in the folder named by VXSP_RUNTIME_DIR; java is VXSP_JAVA, else "
      "$JAVA_HOME/bin/java, else the one on the PATH. Exit code 0 after a clean stop, 1 when the server failed or "
      "a session did not serialise, 2 for a missing folder, java or jar, a port in use or a work folder that is "
      "not vxsp's.");
  return {command, [options] { return runRun(*options); }};
}

}  // namespace vx::cli
