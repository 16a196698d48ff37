// vxsp on pages in legacy encodings and UTF-16 (tests/data/encodings): the
// encoding is found and named, the page comes back byte for byte, generation
// reads it as a browser does and builds a page in its encoding.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/PageFile.h"
#include "host/TextCodec.h"
#include "host/Utf16Text.h"
#include "platform/CodePage.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

struct EncodedPage {
  std::string file;
  std::string outlineHeader;
  std::string javaCharset;
  std::string phrase;  // UTF-8, as the page holds it in its encoding
};

const EncodedPage kPages[] = {
    {"windows-1252", "windows-1252 (meta)", "windows-1252", "Crème brûlée, 5 € – “très” bien"},
    {"iso-8859-2", "ISO-8859-2 (meta)", "ISO-8859-2", "Łódź, Kraków, Gdańsk"},
    {"shift_jis", "Shift_JIS (meta)", "windows-31j", "ようこそ①、表示テスト"},
    {"euc-jp", "EUC-JP (meta)", "EUC-JP", "ようこそ、表示テスト"},
    {"iso-2022-jp", "ISO-2022-JP (meta)", "ISO-2022-JP", "ようこそ、表示テスト"},
    {"gbk", "GBK (meta)", "GBK", "欢迎光临，谢谢"},
    {"big5", "Big5 (meta)", "Big5-HKSCS", "歡迎光臨，謝謝"},
    {"euc-kr", "EUC-KR (meta)", "windows-949", "어서 오세요, 감사합니다"},
    {"utf-16le", "UTF-16LE (bom)", "UTF-16LE", "¡Bienvenido! ようこそ"},
    {"utf-16be", "UTF-16BE (bom)", "UTF-16BE", "¡Bienvenido! ようこそ"},
};

std::string pagePath(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/encodings/" + name + ".html"; }

vx::TextEncoding encodingOf(const EncodedPage& page) {
  return *vx::encodingForLabel(page.outlineHeader.substr(0, page.outlineHeader.find(' ')));
}

TEST(CliEncodings, PagesRoundTripAndNameTheirEncoding) {
  for (const EncodedPage& page : kPages) {
    SCOPED_TRACE(page.file);
    const RunResult html = runVxsp({"tree", "--html", pagePath(page.file)});
    EXPECT_EQ(html.exitCode, 0) << html.err;
    EXPECT_TRUE(html.out == readFile(pagePath(page.file))) << "not written back byte for byte";

    const RunResult outline = runVxsp({"tree", pagePath(page.file)});
    EXPECT_EQ(outline.exitCode, 0) << outline.err;
    EXPECT_TRUE(outline.out.starts_with("# encoding: " + page.outlineHeader + "\n")) << outline.out;
    // The outline is UTF-8: the page's text shows as text.
    EXPECT_NE(outline.out.find(page.phrase), std::string::npos) << outline.out;
  }
}

TEST(CliEncodings, GenerateReadsThePageAsABrowserDoes) {
  for (const EncodedPage& page : kPages) {
    SCOPED_TRACE(page.file);
    const RunResult r = runVxsp({"generate", "--target", "jsp", "--json", pagePath(page.file)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json.at("encoding"), page.outlineHeader.substr(0, page.outlineHeader.find(' ')));
    // The BODY's handler reaches the Java text, and the page stays readable.
    EXPECT_NE(json.at("declaration").get<std::string>().find(page.phrase), std::string::npos);
    EXPECT_NE(json.at("page").get<std::string>().find("<p class=\"note\" title=\"" + page.phrase + "\">"),
              std::string::npos);
  }
}

TEST(CliEncodings, BuildWritesTheJspPageInThePagesEncodingAndDeclaresIt) {
  ScratchDir scratch;
  for (const EncodedPage& page : kPages) {
    SCOPED_TRACE(page.file);
    const fs::path out = scratch.path() / (page.file + ".jsp");
    const RunResult r = runVxsp({"build", "--target", "jsp", "-o", out.string(), pagePath(page.file)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string bytes = readFile(out);
    const vx::TextEncoding encoding = encodingOf(page);
    if (encoding == vx::TextEncoding::Utf16Le || encoding == vx::TextEncoding::Utf16Be) {
      ASSERT_TRUE(bytes.starts_with(encoding == vx::TextEncoding::Utf16Le ? "\xFF\xFE" : "\xFE\xFF"));
      bytes.erase(0, 2);
    }
    const std::string text = vx::utf8FromUtf16(vx::TextCodec(encoding).decode(bytes));
    // The directives' lines end as the page's lines do.
    const std::string source = readFile(pagePath(page.file));
    const std::size_t lineEnd = source.find_first_of("\r\n");
    const std::string ending = lineEnd != std::string::npos && source[lineEnd] == '\n' ? "\n" : "\r\n";
    EXPECT_TRUE(text.starts_with("<%@ page pageEncoding=\"" + page.javaCharset +
                                 "\" contentType=\"text/html; charset=" + page.javaCharset + "\" %>" + ending))
        << text.substr(0, 120);
    EXPECT_NE(text.find("var greeting = \"" + page.phrase + "\""), std::string::npos);
    EXPECT_NE(text.find("<h1>"), std::string::npos);
  }
}

TEST(CliEncodings, JavaTextTheEncodingCannotHoldIsEscaped) {
  // A variable named with U+3042 on a Latin-1 page: the Java text names it
  // with \u3042, the page keeps its own bytes.
  ScratchDir scratch;
  const fs::path page = scratch.path() / "latin.html";
  std::ofstream(page, std::ios::binary) << "<meta charset=iso-8859-1><body><p>caf\xE9</p></body>";
  const fs::path model = scratch.path() / "latin.vxmodel";
  std::ofstream(model, std::ios::binary) << "var('prix\xE3\x81\x82''1''P''''N''int')";
  const fs::path out = scratch.path() / "latin.jsp";
  const RunResult r =
      runVxsp({"build", "--target", "jsp", "--model", model.string(), "-o", out.string(), page.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = readFile(out);
  EXPECT_NE(bytes.find("prix\\u3042"), std::string::npos);
  EXPECT_EQ(bytes.find("\xE3\x81\x82"), std::string::npos);
  EXPECT_NE(bytes.find("<p>caf\xE9</p>"), std::string::npos);
}

TEST(CliEncodings, GuessesOptionsAndBadEncodingsAreReported) {
  ScratchDir scratch;
  // Invalid UTF-8 without a declaration: a guess, said on standard error.
  const RunResult guessed = runVxsp({"tree", std::string(VX_TEST_DATA_DIR) + "/cli/bad-utf8.html"});
  EXPECT_EQ(guessed.exitCode, 0) << guessed.err;
  EXPECT_TRUE(guessed.out.starts_with("# encoding: ")) << guessed.out;
  EXPECT_NE(guessed.out.find(" (guess)\n"), std::string::npos) << guessed.out;
  EXPECT_NE(guessed.err.find("--encoding"), std::string::npos) << guessed.err;

  // The user's choice wins over the page's meta, not over a byte order mark.
  const RunResult chosen = runVxsp({"tree", "--encoding", "x-sjis", pagePath("wrong-label")});
  EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
  EXPECT_TRUE(chosen.out.starts_with("# encoding: Shift_JIS (option)\n")) << chosen.out;
  EXPECT_NE(chosen.out.find("ようこそ"), std::string::npos);
  const RunResult marked = runVxsp({"tree", "--encoding", "latin1", pagePath("utf-16le")});
  EXPECT_TRUE(marked.out.starts_with("# encoding: UTF-16LE (bom)\n")) << marked.out;

  // Pages that no encoding can be found for: exit 2, no output file.
  const fs::path odd = scratch.path() / "odd.html";
  std::ofstream(odd, std::ios::binary) << "\xFF\xFE<\0p";
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } failures[] = {
      {{"tree", "--html", "--encoding", "klingon", pagePath("gbk")}, "'klingon' is not an encoding label"},
      {{"tree", "--html", odd.string()}, "odd number of bytes"},
      {{"generate", "--target", "jsp", "--encoding", "utf-16be", pagePath("windows-1252")}, "odd number of bytes"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(testing::PrintToString(f.args));
    std::vector<std::string> args = f.args;
    const fs::path out = scratch.path() / "out";
    args.insert(args.begin() + 1, {"-o", out.string()});
    const RunResult r = runVxsp(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(f.expected), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
  }
}

// A META behind a comment longer than the prescan reads: the page was taken
// for UTF-8 (or guessed), and is read again in the encoding it names.
TEST(CliEncodings, ALateMetaChangesTheEncoding) {
  ScratchDir scratch;
  const fs::path page = scratch.path() / "late.html";
  const std::string bytes = "<!--" + std::string(1500, '-') +
                            "-->\n<meta charset=\"iso-8859-2\">\n<p>\xA3\xF3"
                            "d\xBC</p>\n";
  std::ofstream(page, std::ios::binary) << bytes;
  const RunResult outline = runVxsp({"tree", page.string()});
  EXPECT_EQ(outline.exitCode, 0) << outline.err;
  EXPECT_TRUE(outline.out.starts_with("# encoding: ISO-8859-2 (meta)\n")) << outline.out;
  EXPECT_NE(outline.out.find("\"Łódź\""), std::string::npos) << outline.out;
  EXPECT_EQ(outline.err, "") << "no note of a guess";
  const RunResult html = runVxsp({"tree", "--html", page.string()});
  EXPECT_EQ(html.exitCode, 0) << html.err;
  EXPECT_TRUE(html.out == bytes) << "not written back byte for byte";
}

TEST(CliEncodings, DebianDocumentationInLatin1RoundTrips) {
  // Pages of Debian's documentation saved in ISO-8859-1 (installed by
  // scripts/install-deps.sh with libxslt1-dev).
  const fs::path docs = "/usr/share/doc/libxslt1-dev/html";
  const std::vector<std::string> pages = {"tutorial/libxslttutorial.html", "tutorial2/libxslt_pipes.html",
                                          "python.html", "xslt.html", "news.html"};
  for (const std::string& name : pages) {
    SCOPED_TRACE(name);
    const fs::path page = docs / name;
    ASSERT_TRUE(fs::exists(page));
    const RunResult r = runVxsp({"tree", "--html", page.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out == readFile(page)) << "not written back byte for byte";
  }
}

TEST(CliEncodings, CodePageFollowsThePageOrTheOption) {
  // The double-byte lead-byte test keeps a double quote that follows a
  // character whose low byte is a lead byte: U+3082 (0x82 leads in 932).
  ScratchDir scratch;
  const fs::path model = scratch.path() / "m.vxmodel";
  std::ofstream(model, std::ios::binary) << "param('a''\xE3\x82\x82\"x')";
  const RunResult plain = runVxsp({"model", model.string()});
  EXPECT_EQ(plain.out, "param('a''\xE3\x82\x82x')\n");
  const RunResult japanese = runVxsp({"model", "--code-page", "932", model.string()});
  EXPECT_EQ(japanese.out, "param('a''\xE3\x82\x82\"x')\n");

  const struct {
    vx::TextEncoding encoding;
    unsigned codePage;
  } rows[] = {{vx::TextEncoding::ShiftJis, 932},
              {vx::TextEncoding::Gbk, 936},
              {vx::TextEncoding::EucKr, 949},
              {vx::TextEncoding::Big5, 950},
              {vx::TextEncoding::Windows1252, vx::CodePage::kDefault},
              {vx::TextEncoding::Utf8, vx::CodePage::kDefault}};
  const vx::ScopedCodePage restore(vx::CodePage::kDefault);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.codePage);
    vx::cli::applyCodePage(std::nullopt, row.encoding);
    EXPECT_EQ(vx::CodePage::active(), row.codePage);
    vx::cli::applyCodePage(949u, row.encoding);
    EXPECT_EQ(vx::CodePage::active(), 949u);
  }
}

}  // namespace
