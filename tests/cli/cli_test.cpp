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

const std::string kWorkedExample =
    "param('id''7')var('count''5''S''cnt''RW''int')"
    "tarn('acct''Bank/Account''srv1''''P''''C''guest''S''pwdVar')";

std::string dataFile(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/cli/" + name; }

TEST(Cli, VersionHelpAndUsageErrors) {
  const RunResult version = runVxsp({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "vxsp 10.5.0\n");

  const RunResult help = runVxsp({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("model"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("tree"), std::string::npos) << help.out;

  const std::vector<std::vector<std::string>> usageErrors = {
      {},                                              // no subcommand
      {"frobnicate"},                                  // unknown subcommand
      {"model"},                                       // FILE missing
      {"model", "--bogus", dataFile("worked.vxmodel")},  // unknown option
      {"tree", "a.html", "b.html"},                    // one page only
  };
  for (const auto& args : usageErrors) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = runVxsp(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(CliModel, WorkedExampleRoundTrips) {
  const RunResult plain = runVxsp({"model", dataFile("worked.vxmodel")});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, kWorkedExample + "\n");
  EXPECT_EQ(plain.err, "");

  const RunResult json = runVxsp({"model", "--json", dataFile("worked.vxmodel")});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed.at("status"), "0x00000000");
  EXPECT_EQ(parsed.at("text"), kWorkedExample);
  EXPECT_FALSE(parsed.contains("position"));
}

TEST(CliModel, AcceptsByteOrderMarkAndWhiteSpaceBetweenTokens) {
  const RunResult r = runVxsp({"model", dataFile("spaced.vxmodel")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "param('id''7')var('count''5''S''cnt''RW''int')\n");
}

TEST(CliModel, MalformedTextReportsStatusAndPosition) {
  // Line 2 is foo('b'): the unknown keyword is skipped and reading stops at
  // the apostrophe behind its parenthesis (offset 18, line 2, column 5); the
  // parameter read before it stays in the model.
  const RunResult plain = runVxsp({"model", dataFile("malformed.vxmodel")});
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(plain.out, "param('a''1')\n");
  EXPECT_NE(plain.err.find("malformed.vxmodel:2:5:"), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find("0x80004005"), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find("offset 18"), std::string::npos) << plain.err;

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
  EXPECT_EQ(readFile(target), kWorkedExample + "\n");
  // Only the output file is left: the temporary one was renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);

  const fs::path unwritable = scratch.path() / "no-such-dir" / "model.txt";
  const RunResult failed = runVxsp({"model", "-o", unwritable.string(), dataFile("worked.vxmodel")});
  EXPECT_EQ(failed.exitCode, 2);
  EXPECT_NE(failed.err.find(unwritable.string()), std::string::npos) << failed.err;
  EXPECT_FALSE(fs::exists(unwritable));
}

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

TEST(CliTree, HtmlWritesTheUntouchedPageBackByteForByte) {
  for (const std::string& page : {dataFile("page.html"), std::string(VX_SOURCE_DIR) + "/examples/shop.html"}) {
    SCOPED_TRACE(page);
    const RunResult r = runVxsp({"tree", "--html", page});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, readFile(page));
  }
}

TEST(CliTree, PrintsTheOutline) {
  const std::string expected = readFile(dataFile("page.outline"));
  const RunResult printed = runVxsp({"tree", dataFile("page.html")});
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(printed.out, expected);

  ScratchDir scratch;
  const fs::path target = scratch.path() / "outline.txt";
  const RunResult written = runVxsp({"tree", "--output", target.string(), dataFile("page.html")});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(readFile(target), expected);
}

}  // namespace
