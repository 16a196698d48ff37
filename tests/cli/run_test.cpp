// vxsp run: what it refuses before it builds or starts anything (exit code 2,
// a message naming the cause, no work folder made), and the site snapshot it
// watches a site folder with. Serving a site is tested end to end by the
// browser tests (tests/browser).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/SiteSnapshot.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Sets an environment variable for the life of the object (vxsp inherits it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A socket listening on a free loopback port, as another server would.
class TakenPort {
 public:
  TakenPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~TakenPort() { ::close(fd_); }
  TakenPort(const TakenPort&) = delete;
  TakenPort& operator=(const TakenPort&) = delete;
  unsigned port() const { return port_; }

 private:
  int fd_ = -1;
  unsigned port_ = 0;
};

// A folder that looks like the server's files to vxsp (it only checks they are there).
fs::path fakeRuntime(const fs::path& root) {
  const fs::path runtime = root / "runtime";
  for (const char* name : {"vxsp-server.jar", "vxsp-server.classpath", "vxsp-runtime.jar"})
    writeFile(runtime / name, "");
  return runtime;
}

TEST(Run, RefusesBeforeWritingAnything) {
  ScratchDir scratch;
  const fs::path site = scratch.path() / "site";
  writeFile(site / "page.html", "<html><body>page</body></html>");
  const fs::path runtime = fakeRuntime(scratch.path());
  const fs::path notOurs = scratch.path() / "not-ours";
  writeFile(notOurs / "notes.txt", "someone's files");
  TakenPort taken;
  ASSERT_NE(taken.port(), 0u);

  struct Case {
    const char* what;
    std::vector<std::string> args;  // after "run"; a work folder of its own unless they name one
    std::string runtimeDir;
    std::string java;  // VXSP_JAVA
    std::string expected;
  };
  const std::string java = "/bin/true";  // runnable; never reached in these cases
  const std::vector<Case> cases = {
      {"no site folder", {(scratch.path() / "missing").string()}, runtime, java, "does not exist"},
      {"a file, not a folder", {(site / "page.html").string()}, runtime, java, "is not a folder"},
      {"no jars", {site.string()}, (scratch.path() / "nowhere").string(), java, "vxsp-server.jar is missing"},
      {"no java", {site.string()}, runtime, (scratch.path() / "no-java").string(), "VXSP_JAVA names"},
      {"port in use", {"--port", std::to_string(taken.port()), site.string()}, runtime, java, "is in use"},
      {"work folder of other files", {"--work", notOurs.string(), site.string()}, runtime, java, "not vxsp's"},
      {"a target that is neither jsp nor js", {"--target", "asp", site.string()}, runtime, java, "--target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = scratch.path() / "work";
    ScopedEnv runtimeDir("VXSP_RUNTIME_DIR", c.runtimeDir);
    ScopedEnv javaProgram("VXSP_JAVA", c.java);
    std::vector<std::string> args = {"run"};
    if (c.args.front() != "--work") args.insert(args.end(), {"--work", work.string()});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = runVxsp(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(fs::exists(work));
  }
  EXPECT_EQ(readFile(notOurs / "notes.txt"), "someone's files");
}

TEST(Run, NoJavaOnThePath) {
  ScratchDir scratch;
  writeFile(scratch.path() / "site" / "page.html", "<html><body>page</body></html>");
  ScopedEnv runtimeDir("VXSP_RUNTIME_DIR", fakeRuntime(scratch.path()).string());
  ScopedEnv noJava("VXSP_JAVA", "");
  ScopedEnv noHome("JAVA_HOME", "");
  ScopedEnv path("PATH", (scratch.path() / "empty").string());
  const RunResult r =
      runVxsp({"run", "--work", (scratch.path() / "work").string(), (scratch.path() / "site").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("cannot find java"), std::string::npos) << r.err;
}

// A snapshot's changes against an earlier one: new, changed and removed
// files, each once, in path order; hidden names and linked folders left out.
TEST(SiteSnapshot, ChangesSinceEarlierSnapshot) {
  ScratchDir scratch;
  const fs::path site = scratch.path() / "site";
  const fs::path elsewhere = scratch.path() / "elsewhere";
  writeFile(site / "a.html", "a");
  writeFile(site / "a.vxmodel", "param('x''1')");
  writeFile(site / "sub" / "b.htm", "b");
  writeFile(site / "img" / "logo.gif", "gif");
  writeFile(site / ".git" / "HEAD", "ref");
  writeFile(site / ".a.html.swp", "swap");
  writeFile(elsewhere / "c.html", "c");
  fs::create_directory_symlink(elsewhere, site / "linked");

  const vx::cli::SiteSnapshot first = vx::cli::SiteSnapshot::take(site);
  EXPECT_EQ(first.files(), (std::vector<std::string>{"a.html", "a.vxmodel", "img/logo.gif", "sub/b.htm"}));
  EXPECT_TRUE(vx::cli::SiteSnapshot::take(site).changesSince(first).empty());

  writeFile(site / "a.vxmodel", "param('x''22')");  // size changed
  writeFile(site / "new.html", "n");
  fs::remove(site / "img" / "logo.gif");
  writeFile(site / ".git" / "HEAD", "other ref");
  // Same size: the time of change tells it (set apart from the first, as a
  // coarse file system clock could give both writes one time).
  writeFile(site / "sub" / "b.htm", "B");
  fs::last_write_time(site / "sub" / "b.htm", fs::last_write_time(site / "a.html") + std::chrono::seconds(5));

  const vx::cli::SiteChanges changes = vx::cli::SiteSnapshot::take(site).changesSince(first);
  EXPECT_EQ(changes.changed, (std::vector<std::string>{"a.vxmodel", "new.html", "sub/b.htm"}));
  EXPECT_EQ(changes.removed, (std::vector<std::string>{"img/logo.gif"}));
}

}  // namespace
