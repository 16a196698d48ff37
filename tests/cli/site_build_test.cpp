// vxsp build on a site folder: every page built on several threads into the
// same relative path, each page whole or not at all, failures named in the
// summary without stopping the others, and a stopped run leaving only whole
// pages.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ProgressBar.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The record a site build keeps of its outputs in the output folder.
const std::string kRecord = ".vxsp-build.json";

// Every file under `dir` by its path relative to it, with its content; the
// build's record of its outputs left out.
std::map<std::string, std::string> filesUnder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string relative = entry.path().lexically_relative(dir).string();
    if (entry.is_regular_file() && relative != kRecord) files[relative] = readFile(entry.path());
  }
  return files;
}

// The fixture pages that build (with their models), one page per control kind
// and page feature among them.
struct Template {
  std::string page;
  std::string model;  // empty: none
};
std::vector<Template> buildableTemplates() {
  const fs::path pages = fs::path(VX_TEST_DATA_DIR) / "pages";
  std::vector<Template> templates;
  for (const auto& entry : fs::directory_iterator(pages)) {
    if (entry.path().extension() != ".html") continue;
    fs::path model = entry.path();
    model.replace_extension(".vxmodel");
    templates.push_back({readFile(entry.path()), fs::exists(model) ? readFile(model) : std::string()});
  }
  std::sort(templates.begin(), templates.end(), [](const Template& a, const Template& b) { return a.page < b.page; });
  return templates;
}

struct Site {
  std::vector<std::string> good;    // relative paths of the pages that build
  std::vector<std::string> broken;  // relative paths of the pages that must fail
};

// A site of `count` buildable pages in nested folders (the fixture pages in
// turn, a model beside each that has one) and, with `withBroken`, a handful
// that fail each in its own way.
Site makeSite(const fs::path& root, std::size_t count, bool withBroken) {
  const std::vector<Template> templates = buildableTemplates();
  Site site;
  for (std::size_t i = 0; i < count; ++i) {
    const Template& t = templates[i % templates.size()];
    const std::string name = "part" + std::to_string(i % 7) + "/sub" + std::to_string(i % 3) + "/page" +
                             std::to_string(i) + (i % 5 == 0 ? ".htm" : ".html");
    writeFile(root / name, t.page);
    if (!t.model.empty()) writeFile((root / name).replace_extension(".vxmodel"), t.model);
    site.good.push_back(name);
  }
  if (withBroken) {
    writeFile(root / "broken/no-body.html", "<p>no body here</p>");  // generation fails: no BODY
    writeFile(root / "broken/bad-model.html", "<html><body></body></html>");
    writeFile(root / "broken/bad-model.vxmodel", "param('a''1')\nfoo('b')");    // the model does not read
    writeFile(root / "broken/odd-utf16.html", std::string("\xFF\xFE<\0p", 5));  // UTF-16 of an odd length
    writeFile(root / "twice/same.html", "<html><body></body></html>");
    writeFile(root / "twice/same.htm", "<html><body></body></html>");  // same output as same.html, sorted first
    site.good.push_back("twice/same.htm");
    site.broken = {"broken/bad-model.html", "broken/no-body.html", "broken/odd-utf16.html", "twice/same.html"};
  }
  writeFile(root / "notes.txt", "not a page");
  return site;
}

std::string outputName(const std::string& page, const std::string& extension) {
  return fs::path(page).replace_extension(extension).string();
}

TEST(SiteBuild, BuildsEveryPageAndNamesEachFailure) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  const Site site = makeSite(root, 300, true);
  const fs::path out = scratch.path() / "out";

  const RunResult r = runVxsp({"build", "--target", "jsp", "-j", "3", "-o", out.string(), root.string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress bar without a terminal";
  EXPECT_TRUE(std::regex_search(r.err, std::regex("vxsp: " + std::to_string(site.good.size()) +
                                                  " pages written, 0 unchanged, 4 failed in [0-9.]+ s\n$")))
      << r.err;
  for (const std::string& page : site.broken) {
    SCOPED_TRACE(page);
    EXPECT_NE(r.err.find("vxsp: failed '" + (root / page).string() + "': "), std::string::npos) << r.err;
  }
  // Each failure says why, as the single-page form would: a model that does
  // not read is an error of the check, which refuses the page.
  EXPECT_NE(r.err.find("has no BODY element"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bad-model.vxmodel:2:5: error: the object model text does not read here: expected"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("odd number of bytes"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("would both be written to '" + (out / "twice/same.jsp").string() + "'"), std::string::npos)
      << r.err;

  // Exactly the good pages, nothing half written, nothing else.
  const std::map<std::string, std::string> built = filesUnder(out);
  std::vector<std::string> expectedNames;
  for (const std::string& page : site.good) expectedNames.push_back(outputName(page, ".jsp"));
  std::sort(expectedNames.begin(), expectedNames.end());
  std::vector<std::string> builtNames;
  for (const auto& [name, content] : built) builtNames.push_back(name);
  EXPECT_EQ(builtNames, expectedNames);

  // A page of the site is the page the single-page form builds (one of each fixture).
  for (std::size_t i = 0; i < buildableTemplates().size(); ++i) {
    const std::string& page = site.good[i];
    SCOPED_TRACE(page);
    const fs::path single = scratch.path() / "single.jsp";
    std::vector<std::string> args = {"build", "--target", "jsp", "-o", single.string(), (root / page).string()};
    const fs::path model = (root / page).replace_extension(".vxmodel");
    if (fs::exists(model)) args.insert(args.begin() + 3, {"--model", model.string()});
    const RunResult one = runVxsp(args);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(built.at(outputName(page, ".jsp")), readFile(single));
  }
}

TEST(SiteBuild, ThreadsDoNotChangeTheResult) {
  // Every page of the site in both targets is the same whoever built it; a
  // site that builds whole answers 0.
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  const Site site = makeSite(root, 120, false);
  for (const char* target : {"jsp", "js"}) {
    SCOPED_TRACE(target);
    const fs::path one = scratch.path() / (std::string("one-") + target);
    const fs::path many = scratch.path() / (std::string("many-") + target);
    const RunResult r1 = runVxsp({"build", "--target", target, "-j", "1", "-o", one.string(), root.string()});
    const RunResult r4 =
        runVxsp({"build", "--target", target, "--quiet", "-j", "4", "-o", many.string(), root.string()});
    EXPECT_EQ(r1.exitCode, 0) << r1.err;
    EXPECT_EQ(r4.exitCode, 0) << r4.err;
    EXPECT_NE(r4.err.find("vxsp: 120 pages written, 0 unchanged in "), std::string::npos) << r4.err;
    const std::map<std::string, std::string> built = filesUnder(many);
    EXPECT_EQ(built.size(), site.good.size());
    EXPECT_TRUE(built == filesUnder(one));
    const std::string extension = std::string(target) == "jsp" ? ".jsp" : ".zhtml";
    EXPECT_EQ(built.count(outputName(site.good.front(), extension)), 1u);
  }
}

TEST(SiteBuild, UsageErrors) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  makeSite(root, 2, false);
  writeFile(scratch.path() / "file", "x");
  const std::vector<std::vector<std::string>> rows = {
      // a site is built into a folder named with -o
      {"build", "--target", "jsp", root.string()},
      // -o names a file, not a folder
      {"build", "--target", "jsp", "-o", (scratch.path() / "file").string(), root.string()},
      // each page's model is the one beside it
      {"build", "--target", "jsp", "--model", (scratch.path() / "file").string(), "-o", "out", root.string()},
      // no workers
      {"build", "--target", "jsp", "-j", "0", "-o", "out", root.string()},
  };
  for (const auto& args : rows) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = runVxsp(args, scratch.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(scratch.path() / "out"));
  }
}

TEST(SiteBuild, AStoppedRunLeavesOnlyWholePages) {
  // Large pages, one worker: the run is still going when it is stopped.
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  std::string body;
  for (int i = 0; i < 4000; ++i) body += "<p>Paragraph " + std::to_string(i) + " of a long page.</p>\n";
  for (int i = 0; i < 400; ++i)
    writeFile(root / ("p" + std::to_string(i) + ".html"), "<html><body>" + body + "</body></html>");
  const fs::path whole = scratch.path() / "whole";
  ASSERT_EQ(runVxsp({"build", "--target", "js", "-o", whole.string(), root.string()}).exitCode, 0);
  const std::map<std::string, std::string> complete = filesUnder(whole);

  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const fs::path out = scratch.path() / ("stopped" + std::to_string(signal));
    const int child = startVxsp({"build", "--target", "js", "-j", "1", "-o", out.string(), root.string()});
    ASSERT_GT(child, 0);
    for (int i = 0; i < 1000 && filesUnder(out).size() < 3; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    const std::map<std::string, std::string> left = filesUnder(out);
    EXPECT_GE(left.size(), 3u);
    EXPECT_LT(left.size(), complete.size());
    for (const auto& [name, content] : left) {
      SCOPED_TRACE(name);
      ASSERT_EQ(complete.count(name), 1u) << "not a page of the site (a temporary file?)";
      EXPECT_TRUE(content == complete.at(name)) << "a page written in part";
    }
  }
}

const std::string kSimplePage = "<html><body><p>A page.</p></body></html>\n";

// Sets a file's modification time `hours` from now (negative: in the past).
void setModified(const fs::path& path, int hours) {
  fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::hours(hours));
}

TEST(SiteBuild, NeverWritesOutsideItsOutputFolder) {
  // A symbolic link in the output folder in place of a page is replaced by the
  // page; one in place of a folder fails the pages below it. Nothing outside
  // changes, not even an old temporary file that looks like one of ours.
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  for (const char* page : {"a.html", "sub/b.html", "sub/deeper/c.html"}) writeFile(root / page, kSimplePage);
  const fs::path outside = scratch.path() / "outside";
  writeFile(outside / "victim.jsp", "precious");
  writeFile(outside / "dir" / ".b.jsp.tmpAbC123", "someone else's");
  setModified(outside / "dir" / ".b.jsp.tmpAbC123", -1);
  const std::map<std::string, std::string> outsideBefore = filesUnder(outside);
  const fs::path out = scratch.path() / "out";
  fs::create_directory(out);
  fs::create_symlink("../outside/victim.jsp", out / "a.jsp");
  fs::create_symlink("../outside/dir", out / "sub");

  const RunResult r = runVxsp({"build", "--target", "jsp", "-o", out.string(), root.string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(filesUnder(outside), outsideBefore);
  EXPECT_FALSE(fs::is_symlink(out / "a.jsp"));
  EXPECT_NE(readFile(out / "a.jsp").find("<p>A page.</p>"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(out / "sub"));
  for (const char* page : {"sub/b", "sub/deeper/c"}) {
    SCOPED_TRACE(page);
    EXPECT_NE(r.err.find("vxsp: failed '" + (root / page).string() + ".html': cannot write '" + (out / page).string() +
                         ".jsp': '" + (out / "sub").string() +
                         "' is in the way: it is a symbolic link, which a site build does not write through\n"),
              std::string::npos)
        << r.err;
  }
  EXPECT_NE(r.err.find("vxsp: 1 page written, 0 unchanged, 2 failed in "), std::string::npos) << r.err;
}

TEST(SiteBuild, AnUnreadableSubfolderIsNamedAndTheRestBuilt) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  for (const char* page : {"a.html", "locked/b.html", "open/c.html"}) writeFile(root / page, kSimplePage);
  fs::permissions(root / "locked", fs::perms::none);
  const fs::path out = scratch.path() / "out";

  const RunResult r = runVxspHeldToPermissions({"build", "--target", "js", "-o", out.string(), root.string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("vxsp: cannot read the folder '" + (root / "locked").string() +
                       "': Permission denied; its pages were not built\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("vxsp: 2 pages written, 0 unchanged, 1 folder not read in "), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(out / "a.zhtml"));
  EXPECT_TRUE(fs::exists(out / "open" / "c.zhtml"));

  // The site folder itself unreadable: nothing to build, a usage error.
  fs::permissions(root, fs::perms::none);
  const RunResult none = runVxspHeldToPermissions({"build", "--target", "js", "-o", out.string(), root.string()});
  EXPECT_EQ(none.exitCode, 2) << none.err;
  EXPECT_NE(none.err.find("cannot read the site folder '" + root.string() + "'"), std::string::npos) << none.err;
  fs::permissions(root, fs::perms::owner_all);
  fs::permissions(root / "locked", fs::perms::owner_all);
}

TEST(SiteBuild, RemovesTheTemporaryFilesThatAKilledRunLeft) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  for (const char* page : {"p1.html", "p2.html", "sub/p3.html"}) writeFile(root / page, kSimplePage);
  const fs::path out = scratch.path() / "out";
  // Left by a killed run: temporary files of this build's outputs, older than it.
  const std::vector<fs::path> left = {out / ".p1.jsp.tmpAbC123", out / ".p2.jsp.tmpZZZZZZ",
                                      out / "sub" / ".p3.jsp.tmp000000"};
  // Not to be touched: newer than the run, not one of its outputs, not of the pattern.
  const std::vector<fs::path> kept = {out / ".p1.jsp.tmpNeW111", out / ".notes.txt.tmpABCDEF", out / ".p1.jsp.tmpAB",
                                      out / "p1.jsp.tmpABCDEF"};
  for (const fs::path& file : left) writeFile(file, "complete page of a killed run");
  for (const fs::path& file : kept) writeFile(file, "keep");
  for (const fs::path& file : left) setModified(file, -1);
  for (std::size_t i = 1; i < kept.size(); ++i) setModified(kept[i], -1);
  setModified(kept[0], 1);

  const RunResult r = runVxsp({"build", "--target", "jsp", "-o", out.string(), root.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("vxsp: note: removed 3 temporary files that an earlier run left in '" + out.string() + "'\n"),
            std::string::npos)
      << r.err;
  for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
  const RunResult again = runVxsp({"build", "--target", "jsp", "-o", out.string(), root.string()});
  EXPECT_EQ(again.err.find("removed"), std::string::npos) << again.err;

  // The single-page form clears what a killed run of the same output left.
  const fs::path single = scratch.path() / "single.jsp";
  writeFile(scratch.path() / ".single.jsp.tmpQwErTy", "left");
  setModified(scratch.path() / ".single.jsp.tmpQwErTy", -1);
  const RunResult one = runVxsp({"build", "--target", "jsp", "-o", single.string(), (root / "p1.html").string()});
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_NE(one.err.find("note: removed 1 temporary file of '" + single.string() + "' that an earlier run left"),
            std::string::npos)
      << one.err;
  EXPECT_FALSE(fs::exists(scratch.path() / ".single.jsp.tmpQwErTy"));
}

TEST(SiteBuild, AKilledRunLeavesNothingAfterTheNextOne) {
  // Killed with SIGKILL while it builds large pages, a run cannot clean up;
  // the next build of the same output removes what it left and says so.
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  std::string body;
  for (int i = 0; i < 4000; ++i) body += "<p>Paragraph " + std::to_string(i) + " of a long page.</p>\n";
  constexpr int kPages = 120;
  for (int i = 0; i < kPages; ++i) {
    writeFile(root / ("p" + std::to_string(i) + ".html"), "<html><body>" + body + "</body></html>");
  }
  const fs::path out = scratch.path() / "out";
  auto temporaries = [&out] {
    std::size_t count = 0;
    if (!fs::exists(out)) return count;
    for (const auto& entry : fs::directory_iterator(out)) {
      count += entry.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
    }
    return count;
  };
  const int child = startVxsp({"build", "--target", "js", "-j", "2", "-o", out.string(), root.string()});
  ASSERT_GT(child, 0);
  for (int i = 0; i < 2000 && temporaries() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::size_t leftBehind = temporaries();

  const RunResult r = runVxsp({"build", "--target", "js", "-o", out.string(), root.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(temporaries(), 0u);
  EXPECT_EQ(filesUnder(out).size(), static_cast<std::size_t>(kPages));
  if (leftBehind > 0) {
    EXPECT_NE(r.err.find("note: removed " + std::to_string(leftBehind) + " temporary file"), std::string::npos)
        << r.err;
  }
}

TEST(SiteBuild, TheSummarySaysWhatWasSkippedAndKeepsNotesApart) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  writeFile(root / "good.html", kSimplePage);
  writeFile(root / "guessed.html", "<p>caf\xE9 cr\xE8me</p>");  // no encoding declared, not UTF-8, and no BODY
  fs::create_symlink("missing.html", root / "broken.html");
  fs::create_symlink("loop.html", root / "loop.html");
  const fs::path out = scratch.path() / "out";

  const RunResult r = runVxsp({"build", "--target", "jsp", "-o", out.string(), root.string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string guessed = "'" + (root / "guessed.html").string() + "'";
  EXPECT_NE(r.err.find("vxsp: note: " + guessed + " declares no encoding"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("failed " + guessed + ": note:"), std::string::npos) << r.err;
  std::size_t failedLines = 0;
  for (std::size_t at = r.err.find("failed " + guessed); at != std::string::npos;
       at = r.err.find("failed " + guessed, at + 1)) {
    ++failedLines;
  }
  EXPECT_EQ(failedLines, 1u) << r.err;
  EXPECT_NE(r.err.find("has no BODY element"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("vxsp: skipped '" + (root / "broken.html").string() + "': a symbolic link to nothing"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("vxsp: skipped '" + (root / "loop.html").string() + "': a loop of symbolic links\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("vxsp: 1 page written, 0 unchanged, 1 failed in "), std::string::npos) << r.err;
}

TEST(SiteBuild, ProgressBarShowsCountsRateAndTimeLeft) {
  struct Row {
    std::size_t done, total;
    double seconds;
    std::size_t width;
    std::string expected;
  };
  const std::string dots(40, '.');
  const std::vector<Row> rows = {
      {0, 300, 0.0, 100, "[" + dots + "]  0/300 pages  0.0 pages/s"},
      {150, 300, 3.0, 100,
       "[" + std::string(20, '#') + std::string(20, '.') + "]  150/300 pages  50.0 pages/s  3 s left"},
      {10, 4000, 1.0, 100, "[" + dots + "]  10/4000 pages  10.0 pages/s  6 min 39 s left"},
      // the bar takes what the figures leave of a narrower line
      {300, 300, 2.0, 60, "[" + std::string(27, '#') + "]  300/300 pages  150.0 pages/s"},
      // a narrow terminal drops the bar, then cuts the line, never wraps it
      {1, 2, 1.0, 40, "  1/2 pages  1.0 pages/s  1 s left"},
      {1, 2, 1.0, 12, "  1/2 pages"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(vx::cli::ProgressBar::render(row.done, row.total, row.seconds, row.width), row.expected);
  }
}

}  // namespace
