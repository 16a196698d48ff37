// vxsp build on a site folder, run again: unchanged pages left alone, the
// outputs of pages that are gone, left out or failing removed (and nothing
// else), exclusions in .vxspignore, vxsp.toml and --exclude, the project
// file's options and errors, and --watch.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/SiteExclusions.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

// Creates the parent folders first, so that a nested page such as "sub/c.html" can be written into
// a fresh scratch folder. Binary mode keeps "\n" and non-UTF-8 bytes such as "\xE9" on disk as
// given. The temporary stream closes at the end of the statement, so the file is complete before
// vxsp runs.
void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A minimal page with a body. Tests make a page fail by overwriting it with text that has no body.
const std::string kPage = "<html><body><p>A page.</p></body></html>\n";
// The name of the record vxsp keeps in the output folder. filesIn skips it, so expected lists hold
// only outputs and the user's own files. Some tests write it directly to give vxsp a record it did
// not write.
const std::string kRecord = ".vxsp-build.json";

// The files under `dir` (the record left out), relative, '/' separated.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> files;
  // A missing output folder gives an empty list, because recursive_directory_iterator would throw
  // on it.
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // Relative and generic, so a nested output reads as "WEB-INF/web.xml" and compares equal to
    // the literal lists below.
    const std::string relative = entry.path().lexically_relative(dir).generic_string();
    // Folders are left out, so a folder left empty would not show here; the test checks that case
    // with fs::exists instead.
    if (!entry.is_directory() && relative != kRecord) files.push_back(relative);
  }
  // Sorting makes the result independent of the order in which the file system iterates.
  std::sort(files.begin(), files.end());
  return files;
}

// Comparing two of these maps checks both that the set of files is the same and that no file was
// written again.
std::map<std::string, fs::file_time_type> timesIn(const fs::path& dir) {
  std::map<std::string, fs::file_time_type> times;
  for (const std::string& file : filesIn(dir)) times[file] = fs::last_write_time(dir / file);
  return times;
}

// The last line of `text` without its "in N s" ending.
std::string countsLine(const std::string& text) {
  // Starting the search at size() - 2 skips the final newline and finds the one before the last
  // line. If there is no earlier newline, npos + 1 is 0 and the whole text is kept. Example:
  // "...\nvxsp: 3 pages written, 0 unchanged in 0.1 s\n" becomes "vxsp: 3 pages written, 0
  // unchanged in 0.1 s\n".
  std::string line = text.substr(text.rfind('\n', text.size() - 2) + 1);
  // Erasing from the last " in " drops the timing, which varies between runs, and the trailing
  // newline with it. The example above becomes "vxsp: 3 pages written, 0 unchanged".
  if (const std::size_t in = line.rfind(" in "); in != std::string::npos) line.erase(in);
  return line;
}

TEST(SiteExclusions, MatchAsGitignoreDoes) {
  // Patterns are added in order. The path is relative to the site with '/' separators, and folder
  // says whether it names a folder, which trailing-slash patterns depend on.
  struct Row {
    std::vector<std::string> patterns;
    std::string path;
    bool folder;
    bool excluded;
  };
  const std::vector<Row> rows = {
      {{"*.part.html"}, "a/b/x.part.html", false, true},  // a name matches at any depth
      {{"*.part.html"}, "x.html", false, false},
      {{"/top.html"}, "top.html", false, true},  // a leading slash anchors
      {{"/top.html"}, "sub/top.html", false, false},
      {{"inc/"}, "inc", true, true},  // a trailing slash: folders only
      {{"inc/"}, "inc", false, false},
      {{"a/*.html"}, "a/x.html", false, true},  // a slash in the middle anchors, '*' stays in its folder
      {{"a/*.html"}, "a/b/x.html", false, false},
      {{"a/*.html"}, "b/a/x.html", false, false},
      {{"**/drafts"}, "x/y/drafts", true, true},
      {{"a/**/b.html"}, "a/b.html", false, true},  // "/**/" also matches no folder
      {{"a/**/b.html"}, "a/x/y/b.html", false, true},
      {{"a/**"}, "a/x/y.html", false, true},  // a trailing "/**": everything inside
      {{"a/**"}, "a", true, false},
      {{"p?ge[0-9].html"}, "page7.html", false, true},
      {{"p?ge[!0-9].html"}, "page7.html", false, false},
      {{"*.html", "!keep.html"}, "keep.html", false, false},  // the last match decides
      {{"!keep.html", "*.html"}, "keep.html", false, true},
      {{"# a comment", "", "   "}, "# a comment", false, false},
      {{"\\#hash.html"}, "#hash.html", false, true},
      {{"\\!bang.html"}, "!bang.html", false, true},
      {{"trailing.html   "}, "trailing.html", false, true},
      {{"a**b.html"}, "axxb.html", false, true},  // "**" inside a name is '*'
      {{"a**b.html"}, "ax/b.html", false, false},
  };
  for (const Row& row : rows) {
    // Labels a failure with the row's patterns and path, since every row reaches the same EXPECT.
    SCOPED_TRACE(testing::PrintToString(row.patterns) + " " + row.path);
    // A fresh object per row, so patterns from earlier rows cannot decide this row's match.
    vx::cli::SiteExclusions exclusions;
    for (const std::string& pattern : row.patterns) exclusions.add(pattern);
    EXPECT_EQ(exclusions.excludes(row.path, row.folder), row.excluded);
  }
}

TEST(SiteBuild, WritesOnlyWhatChanged) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  for (const char* page : {"a.html", "b.html", "sub/c.html"}) writeFile(root / page, kPage);
  // A model next to b.html, so that editing it later should rebuild b alone.
  writeFile(root / "b.vxmodel", "param('id''1')");
  const fs::path out = scratch.path() / "out";
  // Every run reuses this same argument list, so runs differ only in what changed on disk.
  const std::vector<std::string> build = {"build", "--target", "jsp", "-o", out.string(), root.string()};

  RunResult r = runVxsp(build);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Three pages are counted: a, b and sub/c. The .vxmodel file is not a page.
  EXPECT_EQ(countsLine(r.err), "vxsp: 3 pages written, 0 unchanged");
  const std::map<std::string, fs::file_time_type> first = timesIn(out);
  // The pause gives any rewrite in the second run a chance to carry a write time different from
  // the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  r = runVxsp(build);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countsLine(r.err), "vxsp: 0 pages written, 3 unchanged");
  EXPECT_EQ(timesIn(out), first) << "an unchanged page is not rewritten";

  // What each page is built from: the page, its model, the options, the output still being the one written.
  struct Change {
    std::string what;
    std::function<void()> make;
    std::vector<std::string> args;
    std::string counts;
  };
  // Each file change rebuilds only the one page it concerns. The option change rewrites all three
  // pages, because the options are part of what every page is built from.
  const std::vector<Change> changes = {
      {"the page", [&] { writeFile(root / "a.html", "<html><body><p>Changed.</p></body></html>\n"); }, build,
       "vxsp: 1 page written, 2 unchanged"},
      {"the model", [&] { writeFile(root / "b.vxmodel", "param('id''2')"); }, build,
       "vxsp: 1 page written, 2 unchanged"},
      {"a new model", [&] { writeFile(root / "sub/c.vxmodel", "param('id''3')"); }, build,
       "vxsp: 1 page written, 2 unchanged"},
      {"the output, removed", [&] { fs::remove(out / "a.jsp"); }, build, "vxsp: 1 page written, 2 unchanged"},
      {"the output, edited", [&] { writeFile(out / "b.jsp", "edited"); }, build, "vxsp: 1 page written, 2 unchanged"},
      {"an option",
       [] {},
       {"build", "--target", "jsp", "--import", "my.rt", "-o", out.string(), root.string()},
       "vxsp: 3 pages written, 0 unchanged"},
  };
  // The loop order matters: "the output, removed" rebuilds a.jsp, and the option row then rewrites
  // it again.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    r = runVxsp(change.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(countsLine(r.err), change.counts) << r.err;
  }
  // After every later rebuild, a.jsp still holds the text from the first change, and b.jsp carries
  // the --import package from the last one.
  EXPECT_NE(readFile(out / "a.jsp").find("Changed."), std::string::npos);
  EXPECT_NE(readFile(out / "b.jsp").find("my.rt.*"), std::string::npos);
}

TEST(SiteBuild, RemovesTheOutputsOfPagesThatAreGoneOrFailAndNothingElse) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  for (const char* page : {"a.html", "b.html", "c.html", "old/d.html", "edited.html"}) writeFile(root / page, kPage);
  const fs::path out = scratch.path() / "out";
  // The user's own files in the output folder, one of them named as an output would be.
  writeFile(out / "notes.txt", "mine");
  writeFile(out / "WEB-INF/web.xml", "<web-app/>");
  writeFile(out / "mine.jsp", "mine too");
  // This file sits beside the output folder, not in it. The tampered record below points at it.
  const fs::path outside = scratch.path() / "outside.jsp";
  writeFile(outside, "outside");
  const std::vector<std::string> build = {"build", "--target", "jsp", "-o", out.string(), root.string()};
  // The first build records outputs for all five pages.
  ASSERT_EQ(runVxsp(build).exitCode, 0);

  fs::remove(root / "a.html");                            // gone
  fs::rename(root / "old", root / "new");                 // renamed with its folder
  writeFile(root / "b.html", "<p>no body any more</p>");  // fails now
  fs::remove(root / "edited.html");                       // gone, but its output was edited since
  // Written after the build, so its content no longer matches what vxsp recorded.
  writeFile(out / "edited.jsp", "hand-edited");
  const RunResult r = runVxsp(build);
  // Exit 1 comes from b.html failing, yet the rest of the work in the run is still done.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string o = out.string();
  const std::string s = root.string();
  // Each message must appear whole, with the absolute paths built from the root and output
  // folders.
  for (const std::string& line : {
           "vxsp: failed '" + s + "/b.html': removed its earlier output '" + o + "/b.jsp'\n",
           "vxsp: removed '" + o + "/a.jsp': its page '" + s + "/a.html' is gone\n",
           "vxsp: removed '" + o + "/old/d.jsp': its page '" + s + "/old/d.html' is gone\n",
           "vxsp: left '" + o + "/edited.jsp', the output of '" + s +
               "/edited.html', which is gone: it changed since vxsp wrote it\n",
       }) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  }
  // Traced: new/d is written, because a renamed page is a new page. c is unchanged. a.jsp,
  // old/d.jsp and b.jsp are removed, and b is the one failure. The kept edited.jsp is not counted.
  EXPECT_EQ(countsLine(r.err), "vxsp: 1 page written, 1 unchanged, 3 removed, 1 failed");
  // mine.jsp stays although it ends in .jsp, because no page of the site produced it. The user's
  // other files stay too.
  EXPECT_EQ(filesIn(out),
            (std::vector<std::string>{"WEB-INF/web.xml", "c.jsp", "edited.jsp", "mine.jsp", "new/d.jsp", "notes.txt"}));
  EXPECT_FALSE(fs::exists(out / "old")) << "a folder the removals left empty goes";

  // A record that names a file outside the output folder, or one reached
  // through a link, never has it removed.
  writeFile(out / kRecord,
            "{\"format\":1,\"outputs\":{\"../outside.jsp\":{\"source\":\"x.html\",\"key\":\"k\",\"stamp\":[0,0,0,0]},"
            "\"link/outside.jsp\":{\"source\":\"y.html\",\"key\":\"k\",\"stamp\":[0,0,0,0]}}}");
  // "link" inside the output folder points at the scratch folder, so "link/outside.jsp" reaches
  // the outside file through the link.
  fs::create_directory_symlink(scratch.path(), out / "link");
  const RunResult tampered = runVxsp(build);
  // Still exit 1, because b.html still fails.
  EXPECT_EQ(tampered.exitCode, 1) << tampered.err;
  EXPECT_EQ(readFile(outside), "outside");

  // A record that does not read: nothing removed, every page written anew.
  writeFile(out / kRecord, "{not json");
  // With a readable record, removing c.html would remove c.jsp. Its survival shows the unreadable
  // record made vxsp remove nothing.
  fs::remove(root / "c.html");
  const RunResult unreadable = runVxsp(build);
  EXPECT_NE(unreadable.err.find("does not read; every page is written anew and no earlier output is removed"),
            std::string::npos)
      << unreadable.err;
  EXPECT_TRUE(fs::exists(out / "c.jsp"));
}

TEST(SiteBuild, ExclusionsLeavePagesOut) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  for (const char* page :
       {"index.html", "header.part.html", "keep.part.html", "includes/menu.html", "drafts/x/y.html", "notes/n.html"}) {
    writeFile(root / page, kPage);
  }
  // Fragments are excluded, keep.part.html is brought back by the later "!" line, and the whole
  // includes folder is left out.
  writeFile(root / ".vxspignore", "# fragments are included, not served\n*.part.html\n!keep.part.html\nincludes/\n");
  writeFile(root / "vxsp.toml", "exclude = [\"drafts/**\"]\n");
  const fs::path out = scratch.path() / "out";
  // The js target writes .zhtml files. --exclude notes adds a third exclusion on top of the two
  // files.
  RunResult r = runVxsp({"build", "--target", "js", "--exclude", "notes", "-o", out.string(), root.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"index.zhtml", "keep.part.zhtml"}));

  // --exclude comes last, so it can bring back what the files leave out;
  // a page left out later has its output removed.
  r = runVxsp({"build", "--target", "js", "--exclude", "!drafts/**", "--exclude", "index.html", "-o", out.string(),
               root.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A page that still exists but is excluded gets the "left out of the build" wording, not "is
  // gone".
  EXPECT_NE(r.err.find("vxsp: removed '" + (out / "index.zhtml").string() + "': its page '" +
                       (root / "index.html").string() + "' is left out of the build\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"drafts/x/y.zhtml", "keep.part.zhtml", "notes/n.zhtml"}));
}

TEST(SiteBuild, TakesItsOptionsFromTheProjectFile) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  // The byte E9 alone is not UTF-8. Only the encoding from vxsp.toml lets the page be read without
  // a warning.
  writeFile(root / "a.html", "<html><body><p>caf\xE9</p></body></html>\n");  // not UTF-8, says no encoding
  writeFile(root / "vxsp.toml",
            "# the site's options\ntarget = \"jsp\"\nimport = \"com.example.rt\"\nencoding = \"iso-8859-15\"\n");
  const fs::path out = scratch.path() / "out";
  // No --target is given, so the target comes from vxsp.toml.
  RunResult r = runVxsp({"build", "-o", out.string(), root.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string page = readFile(out / "a.jsp");
  EXPECT_NE(page.find("<%@ page import=\"com.example.rt.*\" %>"), std::string::npos) << page;
  // The lower-case label in the file comes out upper-case in the page directive: "iso-8859-15"
  // becomes "ISO-8859-15".
  EXPECT_NE(page.find("pageEncoding=\"ISO-8859-15\""), std::string::npos) << page;
  EXPECT_EQ(r.err.find("declares no encoding"), std::string::npos) << r.err;

  // The command line wins.
  r = runVxsp({"build", "--target", "js", "-o", out.string(), root.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(out / "a.zhtml"));

  // A file that does not read, or says what it may not: FILE:LINE:COLUMN, exit 2, nothing written.
  const std::string file = (root / "vxsp.toml").string();
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"target = \"jsp\"\ntarget = \"js\"\n", file + ":2:10: "},  // a key twice
      {"target = jsp\n", file + ":1:10: "},                       // a bare word is no value
      {"target = \"asp\"\n", file + ":1:10: expected \"jsp\" or \"js\" for 'target', not \"asp\""},
      {"target = 1\n", file + ":1:10: expected a string for 'target'"},
      {"exclude = \"a\"\n", file + ":1:11: expected an array of strings for 'exclude'"},
      {"exclude = [\"a\", 2]\n", file + ":1:17: expected a string for 'exclude'"},
      {"encoding = \"klingon\"\n", file + ":1:12: expected an encoding label for 'encoding', not \"klingon\""},
      {"import = \"com..rt\"\n", file + ":1:10: expected a Java package name for 'import', not \"com..rt\""},
      {"# fine\n\ntargte = \"jsp\"\n",
       file + ":3:1: unknown key 'targte'; expected target, import, encoding or exclude"},
      {"[build]\ntarget = \"jsp\"\n", file + ":1:2: unknown key 'build'"},  // no tables
  };
  // A folder no build has used, so its absence after a run proves nothing was written.
  const fs::path fresh = scratch.path() / "fresh";
  for (const auto& [text, message] : rows) {
    SCOPED_TRACE(text);
    writeFile(root / "vxsp.toml", text);
    r = runVxsp({"build", "--target", "jsp", "-o", fresh.string(), root.string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // rfind at position 0 can match only at the start, so this checks that the error begins with
    // the message.
    EXPECT_EQ(r.err.rfind("vxsp: " + message, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(fresh));
  }

  // Without vxsp.toml a site, like a page, needs --target.
  fs::remove(root / "vxsp.toml");
  // With no project file and no --target, the run ends with exit 2.
  r = runVxsp({"build", "-o", fresh.string(), root.string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--target is required"), std::string::npos) << r.err;
}

// Reads from `fd` into `text` until `wanted` appears in it, at most `limit`.
bool readUntil(int fd, std::string& text, const std::string& wanted, std::chrono::milliseconds limit) {
  // The limit covers the whole call, not each read: the time left is worked out again on every
  // pass.
  const auto end = std::chrono::steady_clock::now() + limit;
  // The whole accumulated text is searched, so a message read by an earlier call is found at once
  // without reading again.
  while (text.find(wanted) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    // A poll timeout or error goes back to the top, where the time left is rechecked before
    // waiting again.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // End of stream or a read error ends the wait, since no further text can arrive.
    if (got <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

TEST(SiteBuild, WatchBuildsAgainWhatChanges) {
  ScratchDir scratch;
  const fs::path root = scratch.path() / "site";
  for (const char* page : {"a.html", "b.html", "sub/c.html"}) writeFile(root / page, kPage);
  const fs::path out = scratch.path() / "out";
  int errors = -1;
  // vxsp runs in the scratch folder with relative "out" and "site", so its messages hold paths
  // such as 'site/a.html'. errors is set to a descriptor from which vxsp's error output is read.
  const int child =
      startVxspReadingErrors({"build", "--target", "jsp", "--watch", "-o", "out", "site"}, scratch.path(), errors);
  ASSERT_GT(child, 0);
  std::string text;
  constexpr auto kLimit = std::chrono::seconds(20);
  // The watching message is awaited first. The counts line checked next was already read along
  // with it.
  EXPECT_TRUE(readUntil(errors, text, "vxsp: watching 'site' for changes; Ctrl-C stops\n", kLimit)) << text;
  EXPECT_NE(text.find("vxsp: 3 pages written, 0 unchanged in "), std::string::npos) << text;
  // Kept so the test can show that sub/c.jsp is never rewritten while other pages change.
  const auto cTime = fs::last_write_time(out / "sub/c.jsp");

  writeFile(root / "a.html", "<html><body><p>Edited.</p></body></html>\n");
  EXPECT_TRUE(readUntil(errors, text, "vxsp: rebuilt 'site/a.html'\n", kLimit)) << text;
  EXPECT_NE(readFile(out / "a.jsp").find("Edited."), std::string::npos);

  fs::remove(root / "b.html");
  writeFile(root / "d.html", kPage);
  // The removal and the rebuild can come in either order, because each readUntil searches all text
  // read so far.
  EXPECT_TRUE(readUntil(errors, text, "vxsp: removed 'out/b.jsp': its page 'site/b.html' is gone\n", kLimit)) << text;
  EXPECT_TRUE(readUntil(errors, text, "vxsp: rebuilt 'site/d.html'\n", kLimit)) << text;
  EXPECT_TRUE(fs::exists(out / "d.jsp"));

  // A page without a body fails, and its earlier output is removed.
  writeFile(root / "a.html", "<p>no body</p>");
  EXPECT_TRUE(readUntil(errors, text, "vxsp: failed 'site/a.html': removed its earlier output 'out/a.jsp'\n", kLimit))
      << text;
  EXPECT_EQ(fs::last_write_time(out / "sub/c.jsp"), cTime) << "an unchanged page is left alone";
  EXPECT_EQ(text.find("rebuilt 'site/sub/c.html'"), std::string::npos) << text;

  ::kill(child, SIGINT);
  EXPECT_TRUE(readUntil(errors, text, "vxsp: stopped watching 'site'\n", kLimit)) << text;
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(errors);
}

}  // namespace
