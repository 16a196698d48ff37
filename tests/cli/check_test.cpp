// vxsp check: each finding on a small fixture page (tests/data/check, the
// expected report beside it), the report's forms and exit codes, and no error
// on the pages that are meant to compile.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/ModelTestSupport.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

const fs::path kCheckData = fs::path(VX_TEST_DATA_DIR) / "check";

std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The report of `vxsp check` on each fixture (run in the fixture folder, so
// that paths read as in the expected file) is its .expected file, byte for byte.
TEST(Check, FindingsOnFixtures) {
  struct Row {
    const char* page;
    std::vector<std::string> options;
    int exitCode;
  };
  const std::vector<Row> rows = {
      {"no-body.html", {}, 1},
      {"names.html", {}, 1},
      {"model-codes.html", {}, 1},  // the model's last record does not read: an error
      {"literals.html", {}, 0},     // warnings only
      {"bindings.html", {}, 1},
      {"events.html", {}, 0},
      {"links.html", {}, 0},
      {"tabula-create.html", {}, 1},
      {"tabula-create.html", {"--target", "js"}, 0},  // server JavaScript needs no factory to compile
      {"click-scripts.html", {}, 0},
      {"click-scripts.html", {"--target", "js"}, 0},  // the click script is a function of its own there
      {"untyped.html", {}, 1},
      {"untyped.html", {"--target", "js"}, 0},  // server JavaScript declares no types
      // The model's own error first, and no binding to what its lost records held.
      {"unreadable-model.html", {}, 1},
      // Near names suggested; the source lines are indented with tabs.
      {"misspelt.html", {}, 1},
      {"misspelt.html", {"--color", "always"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back(row.page);
    const RunResult r = runVxsp(args, kCheckData);
    EXPECT_EQ(r.exitCode, row.exitCode) << r.err;
    // A page without a model beside it is checked with an empty one, and says so.
    const std::string stem = fs::path(row.page).stem().string();
    EXPECT_EQ(r.err, fs::exists(kCheckData / (stem + ".vxmodel"))
                         ? ""
                         : "vxsp: warning: '" + std::string(row.page) + "' has no object model (no --model, and no '" +
                               stem + ".vxmodel' beside it); it is read with an empty model\n");
    const std::string suffix = row.options.empty() ? "" : "-" + row.options.back();
    const fs::path expected = kCheckData / (fs::path(row.page).stem().string() + suffix + ".expected");
    EXPECT_TRUE(vx::testing::sameText(ascii(readFile(expected)), ascii(r.out)));
  }
}

TEST(Check, TargetsNarrowTheFindings) {
  // A reserved word of JavaScript only, and a value quoted by server
  // JavaScript only: nothing for JSP.
  ScratchDir scratch;
  std::ofstream(scratch.path() / "page.html")
      << "<html><body><input VXSERVERSCRIPTABLE name=\"function\"></body></html>";
  std::ofstream(scratch.path() / "page.vxmodel") << "var('limit''5\\2''P''''N''int')";
  const RunResult jsp = runVxsp({"check", "--target", "jsp", "page.html"}, scratch.path());
  EXPECT_EQ(jsp.exitCode, 0) << jsp.err;
  EXPECT_EQ(jsp.out, "");
  const RunResult js = runVxsp({"check", "--target", "js", "page.html"}, scratch.path());
  EXPECT_EQ(js.exitCode, 1);
  EXPECT_NE(js.out.find("page.html:1:13: error: the name of control 'function' cannot name a page object of server "
                        "JavaScript: it is a reserved word of JavaScript [invalid-identifier]"),
            std::string::npos)
      << js.out;
  EXPECT_NE(js.out.find("page.vxmodel:1:1: warning: the value of variable 'limit' holds a backslash"),
            std::string::npos)
      << js.out;
}

TEST(Check, ColumnsCountCharactersInThePagesEncoding) {
  // The same line in UTF-8 and in UTF-16LE: the e with acute accent is one
  // character, two bytes in either, and the tag stands at column 9.
  ScratchDir scratch;
  const std::string utf8 = "<html><body>\n<p>\xC3\xA9</p><input VXSERVERSCRIPTABLE value=\"x\"></body></html>";
  std::string utf16 = "\xFF\xFE";
  for (const char16_t c : u"<html><body>\n<p>\u00E9</p><input VXSERVERSCRIPTABLE value=\"x\"></body></html>") {
    if (c == 0) break;
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  for (const auto& [name, bytes] : {std::pair{"utf8.html", utf8}, std::pair{"utf16.html", utf16}}) {
    SCOPED_TRACE(name);
    std::ofstream(scratch.path() / name, std::ios::binary) << bytes;
    const RunResult r = runVxsp({"check", name}, scratch.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(std::string(name) + ":2:9: warning: ", 0), 0u) << r.out;
  }
}

TEST(Check, ALongLineIsShownAroundTheColumn) {
  // A minified page: the tag at column 313 of a line of 652 characters. The
  // line is shown from 80 characters before the column, 200 of them, cut
  // with "..." at both ends, and the caret stands under the tag.
  ScratchDir scratch;
  const std::string tag = "<input VXSERVERSCRIPTABLE>";
  std::ofstream(scratch.path() / "page.html")
      << "<html><body>" + std::string(300, 'x') + tag + std::string(300, 'y') + "</body></html>";
  const RunResult r = runVxsp({"check", "page.html"}, scratch.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string finding =
      "page.html:1:313: warning: this input is server-scriptable but has neither NAME nor ID; generation leaves it "
      "out [control-without-name]\n";
  EXPECT_EQ(r.out, finding + "..." + std::string(80, 'x') + tag + std::string(94, 'y') + "...\n" +
                       std::string(83, ' ') + "^\n");
}

TEST(Check, ControlCharactersInNamesAreEscapedInTheOneLineForm) {
  // A NUL and a line break inside control names: each finding stays one line,
  // the characters written as \xNN; JSON carries them as they are.
  using namespace std::string_literals;
  ScratchDir scratch;
  std::ofstream(scratch.path() / "page.html", std::ios::binary)
      << "<html><body><input VXSERVERSCRIPTABLE name=\"a\0b\">\n"
         "<input VXSERVERSCRIPTABLE name=\"c\nd\"></body></html>"s;
  const RunResult r = runVxsp({"check", "--target", "jsp", "page.html"}, scratch.path());
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // Two findings of three lines each: the finding, the source line, the caret.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6) << r.out;
  EXPECT_NE(r.out.find("\n<html><body><input VXSERVERSCRIPTABLE name=\"a?b\">\n            ^\n"), std::string::npos)
      << r.out;
  EXPECT_TRUE(std::none_of(r.out.begin(), r.out.end(), [](char c) {
    return c != '\n' && static_cast<unsigned char>(c) < 0x20;
  })) << r.out;
  EXPECT_NE(r.out.find("control 'c\\x0Ad' cannot name"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("page.html:1:13: error: the name of control 'a"), std::string::npos) << r.out;

  const RunResult json = runVxsp({"check", "--json", "--target", "jsp", "page.html"}, scratch.path());
  const auto findings = nlohmann::json::parse(json.out);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_NE(findings[1].at("message").get<std::string>().find("control 'c\nd'"), std::string::npos);
}

TEST(Check, JsonHoldsTheSameFindings) {
  const RunResult text = runVxsp({"check", "names.html"}, kCheckData);
  const RunResult json = runVxsp({"check", "--json", "names.html"}, kCheckData);
  EXPECT_EQ(json.exitCode, text.exitCode);
  const auto findings = nlohmann::json::parse(json.out);
  ASSERT_TRUE(findings.is_array());
  std::string rebuilt;
  for (const auto& f : findings) {
    rebuilt += f.at("file").get<std::string>() + ":" + std::to_string(f.at("line").get<int>()) + ":" +
               std::to_string(f.at("column").get<int>()) + ": " + f.at("severity").get<std::string>() + ": " +
               f.at("message").get<std::string>() + " [" + f.at("code").get<std::string>() + "]\n";
  }
  // The text form without its source and caret lines.
  std::string findingLines;
  std::istringstream lines(text.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("names.")) findingLines += line + "\n";
  }
  EXPECT_EQ(rebuilt, findingLines);
}

TEST(Check, AFolderIsCheckedPageByPageAsASiteBuildFindsThem) {
  ScratchDir scratch;
  fs::create_directories(scratch.path() / "site" / "sub");
  std::ofstream(scratch.path() / "site" / "a.html")
      << "<html><body><input VXSERVERSCRIPTABLE name=\"1x\"></body></html>";
  std::ofstream(scratch.path() / "site" / "sub" / "b.HTM") << "<html><body><input VXSERVERSCRIPTABLE></body></html>";
  std::ofstream(scratch.path() / "site" / "notes.txt") << "<input VXSERVERSCRIPTABLE>";
  const RunResult r = runVxsp({"check", "--target", "jsp", "site"}, scratch.path());
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out.find("site/a.html:1:13: error: "), 0u) << r.out;
  EXPECT_NE(r.out.find("site/sub/b.HTM:1:13: warning: "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("notes.txt"), std::string::npos) << r.out;

  // One model is no model for a folder's pages.
  std::ofstream(scratch.path() / "m.vxmodel") << "";
  EXPECT_EQ(runVxsp({"check", "--model", "m.vxmodel", "site"}, scratch.path()).exitCode, 2);
}

TEST(Check, JsonReportsAPageThatCannotBeReadAsAFinding) {
  ScratchDir scratch;
  std::ofstream(scratch.path() / "page.html") << "<html><body><input VXSERVERSCRIPTABLE name=\"1x\"></body></html>";
  const RunResult r = runVxsp({"check", "--json", "--target", "jsp", "missing.html", "page.html"}, scratch.path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("vxsp: cannot read 'missing.html'"), std::string::npos) << r.err;
  const auto findings = nlohmann::json::parse(r.out);
  ASSERT_EQ(findings.size(), 2u) << r.out;
  EXPECT_EQ(findings[0].at("file"), "missing.html");
  EXPECT_EQ(findings[0].at("severity"), "error");
  EXPECT_EQ(findings[0].at("code"), "file-unreadable");
  EXPECT_EQ(findings[0].at("message").get<std::string>().rfind("cannot read 'missing.html': ", 0), 0u);
  EXPECT_EQ(findings[1].at("file"), "page.html");
}

TEST(Check, ColourOnATerminalUnlessNoColorOrADumbTerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to give vxsp a terminal";
  ScratchDir scratch;
  std::ofstream(scratch.path() / "page.html") << "<html><body><input VXSERVERSCRIPTABLE name=\"1x\"></body></html>";
  struct Row {
    const char* environment;
    const char* option;
    bool colour;
  };
  const Row rows[] = {
      {"TERM=xterm", "", true},
      {"TERM=xterm NO_COLOR=1", "", false},
      {"TERM=dumb", "", false},
      {"TERM=xterm", "--color=never", false},
      {"TERM=dumb NO_COLOR=1", "--color=always", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.environment) + " " + row.option);
    // script(1) runs vxsp on a terminal of its own and copies what it shows.
    const std::string command = "cd '" + scratch.path().string() + "' && env -u NO_COLOR " + row.environment +
                                " script -qec \"" + VXSP_PATH + " check " + row.option +
                                " page.html\" /dev/null > shown.txt 2>&1";
    std::system(command.c_str());
    const std::string shown = readFile(scratch.path() / "shown.txt");
    ASSERT_NE(shown.find("page.html:1:13:"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\x1b[1;31merror:\x1b[0m") != std::string::npos, row.colour) << shown;
  }
  // Not on a terminal (the tests' pipe): no colour.
  EXPECT_EQ(runVxsp({"check", "page.html"}, scratch.path()).out.find('\x1b'), std::string::npos);
}

TEST(Check, UsageAndFileErrors) {
  ScratchDir scratch;
  std::ofstream(scratch.path() / "bad.vxmodel", std::ios::binary) << "param('a''\xFF')";
  std::ofstream(scratch.path() / "page.html") << "<html><body></body></html>";
  const std::vector<std::vector<std::string>> rows = {
      {"check"},                                                      // no page
      {"check", "--target", "java", "page.html"},                     // unknown target
      {"check", "missing.html"},                                      // a page that cannot be read
      {"check", "--model", "bad.vxmodel", "page.html"},               // a model that is not UTF-8
      {"check", "--model", "bad.vxmodel", "page.html", "page.html"},  // one model for several pages
  };
  for (const auto& args : rows) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = runVxsp(args, scratch.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
  }
}

// The pages that the generated-code check compiles, and the examples, hold
// no error: a page the check passes is a page the compilers take.
TEST(Check, PagesThatCompileHaveNoError) {
  std::vector<fs::path> pages;
  for (const fs::path& folder : {fs::path(VX_TEST_DATA_DIR) / "pages", fs::path(VX_TEST_DATA_DIR) / "encodings",
                                 fs::path(VX_SOURCE_DIR) / "examples"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // The encodings' .edited.html files are expected outputs, not pages.
      if (entry.path().extension() == ".html" && !name.ends_with(".edited.html")) pages.push_back(entry.path());
    }
  }
  ASSERT_FALSE(pages.empty());
  for (const fs::path& page : pages) {
    SCOPED_TRACE(page.string());
    const RunResult r = runVxsp({"check", page.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find(": error: "), std::string::npos) << r.out;
  }
}

}  // namespace
