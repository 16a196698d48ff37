// How vxsp treats the files it writes: what -o names is written as a user
// expects (standard output, devices and FIFOs written through, links followed,
// permissions kept, read-only files and the command's own inputs refused), an
// interrupted run leaves nothing behind, and generate's files form one set;
// a site build's pages wait in a batch, complete, until it puts them in place.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/OutputFile.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

const std::string kPage = "<html><body><p>Hello</p></body></html>\n";

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliOutput, DashAndDevicesAreWrittenThroughNeverReplaced) {
  ScratchDir scratch;
  const fs::path page = scratch.path() / "page.html";
  writeFile(page, kPage);

  const RunResult dash = runVxsp({"tree", "--html", "-o", "-", page.string()});
  EXPECT_EQ(dash.exitCode, 0) << dash.err;
  EXPECT_EQ(dash.out, kPage);

  const RunResult null = runVxsp({"tree", "--html", "-o", "/dev/null", page.string()});
  EXPECT_EQ(null.exitCode, 0) << null.err;
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/null was replaced";

  // A FIFO gets the bytes and stays a FIFO.
  const fs::path fifo = scratch.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = readFile(fifo); });
  const RunResult piped = runVxsp({"tree", "--html", "-o", fifo.string(), page.string()});
  reader.join();
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(received, kPage);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"page.html", "pipe"}));
}

TEST(CliOutput, LinksAreFollowedAndPermissionsKept) {
  ScratchDir scratch;
  const fs::path page = scratch.path() / "page.html";
  writeFile(page, kPage);
  fs::create_directory(scratch.path() / "real");
  const fs::path target = scratch.path() / "real" / "out.html";
  writeFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const fs::path link = scratch.path() / "link.html";
  fs::create_symlink("real/out.html", link);

  const RunResult r = runVxsp({"tree", "--html", "-o", link.string(), page.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFile(target), kPage);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(namesIn(scratch.path() / "real"), std::vector<std::string>{"out.html"});

  // A link to nothing yet: the file it names is made.
  const fs::path dangling = scratch.path() / "dangling.html";
  fs::create_symlink("real/new.html", dangling);
  const RunResult made = runVxsp({"tree", "--html", "-o", dangling.string(), page.string()});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(readFile(scratch.path() / "real" / "new.html"), kPage);
}

TEST(CliOutput, ReadOnlyFilesAndTheCommandsOwnInputsAreRefused) {
  ScratchDir scratch;
  const fs::path page = scratch.path() / "page.html";
  writeFile(page, kPage);
  const fs::path model = scratch.path() / "m.vxmodel";
  writeFile(model, "param('id''7')");
  const fs::path readOnly = scratch.path() / "locked.html";
  writeFile(readOnly, "keep");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);

  const struct {
    std::vector<std::string> args;
    fs::path untouched;
    std::string expected;  // part of the message
  } cases[] = {
      {{"tree", "--html", "-o", readOnly.string(), page.string()}, readOnly, "read-only"},
      {{"tree", "--html", "-o", page.string(), page.string()}, page, "is the input"},
      {{"model", "-o", model.string(), model.string()}, model, "is the input"},
      {{"build", "--target", "jsp", "--model", model.string(), "-o", model.string(), page.string()},
       model,
       "is the input"},
      {{"generate", "--target", "js", "-o", scratch.path().string(), page.string()}, page, "is the input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const std::string before = readFile(c.untouched);
    const RunResult r = runVxsp(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_EQ(readFile(c.untouched), before);
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"locked.html", "m.vxmodel", "page.html"}));
  }
}

// A command whose input text does not read fails and leaves -o's file as it
// was: what was read before the fault is not the model or the list.
TEST(CliOutput, AFailedReadLeavesTheOutputAsItWas) {
  ScratchDir scratch;
  const fs::path out = scratch.path() / "out.txt";
  const std::string model = std::string(VX_TEST_DATA_DIR) + "/cli/malformed.vxmodel";
  const std::string links = std::string(VX_TEST_DATA_DIR) + "/links/malformed.vxlinks";
  const struct {
    std::vector<std::string> args;
    std::string position;  // part of the message
  } cases[] = {
      {{"model", "-o", out.string(), model}, "malformed.vxmodel:2:5:"},
      {{"model", "--json", "-o", out.string(), model}, "malformed.vxmodel:2:5:"},
      {{"linkargs", "-o", out.string(), links}, "malformed.vxlinks:2:8:"},
      {{"linkargs", "--json", "-o", out.string(), links}, "malformed.vxlinks:2:8:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    writeFile(out, "the user's file");
    const RunResult r = runVxsp(c.args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.position), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'" + out.string() + "' is left as it was"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(out), "the user's file");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"out.txt"});
  }
}

TEST(CliOutput, AStoppedRunLeavesNoTemporaryFile) {
  // The page comes through a FIFO that is never finished, so vxsp is still
  // reading, its output file opened, when it is told to stop.
  ScratchDir scratch;
  const fs::path fifo = scratch.path() / "page.html";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const int child = startVxsp({"tree", "--html", "-o", (scratch.path() / "out.html").string(), fifo.string()});
    ASSERT_GT(child, 0);
    const int writer = ::open(fifo.c_str(), O_WRONLY);  // waits for vxsp to open it
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "<p>partial", 10), 10);
    bool temporarySeen = false;
    for (int i = 0; i < 500 && !temporarySeen; ++i) {
      for (const std::string& name : namesIn(scratch.path())) temporarySeen |= name.starts_with(".out.html.tmp");
      if (!temporarySeen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(temporarySeen);
    ::kill(child, signal);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1000 && ended == 0; ++i) {
      ended = ::waitpid(child, &status, WNOHANG);
      if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {  // still running after ten seconds: the signal did not stop it
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    ::close(writer);
    ASSERT_EQ(ended, child) << "vxsp went on running";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"page.html"});
  }
}

TEST(CliOutput, ABatchPutsWholeFilesInPlaceOnlyWhenAsked) {
  using vx::cli::OutputBatch;
  using vx::cli::OutputFile;
  ScratchDir scratch;
  const fs::path fresh = scratch.path() / "fresh.jsp";
  const fs::path replaced = scratch.path() / "replaced.jsp";
  const fs::path blocked = scratch.path() / "blocked.jsp";
  writeFile(replaced, "old");
  ASSERT_EQ(::chmod(replaced.c_str(), 0640), 0);
  std::string error;
  {
    OutputBatch batch;
    std::size_t tag = 0;
    for (const fs::path& path : {fresh, replaced, blocked}) {
      OutputFile out;
      ASSERT_TRUE(out.open(path.string(), error)) << error;
      out.write("page " + path.filename().string());
      ASSERT_TRUE(out.commitInto(batch, tag++, error)) << error;
    }
    // Written, not yet in place: the old file is untouched, the new ones absent.
    EXPECT_EQ(readFile(replaced), "old");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(namesIn(scratch.path()).size(), 4u);  // replaced.jsp and three temporary files
    fs::create_directory(blocked);                  // something that a file cannot replace

    const std::vector<OutputBatch::Placed> placed = batch.place();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].tag, 0u);
    EXPECT_EQ(placed[0].error, "");
    EXPECT_EQ(placed[1].error, "");
    EXPECT_EQ(placed[2].tag, 2u);
    EXPECT_NE(placed[2].error.find("cannot write '" + blocked.string() + "'"), std::string::npos) << placed[2].error;
    EXPECT_EQ(readFile(fresh), "page fresh.jsp");
    EXPECT_EQ(readFile(replaced), "page replaced.jsp");
    struct stat info {};
    ASSERT_EQ(::stat(replaced.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(batch.place().empty());

    // An output never placed leaves nothing behind.
    OutputFile out;
    ASSERT_TRUE(out.open((scratch.path() / "never.jsp").string(), error)) << error;
    out.write("never placed");
    ASSERT_TRUE(out.commitInto(batch, 3, error)) << error;
  }
  EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"blocked.jsp", "fresh.jsp", "replaced.jsp"}));
}

TEST(CliOutput, GenerateWritesItsFilesAsOneSet) {
  ScratchDir scratch;
  const fs::path page = scratch.path() / "page.html";
  writeFile(page, kPage);
  const fs::path out = scratch.path() / "out";
  fs::create_directory(out);
  writeFile(out / "declaration.java.txt", "old declaration");
  writeFile(out / "notes.txt", "the user's own file");
  // Something in the way of one file of the set: nothing of the set is written.
  fs::create_directory(out / "script.java.txt");

  const RunResult blocked = runVxsp({"generate", "--target", "jsp", "-o", out.string(), page.string()});
  EXPECT_EQ(blocked.exitCode, 2);
  EXPECT_NE(blocked.err.find("script.java.txt"), std::string::npos) << blocked.err;
  EXPECT_EQ(readFile(out / "declaration.java.txt"), "old declaration");
  EXPECT_EQ(namesIn(out), (std::vector<std::string>{"declaration.java.txt", "notes.txt", "script.java.txt"}));
  EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"out", "page.html"}));

  fs::remove(out / "script.java.txt");
  const RunResult placed = runVxsp({"generate", "--target", "jsp", "-o", out.string(), page.string()});
  EXPECT_EQ(placed.exitCode, 0) << placed.err;
  EXPECT_NE(readFile(out / "declaration.java.txt"), "old declaration");
  EXPECT_EQ(readFile(out / "notes.txt"), "the user's own file");
  EXPECT_EQ(namesIn(out),
            (std::vector<std::string>{"declaration.java.txt", "notes.txt", "page.html", "script.java.txt"}));
  EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"out", "page.html"}));
}

TEST(CliOutput, GenerationNamesAMissingBody) {
  ScratchDir scratch;
  for (const std::string& text : {std::string(), std::string("<p>no body here</p>")}) {
    SCOPED_TRACE(text);
    const fs::path page = scratch.path() / "page.html";
    writeFile(page, text);
    // build's check refuses such a page before generation; past it, the generator's failure says the same.
    for (const char* command : {"generate", "build"}) {
      std::vector<std::string> args = {command,      "--target", "jsp", "-o", (scratch.path() / "out").string(),
                                       page.string()};
      if (std::string(command) == "build") args.insert(args.begin() + 1, "--no-check");
      const RunResult r = runVxsp(args);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_NE(r.err.find("'" + page.string() + "' has no BODY element; generation needs one"), std::string::npos)
          << r.err;
      EXPECT_FALSE(fs::exists(scratch.path() / "out"));
    }
  }
}

TEST(CliOutput, DeepPagesGiveAnOutlineAsSmallAsThePage) {
  // 10,000 nested DIVs: indentation stops at 64 levels, deeper lines show
  // their depth instead.
  ScratchDir scratch;
  const fs::path page = scratch.path() / "deep.html";
  std::string html;
  for (int i = 0; i < 10000; ++i) html += "<div>";
  writeFile(page, html);
  const RunResult r = runVxsp({"tree", page.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_LT(r.out.size(), 2'000'000u);
  EXPECT_NE(r.out.find("\n" + std::string(128, ' ') + "div\n" + std::string(128, ' ') + "(depth 65) div\n"),
            std::string::npos);
  EXPECT_TRUE(r.out.ends_with(std::string(128, ' ') + "(depth 9999) div\n"));
}

}  // namespace
