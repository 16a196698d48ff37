// Runs vxsp generate, build and controls on small pages (tests/data/cli/generate)
// and on the fixture pages (tests/data/pages), as a script calling them would.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/PageTreeTestSupport.h"
#include "host/TextCodec.h"
#include "host/Utf16Text.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;
using vx::testing::sameBytes;

std::string generateData(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/cli/generate/" + name; }
std::string fixturePage(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/pages/" + name; }

std::size_t filesIn(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The text between `open` and the next `close` after it; empty when absent.
std::string between(const std::string& text, std::string_view open, std::string_view close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find(close, start + open.size());
  if (end == std::string::npos) return {};
  return text.substr(start + open.size(), end - start - open.size());
}

// The text with each CR LF written as LF: generated code as a page whose
// lines end in LF holds it.
std::string lf(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// Undoes the JSP quoting of "%>" inside a scripting block.
std::string unquoteJsp(std::string text) {
  for (std::size_t at = text.find("%\\>"); at != std::string::npos; at = text.find("%\\>", at + 2))
    text.erase(at + 1, 1);
  return text;
}

// Undoes the escape of a server script block: a ">" after "--" and one or
// more backslashes loses one backslash.
std::string unescapeServerScript(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      std::size_t end = i;
      while (end < text.size() && text[end] == '\\') ++end;
      if (end < text.size() && text[end] == '>' && out.size() >= 2 && out.ends_with("--")) {
        out.append(end - i - 1, '\\');
        i = end - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

struct TargetCase {
  std::string target;
  std::vector<std::string> extraArgs;
  // File written by generate -> golden it must equal.
  std::vector<std::pair<std::string, std::string>> files;
};

const std::vector<TargetCase> kTargets = {
    {"jsp",
     {"--page-name", "shop.jsp"},
     {{"declaration.java.txt", "shop.declaration.java.txt"},
      {"script.java.txt", "shop.script.java.txt"},
      {"page.html", "shop.page.jsp.html"}}},
    {"js", {}, {{"script.js", "shop.script.js"}, {"page.html", "shop.page.js.html"}}},
};

std::vector<std::string> generateArgs(const TargetCase& c, std::vector<std::string> more) {
  std::vector<std::string> args = {"generate", "--target", c.target, "--model", generateData("shop.vxmodel")};
  args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
  args.insert(args.end(), more.begin(), more.end());
  args.push_back(generateData("shop.html"));
  return args;
}

TEST(CliGenerate, WritesTextsAndPageMatchingGoldens) {
  for (const TargetCase& c : kTargets) {
    SCOPED_TRACE(c.target);
    ScratchDir scratch;
    const fs::path out = scratch.path() / "out";
    const RunResult r = runVxsp(generateArgs(c, {"-o", out.string()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    for (const auto& [file, golden] : c.files) {
      SCOPED_TRACE(file);
      EXPECT_TRUE(sameBytes(readFile(generateData(golden)), readFile(out / file)));
    }
    EXPECT_EQ(filesIn(out), c.files.size());  // no temporary file left behind
  }
}

TEST(CliGenerate, JsonHoldsStatusTextsAndPageInOrder) {
  for (const TargetCase& c : kTargets) {
    SCOPED_TRACE(c.target);
    const RunResult r = runVxsp(generateArgs(c, {"--json"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    if (c.target == "jsp") {
      EXPECT_EQ(keys, (std::vector<std::string>{"status", "encoding", "declaration", "script", "page"}));
      EXPECT_TRUE(
          sameBytes(readFile(generateData("shop.declaration.java.txt")), json.at("declaration").get<std::string>()));
      EXPECT_TRUE(sameBytes(readFile(generateData("shop.script.java.txt")), json.at("script").get<std::string>()));
      EXPECT_TRUE(sameBytes(readFile(generateData("shop.page.jsp.html")), json.at("page").get<std::string>()));
    } else {
      EXPECT_EQ(keys, (std::vector<std::string>{"status", "encoding", "script", "page"}));
      EXPECT_TRUE(sameBytes(readFile(generateData("shop.script.js")), json.at("script").get<std::string>()));
      EXPECT_TRUE(sameBytes(readFile(generateData("shop.page.js.html")), json.at("page").get<std::string>()));
    }
    EXPECT_EQ(json.at("status"), "0x00000000");
    EXPECT_EQ(json.at("encoding"), "UTF-8");
  }
}

TEST(CliGenerate, PageNameDefaultsToThePageFileName) {
  const struct {
    std::vector<std::string> option;
    std::string expected;  // third argument of getPage
  } cases[] = {
      {{}, "\"shop.html\""},
      {{"--page-name", "cart.jsp"}, "\"cart.jsp\""},
      {{"--page-name", ""}, "\"\""},  // given but empty: an empty name, not the file name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<std::string> args = {"generate", "--target", "jsp", "--json"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    args.push_back(generateData("shop.html"));
    const RunResult r = runVxsp(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string script = nlohmann::json::parse(r.out).at("script");
    EXPECT_NE(script.find("getPage(pageContext, vxPageFactory, " + c.expected + ", false,"), std::string::npos)
        << script;
  }
}

TEST(CliGenerate, DefaultOutputFolderIsNamedAfterThePage) {
  ScratchDir scratch;
  const RunResult r = runVxsp({"generate", "--target", "js", generateData("shop.html")}, scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(scratch.path() / "shop.generated" / "script.js"));
  EXPECT_TRUE(fs::exists(scratch.path() / "shop.generated" / "page.html"));
}

TEST(CliGenerate, FailureStatusStillPrintsJsonAndWritesNoFiles) {
  // A page without BODY: the generator answers E_POINTER.
  const RunResult json = runVxsp({"generate", "--target", "js", "--json", generateData("no-body.html")});
  EXPECT_EQ(json.exitCode, 1);
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed.at("status"), "0x80004003");
  EXPECT_EQ(parsed.at("script"), "");
  EXPECT_EQ(parsed.at("page"), readFile(generateData("no-body.html")));
  EXPECT_NE(json.err.find("has no BODY element; generation needs one"), std::string::npos) << json.err;

  ScratchDir scratch;
  const RunResult files =
      runVxsp({"generate", "--target", "jsp", "-o", (scratch.path() / "out").string(), generateData("no-body.html")});
  EXPECT_EQ(files.exitCode, 1);
  EXPECT_FALSE(fs::exists(scratch.path() / "out"));
}

TEST(CliGenerate, ModelThatDoesNotReadStopsWithStatusAndPosition) {
  // Line 2 of the model is foo('b'): reading stops at offset 18, line 2, column 5.
  const std::string model = std::string(VX_TEST_DATA_DIR) + "/cli/malformed.vxmodel";
  for (const std::string command : {"generate", "build"}) {
    SCOPED_TRACE(command);
    ScratchDir scratch;
    const RunResult r =
        runVxsp({command, "--target", "jsp", "--model", model, generateData("shop.html")}, scratch.path());
    EXPECT_EQ(r.exitCode, 1);
    // generate says it as the model reader does, build as its check does: both with the place and what was expected.
    EXPECT_NE(r.err.find("malformed.vxmodel:2:5: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("expected a record: a keyword such as var and its '('"), std::string::npos) << r.err;
    EXPECT_EQ(filesIn(scratch.path()), 0u);
  }
  const RunResult json = runVxsp({"generate", "--target", "js", "--json", "--model", model, generateData("shop.html")});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(nlohmann::ordered_json::parse(json.out),
            nlohmann::ordered_json::parse(R"({"status":"0x80004005","model":{"position":18,"line":2,"column":5}})"));
}

TEST(CliGenerate, UsageAndFileErrorsExitWithTwo) {
  const std::string page = generateData("shop.html");
  const std::vector<std::vector<std::string>> cases = {
      {"generate", page},                                            // --target missing
      {"generate", "--target", "asp", page},                         // unknown target
      {"generate", "--target", "js", "--page-name", "x", page},      // page name is JSP only
      {"generate", "--target", "js", "--json", "-o", "out", page},   // JSON goes to standard output
      {"generate", "--target", "js", generateData("missing.html")},  // page cannot be read
      {"generate", "--target", "js", "--model", generateData("missing.vxmodel"), page},
      {"build", "--target", "js", "--import", "mysite", page},    // import is JSP only
      {"build", "--target", "jsp", "--import", "my site", page},  // not a package name
      {"build", "--target", "jsp", "--import", "mysite.", page},  // not a package name
      {"build", "--target", "jsp", "-o", page, page},             // would overwrite the page
      {"controls", "--target", "asp", page},                      // unknown target
      {"controls", generateData("missing.html")},                 // page cannot be read
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ScratchDir scratch;
    const RunResult r = runVxsp(args, scratch.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(filesIn(scratch.path()), 0u);
  }
}

TEST(CliBuild, WritesDeployablePagesMatchingGoldens) {
  const struct {
    std::vector<std::string> args;
    std::string golden;
  } cases[] = {
      {{"--target", "jsp"}, "shop.built.jsp"},  // imports the runtime's package
      {{"--target", "js"}, "shop.built.zhtml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    ScratchDir scratch;
    const fs::path target = scratch.path() / "page.out";
    std::ofstream(target) << "old content";
    std::vector<std::string> args = {"build"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(),
                {"--model", generateData("shop.vxmodel"), "-o", target.string(), generateData("shop.html")});
    const RunResult r = runVxsp(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(sameBytes(readFile(generateData(c.golden)), readFile(target)));
    EXPECT_EQ(filesIn(scratch.path()), 1u);  // replaced in place, no temporary file left
  }
}

TEST(CliBuild, DefaultOutputIsThePageNameWithTheTargetExtension) {
  for (const auto& [target, file] : {std::pair{"jsp", "shop.jsp"}, std::pair{"js", "shop.zhtml"}}) {
    SCOPED_TRACE(target);
    ScratchDir scratch;
    const RunResult r = runVxsp({"build", "--target", target, generateData("shop.html")}, scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(scratch.path() / file));
    EXPECT_EQ(filesIn(scratch.path()), 1u);
  }
}

TEST(CliBuild, UnwritableOutputLeavesNothingBehind) {
  ScratchDir scratch;
  // A missing folder is made, as generate makes its own.
  const fs::path made = scratch.path() / "new" / "shop.jsp";
  const RunResult built = runVxsp({"build", "--target", "jsp", "-o", made.string(), generateData("shop.html")});
  EXPECT_EQ(built.exitCode, 0) << built.err;
  EXPECT_TRUE(fs::is_regular_file(made));
  fs::remove_all(scratch.path() / "new");

  // A file stands where the folder would be.
  std::ofstream(scratch.path() / "file") << "x";
  const fs::path target = scratch.path() / "file" / "shop.jsp";
  const RunResult r = runVxsp({"build", "--target", "jsp", "-o", target.string(), generateData("shop.html")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(target.string()), std::string::npos) << r.err;
  EXPECT_EQ(filesIn(scratch.path()), 1u);
}

// A handler holding "%>", "-->" and "--\>": no block of the built page may end
// early, and undoing the block escape gives back exactly the generated text.
TEST(CliBuild, GeneratedTextCannotEndItsServerBlockEarly) {
  const std::string page = generateData("escapes.html");
  ScratchDir scratch;

  const RunResult jspTexts = runVxsp({"generate", "--target", "jsp", "--json", page});
  ASSERT_EQ(jspTexts.exitCode, 0) << jspTexts.err;
  const auto jsp = nlohmann::json::parse(jspTexts.out);
  ASSERT_NE(jsp.at("declaration").get<std::string>().find("log(\"%>\")"), std::string::npos);
  const fs::path jspPage = scratch.path() / "escapes.jsp";
  ASSERT_EQ(runVxsp({"build", "--target", "jsp", "-o", jspPage.string(), page}).exitCode, 0);
  const std::string builtJsp = readFile(jspPage);
  // The page's lines end in LF, and so do the generated code's in the built page.
  const std::string declaration = between(builtJsp, "<%!\n", "\n%>\n");
  EXPECT_EQ(declaration.find("%>"), std::string::npos);
  EXPECT_TRUE(sameBytes(lf(jsp.at("declaration").get<std::string>()), unquoteJsp(declaration)));
  EXPECT_TRUE(
      sameBytes(lf(jsp.at("script").get<std::string>()), unquoteJsp(between(builtJsp, "\n%>\n<%\n", "\n%>\n"))));

  const RunResult jsText = runVxsp({"generate", "--target", "js", "--json", page});
  ASSERT_EQ(jsText.exitCode, 0) << jsText.err;
  const std::string script = nlohmann::json::parse(jsText.out).at("script");
  ASSERT_NE(script.find("log(\"-->\"); log(\"--\\>\"); n-->0;"), std::string::npos) << script;
  const fs::path jsPage = scratch.path() / "escapes.zhtml";
  ASSERT_EQ(runVxsp({"build", "--target", "js", "-o", jsPage.string(), page}).exitCode, 0);
  const std::string builtJs = readFile(jsPage);
  ASSERT_TRUE(builtJs.starts_with("<!--SERVERSCRIPT\n"));
  // The first "-->" of the page closes the script block right after the script.
  const std::size_t blockEnd = builtJs.find("-->");
  ASSERT_NE(blockEnd, std::string::npos);
  const std::string block = builtJs.substr(17, blockEnd - 17);
  ASSERT_TRUE(block.ends_with("\n"));
  EXPECT_TRUE(sameBytes(lf(script), unescapeServerScript(block.substr(0, block.size() - 1))));
}

// Generated code of megabytes is escaped, encoded and written a piece at a
// time: on a page in a stateful encoding, with long runs of Japanese in the
// code (so that pieces must be cut after an ASCII character), the built page
// holds exactly the texts that generate writes, escaped.
TEST(CliBuild, LargeGeneratedCodeIsWrittenWholeInTheStatefulPageEncoding) {
  ScratchDir scratch;
  std::u16string html = u"<meta charset=iso-2022-jp><body><form>\n";
  const std::u16string japanese(700, u'\u3042');
  for (int i = 0; i < 400; ++i) {
    html += u"<input name=f" + vx::utf16FromUtf8(std::to_string(i)) +
            u" VXSERVERSCRIPTABLE Validate=\"x('%>'); y('-->'); // " + japanese + u"\">\n";
  }
  html += u"</form></body>";
  const fs::path page = scratch.path() / "large.html";
  vx::TextCodec codec(vx::TextEncoding::Iso2022Jp);
  std::ofstream(page, std::ios::binary) << codec.encode(html, vx::Unmappable::CharacterReference);

  for (const std::string target : {"jsp", "js"}) {
    SCOPED_TRACE(target);
    const fs::path texts = scratch.path() / ("texts." + target);
    const RunResult generated = runVxsp({"generate", "--target", target, "-o", texts.string(), page.string()});
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    const fs::path built = scratch.path() / ("built." + target);
    const RunResult build = runVxsp({"build", "--target", target, "-o", built.string(), page.string()});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    const std::string bytes = readFile(built);
    // Encoded whole, the text never leaves JIS X 0208 only to enter it again.
    EXPECT_EQ(bytes.find("\x1B(B\x1B$B"), std::string::npos);
    const std::string text = vx::utf8FromUtf16(codec.decode(bytes));
    if (target == "jsp") {
      const std::string declaration = readFile(texts / "declaration.java.txt");
      ASSERT_GT(declaration.size(), 500'000u);
      const std::string quoted = between(text, "<%!\n", "\n%>\n");
      EXPECT_EQ(quoted.find("%>"), std::string::npos);
      EXPECT_TRUE(sameBytes(lf(declaration), unquoteJsp(quoted)));
    } else {
      const std::string script = readFile(texts / "script.js");
      ASSERT_GT(script.size(), 500'000u);
      ASSERT_TRUE(text.starts_with("<!--SERVERSCRIPT\n"));
      const std::string block = text.substr(17, text.find("-->") - 17);
      ASSERT_TRUE(block.ends_with("\n"));
      EXPECT_TRUE(sameBytes(lf(script), unescapeServerScript(block.substr(0, block.size() - 1))));
    }
  }
}

// The deployable page ends every line as the page does: an LF page has no
// CR at all (the generated code and the rewritten tags come with CR LF), a
// CR LF page has no bare LF, in every encoding; generate keeps the CR LF.
TEST(CliBuild, DeployablePageKeepsThePageLineEnding) {
  const std::string lines =
      "<html>\n<body>\n<form>\n<input type=button name=go VXSERVERSCRIPTABLE "
      "ServerAction=\"x = 1;\nlog('%>');\">\n</form>\n</body>\n</html>\n";
  const struct {
    const char* name;
    vx::TextEncoding encoding;
    bool crlf;
  } pages[] = {
      {"lf.html", vx::TextEncoding::Utf8, false},
      {"crlf.html", vx::TextEncoding::Utf8, true},
      {"lf16.html", vx::TextEncoding::Utf16Le, false},
  };
  ScratchDir scratch;
  for (const auto& p : pages) {
    std::string text = lines;
    if (p.crlf) {
      for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, "\r");
    }
    vx::TextCodec codec(p.encoding);
    std::string bytes = codec.encode(vx::utf16FromUtf8(text), vx::Unmappable::CharacterReference);
    if (p.encoding == vx::TextEncoding::Utf16Le) bytes.insert(0, "\xFF\xFE");
    const fs::path page = scratch.path() / p.name;
    std::ofstream(page, std::ios::binary) << bytes;
    for (const std::string target : {"jsp", "js"}) {
      SCOPED_TRACE(std::string(p.name) + " " + target);
      const fs::path out = scratch.path() / "out";
      const RunResult r = runVxsp({"build", "--target", target, "-o", out.string(), page.string()});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      std::string built = readFile(out);
      if (p.encoding == vx::TextEncoding::Utf16Le) built = vx::utf8FromUtf16(codec.decode(built.substr(2)));
      ASSERT_NE(built.find("ButtonPress"), std::string::npos) << "the button's tag was rewritten";
      std::size_t bare = 0;
      std::size_t crlf = 0;
      for (std::size_t i = 0; i < built.size(); ++i) {
        if (built[i] == '\n') ++(i > 0 && built[i - 1] == '\r' ? crlf : bare);
      }
      EXPECT_EQ(p.crlf ? bare : crlf, 0u) << built;
      EXPECT_EQ(std::count(built.begin(), built.end(), '\r'), static_cast<std::ptrdiff_t>(crlf));
      EXPECT_GT(p.crlf ? crlf : bare, 40u);

      const fs::path texts = scratch.path() / ("texts-" + target);
      ASSERT_EQ(runVxsp({"generate", "--target", target, "-o", texts.string(), page.string()}).exitCode, 0);
      const std::string script = readFile(texts / (target == "jsp" ? "script.java.txt" : "script.js"));
      EXPECT_NE(script.find("\r\n"), std::string::npos);
      EXPECT_EQ(lf(script).find('\r'), std::string::npos) << "every line of the texts ends in CR LF";
    }
  }
}

// One rule for the model of every command: --model, else the .vxmodel beside
// the page; a page with neither is read with an empty model, and says so.
TEST(CliModelRule, BuildAndGenerateTakeTheModelBesideThePage) {
  ScratchDir scratch;
  const fs::path page = scratch.path() / "shop.html";
  fs::copy_file(generateData("shop.html"), page);
  fs::copy_file(generateData("shop.vxmodel"), scratch.path() / "shop.vxmodel");
  const std::string warning = "vxsp: warning: '" + page.string() +
                              "' has no object model (no --model, and no 'shop.vxmodel' beside it); it is read "
                              "with an empty model\n";
  for (const auto& [target, golden] : {std::pair{"jsp", "shop.built.jsp"}, std::pair{"js", "shop.built.zhtml"}}) {
    SCOPED_TRACE(target);
    const fs::path out = scratch.path() / "out";
    const RunResult built = runVxsp({"build", "--target", target, "-o", out.string(), page.string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_TRUE(sameBytes(readFile(generateData(golden)), readFile(out)));
    EXPECT_EQ(built.err.find("warning: '"), std::string::npos) << built.err;

    const RunResult beside = runVxsp({"generate", "--target", target, "--json", page.string()});
    const RunResult named =
        runVxsp({"generate", "--target", target, "--json", "--model", generateData("shop.vxmodel"), page.string()});
    ASSERT_EQ(beside.exitCode, 0) << beside.err;
    EXPECT_EQ(beside.out, named.out);
  }

  fs::remove(scratch.path() / "shop.vxmodel");
  const std::vector<std::vector<std::string>> commands = {
      {"build", "--target", "jsp", "-o", (scratch.path() / "empty.jsp").string(), page.string()},
      {"generate", "--target", "js", "-o", (scratch.path() / "empty.generated").string(), page.string()},
      {"check", page.string()},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args.front());
    const RunResult r = runVxsp(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;  // the command goes on, with an empty model
    EXPECT_TRUE(r.err.starts_with(warning)) << r.err;
  }
  EXPECT_TRUE(fs::exists(scratch.path() / "empty.jsp"));
  EXPECT_TRUE(fs::exists(scratch.path() / "empty.generated" / "script.js"));
}

// build checks the page first: a page with errors is refused with the
// findings that `vxsp check` prints, --no-check builds it anyway; generate
// writes what the control generates and shows the findings beside it.
TEST(CliBuild, RefusesAPageTheCheckFindsErrorsIn) {
  const std::string page = std::string(VX_TEST_DATA_DIR) + "/check/bindings.html";  // its model is beside it
  const RunResult checked = runVxsp({"check", "--target", "jsp", page});
  ASSERT_EQ(checked.exitCode, 1) << checked.err;
  ASSERT_NE(checked.out.find(": error: "), std::string::npos);

  ScratchDir scratch;
  const fs::path out = scratch.path() / "bindings.jsp";
  const RunResult refused = runVxsp({"build", "--target", "jsp", "-o", out.string(), page});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            checked.out + "vxsp: '" + page + "' was not built: the check found errors (--no-check builds it anyway)\n");
  EXPECT_EQ(filesIn(scratch.path()), 0u);

  const RunResult forced = runVxsp({"build", "--target", "jsp", "--no-check", "-o", out.string(), page});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(forced.err, "");
  EXPECT_TRUE(fs::exists(out));

  const RunResult generated = runVxsp({"generate", "--target", "jsp", "--json", page});
  EXPECT_EQ(generated.exitCode, 0);
  EXPECT_EQ(generated.err, checked.out);
  EXPECT_EQ(nlohmann::json::parse(generated.out).at("status"), "0x00000000");
}

// A site build reports the pages the check refuses in its summary, each with
// its errors, and writes the rest.
TEST(CliBuild, SiteBuildReportsRefusedPagesAndWritesTheRest) {
  ScratchDir scratch;
  const fs::path site = scratch.path() / "site";
  fs::create_directories(site);
  fs::copy_file(generateData("shop.html"), site / "shop.html");
  fs::copy_file(generateData("shop.vxmodel"), site / "shop.vxmodel");
  const fs::path checkData = fs::path(VX_TEST_DATA_DIR) / "check";
  fs::copy_file(checkData / "bindings.html", site / "bindings.html");
  fs::copy_file(checkData / "bindings.vxmodel", site / "bindings.vxmodel");
  const std::string bad = (site / "bindings.html").string();
  const RunResult checked = runVxsp({"check", "--target", "js", bad});
  ASSERT_EQ(checked.exitCode, 1) << checked.err;
  const std::string firstError = checked.out.substr(0, checked.out.find('\n'));
  ASSERT_NE(firstError.find(": error: "), std::string::npos) << checked.out;

  const fs::path out = scratch.path() / "out";
  const RunResult r = runVxsp({"build", "--target", "js", "--quiet", "-o", out.string(), site.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("vxsp: failed '" + bad + "': " + firstError + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 page written, 0 unchanged, 1 failed"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(out / "shop.zhtml"));
  EXPECT_FALSE(fs::exists(out / "bindings.zhtml"));

  const RunResult forced =
      runVxsp({"build", "--target", "js", "--quiet", "--no-check", "-o", out.string(), site.string()});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_TRUE(fs::exists(out / "bindings.zhtml"));
}

TEST(CliControls, ListsControlsInGenerationOrder) {
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      // Radio buttons fold into one control per name, case-sensitively, at the
      // place of the first button; the text control between them stays second.
      {{"--target", "js", fixturePage("radio-groups.html")},
       "NAME     TAG    KIND              JS CLASS\n"
       "size     input  radio group of 3  VXRadioGroupClass\n"
       "comment  input  text              VXTextClass\n"
       "Size     input  radio group of 1  VXRadioGroupClass\n"
       "color    input  radio group of 2  VXRadioGroupClass\n"},
      // Tabula objects come last although one stands first on the page.
      {{fixturePage("tabula.html")},
       "NAME     TAG     KIND    JSP CLASS         JS CLASS\n"
       "filter   input   text    VXTextClass       VXTextClass\n"
       "refresh  a       link    VXLinkClass       refresh___Create()\n"
       "orders   object  tabula  VXWebTabulaClass  orders___Create()\n"
       "lines    OBJECT  tabula  VXWebTabulaClass  lines___Create()\n"},
      {{"--target", "jsp", fixturePage("controls-unscripted.html")},
       "NAME    TAG     KIND         JSP CLASS\n"
       "upload  input   file         VXFileClass\n"
       "volume  input   other input  VXUnknownClass\n"
       "go      button  button       VXButtonControl\n"
       "player  object  unknown      VXUnknownClass\n"
       "banner  div     unknown      VXUnknownClass\n"},
      {{fixturePage("model.html")}, "NAME  TAG  KIND  JSP CLASS  JS CLASS\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = {"controls"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = runVxsp(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(sameBytes(c.expected, r.out));
  }
}

}  // namespace
