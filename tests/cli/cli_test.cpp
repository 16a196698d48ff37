// Runs the built vxsp binary on the small files in tests/data/cli and checks
// its exit codes, output and messages as a script calling it would see them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

// The single line that `vxsp model` prints for worked.vxmodel. It is matched as the plain output
// with a newline added, as the JSON "text" field, and as the content that -o writes.
const std::string kWorkedExample =
    "param('id''7')var('count''5''S''cnt''RW''int')"
    "tarn('acct''Bank/Account''srv1''''P''''C''guest''S''pwdVar')";

// Paths under the cli fixture folder. dataFile("") yields the folder itself, which the
// unreadable-input cases use to get "Is a directory".
std::string dataFile(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/cli/" + name; }

TEST(Cli, VersionHelpAndUsageErrors) {
  const RunResult version = runVxsp({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The version is matched in full, so this line must change whenever the printed version does.
  EXPECT_EQ(version.out, "vxsp 10.5.0\n");

  const RunResult help = runVxsp({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("model"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("tree"), std::string::npos) << help.out;

  // Every row must exit with code 2 and write something to stderr. The cases are no subcommand, an
  // unknown one, a missing FILE, an unknown option, and two pages where tree takes one.
  const std::vector<std::vector<std::string>> usageErrors = {
      {},                                                // no subcommand
      {"frobnicate"},                                    // unknown subcommand
      {"model"},                                         // FILE missing
      {"model", "--bogus", dataFile("worked.vxmodel")},  // unknown option
      {"tree", "a.html", "b.html"},                      // one page only
  };
  for (const auto& args : usageErrors) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = runVxsp(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(Cli, MisspeltSubcommandsAndOptionsGetTheNearestName) {
  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  // Whole stderr lines are compared, so the wording, the "did you mean" part and the pointer to
  // --help must stay exact. "Check" gets the suggestion in the name's own case, and "frobnicate"
  // is too far from every name to get one.
  const std::vector<Row> rows = {
      {{"buidl"}, "vxsp: unknown subcommand 'buidl'; did you mean 'build'? (vxsp --help lists the subcommands)\n"},
      {{"Check"}, "vxsp: unknown subcommand 'Check'; did you mean 'check'? (vxsp --help lists the subcommands)\n"},
      {{"frobnicate"}, "vxsp: unknown subcommand 'frobnicate' (vxsp --help lists the subcommands)\n"},
      {{"check", "--modle", "m.vxmodel", "page.html"},
       "vxsp: check: unknown option '--modle'; did you mean '--model'? (vxsp check --help lists its options)\n"},
      {{"model", "--jsno", dataFile("worked.vxmodel")},
       "vxsp: model: unknown option '--jsno'; did you mean '--json'? (vxsp model --help lists its options)\n"},
      {{"build", "--target=jsp", "--quite", "-o", "x", "site"},
       "vxsp: build: unknown option '--quite'; did you mean '--quiet'? (vxsp build --help lists its options)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    const RunResult r = runVxsp(row.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.out, "");
  }
}

// The target is read without regard to case. "JSP" gives output identical to "jsp", while "jspx"
// is not a target and is refused with the usage code 2.
TEST(Cli, TargetsAreReadWithoutRegardToCase) {
  ScratchDir scratch;
  std::ofstream(scratch.path() / "page.html") << "<html><body><input VXSERVERSCRIPTABLE name=\"a\"></body></html>";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"controls", "--target", "JSP", "page.html"},
                                             {"controls", "--target", "Js", "page.html"},
                                             {"check", "--target", "BOTH", "page.html"},
                                             {"generate", "--target", "Jsp", "--json", "page.html"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = runVxsp(args, scratch.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  const RunResult jsp = runVxsp({"controls", "--target", "JSP", "page.html"}, scratch.path());
  EXPECT_EQ(jsp.out, runVxsp({"controls", "--target", "jsp", "page.html"}, scratch.path()).out);
  EXPECT_EQ(runVxsp({"controls", "--target", "jspx", "page.html"}, scratch.path()).exitCode, 2);
}

TEST(CliModel, WorkedExampleRoundTrips) {
  const RunResult plain = runVxsp({"model", dataFile("worked.vxmodel")});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  // On success stderr stays empty and stdout holds the model's text and one newline.
  EXPECT_EQ(plain.out, kWorkedExample + "\n");
  EXPECT_EQ(plain.err, "");

  const RunResult json = runVxsp({"model", "--json", dataFile("worked.vxmodel")});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed.at("status"), "0x00000000");
  EXPECT_EQ(parsed.at("text"), kWorkedExample);
  // A model that reads has status 0x00000000 and no "position" key at all.
  EXPECT_FALSE(parsed.contains("position"));
}

TEST(CliModel, AcceptsByteOrderMarkAndWhiteSpaceBetweenTokens) {
  const RunResult r = runVxsp({"model", dataFile("spaced.vxmodel")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // spaced.vxmodel carries a byte order mark and white space between tokens. Neither shows in the
  // printed records.
  EXPECT_EQ(r.out, "param('id''7')var('count''5''S''cnt''RW''int')\n");
}

TEST(CliModel, MalformedTextSaysWhatWasExpectedWhere) {
  // Line 2 is foo('b'): the unknown keyword is skipped and reading stops at
  // the apostrophe behind its parenthesis (offset 18, line 2, column 5); the
  // parameter read before it stays in the model.
  const RunResult plain = runVxsp({"model", dataFile("malformed.vxmodel")});
  // A model that does not read exits with 1, not the usage code 2. The records read before the
  // fault are still printed.
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(plain.out, "param('a''1')\n");
  EXPECT_EQ(plain.err, "vxsp: " + dataFile("malformed.vxmodel") +
                           ":2:5: the model does not read: expected a record: a keyword such as var and its '(', "
                           "found an apostrophe\n");

  const RunResult json = runVxsp({"model", "--json", dataFile("malformed.vxmodel")});
  EXPECT_EQ(json.exitCode, 1);
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed.at("status"), "0x80004005");
  EXPECT_EQ(parsed.at("text"), "param('a''1')");
  EXPECT_EQ(parsed.at("position"), 18);
  EXPECT_EQ(parsed.at("line"), 2);
  EXPECT_EQ(parsed.at("column"), 5);
}

TEST(CliModel, WritesOutputFileWholeOrNotAtAll) {
  ScratchDir scratch;
  const fs::path target = scratch.path() / "model.txt";
  std::ofstream(target) << "old content";

  const RunResult written = runVxsp({"model", "-o", target.string(), dataFile("worked.vxmodel")});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "");
  // The old content is replaced whole, with only the new model and its newline left.
  EXPECT_EQ(readFile(target), kWorkedExample + "\n");
  // Only the output file is left: the temporary one was renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);

  // A missing folder is made, as generate makes its own; a model that does
  // not read makes none.
  const fs::path inNewFolder = scratch.path() / "new" / "deeper" / "model.txt";
  // Folders missing from the -o path are created, two levels deep here.
  const RunResult made = runVxsp({"model", "-o", inNewFolder.string(), dataFile("worked.vxmodel")});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(readFile(inNewFolder), kWorkedExample + "\n");
  const fs::path notMade = scratch.path() / "not-made" / "model.txt";
  // A model that does not read exits with 1 before any folder is made, so no empty folder is left
  // behind.
  const RunResult malformed = runVxsp({"model", "-o", notMade.string(), dataFile("malformed.vxmodel")});
  EXPECT_EQ(malformed.exitCode, 1);
  EXPECT_FALSE(fs::exists(notMade.parent_path()));

  // A folder that cannot be made: a file stands in its way.
  const fs::path unwritable = target / "model.txt";
  // The path treats the regular file `target` as a folder, so the folder cannot be made. The
  // command exits with 2 and names the path, and the file is left in place.
  const RunResult failed = runVxsp({"model", "-o", unwritable.string(), dataFile("worked.vxmodel")});
  EXPECT_EQ(failed.exitCode, 2);
  EXPECT_NE(failed.err.find(unwritable.string()), std::string::npos) << failed.err;
  EXPECT_TRUE(fs::is_regular_file(target));
}

// Each unreadable input exits with 2 and prints nothing on stdout. The message holds both the
// file's name and the reason, whether from the system or, for bad UTF-8, the byte and its offset.
TEST(Cli, UnreadableInputIsAUsageError) {
  struct Case {
    std::string subcommand;
    std::string file;
    std::string expected;  // part of the message, beside the file name
  };
  const std::vector<Case> cases = {
      {"model", dataFile("missing.vxmodel"), "No such file or directory"},
      {"model", dataFile(""), "Is a directory"},
      // The 0xFF byte stands behind "param('a''".
      {"model", dataFile("bad-utf8.vxmodel"), "bad byte 0xFF at byte offset 10"},
      {"tree", dataFile("missing.html"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subcommand + " " + c.file);
    const RunResult r = runVxsp({c.subcommand, c.file});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
  }
}

// With no edits, tree --html must give back every byte of the page, both for the small fixture and
// for the shipped shop example.
TEST(CliTree, HtmlWritesTheUntouchedPageBackByteForByte) {
  for (const std::string& page : {dataFile("page.html"), std::string(VX_SOURCE_DIR) + "/examples/shop.html"}) {
    SCOPED_TRACE(page);
    const RunResult r = runVxsp({"tree", "--html", page});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, readFile(page));
  }
}

// The printed outline must equal page.outline exactly.
TEST(CliTree, PrintsTheOutline) {
  const std::string expected = readFile(dataFile("page.outline"));
  const RunResult printed = runVxsp({"tree", dataFile("page.html")});
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(printed.out, expected);

  ScratchDir scratch;
  const fs::path target = scratch.path() / "outline.txt";
  // With --output the same outline goes to the file, and stdout stays empty.
  const RunResult written = runVxsp({"tree", "--output", target.string(), dataFile("page.html")});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(readFile(target), expected);
}

}  // namespace
