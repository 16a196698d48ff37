// An untouched page tree writes back its source byte for byte, whatever the
// source holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PageTreeTestSupport.h"
#include "host/HtmlDocument.h"

namespace vx {
namespace {

using testing::readFileBytes;
using testing::sameBytes;

// A failed status is reported, but the written text is still returned, so the byte comparison runs
// as well.
std::string roundTrip(std::string source) {
  HtmlDocument document;
  const HtmlParseResult result = document.load(std::move(source));
  EXPECT_EQ(result.status, HtmlParseStatus::Ok);
  return document.toHtml();
}

TEST(HtmlRoundTrip, EveryFixtureWritesBackItsBytes) {
  const std::filesystem::path directory = std::filesystem::path(VX_TEST_DATA_DIR) / "html";
  std::vector<std::filesystem::path> fixtures;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".html") fixtures.push_back(entry.path());
  }
  // Requiring at least ten fixtures makes a missing or empty directory fail, so the test cannot
  // pass without checking anything.
  ASSERT_GE(fixtures.size(), 10u) << "fixtures missing from " << directory;
  for (const auto& path : fixtures) {
    SCOPED_TRACE(path.filename().string());
    const std::string source = readFileBytes(path.string());
    ASSERT_FALSE(source.empty());
    EXPECT_TRUE(sameBytes(source, roundTrip(source)));
  }
}

TEST(HtmlRoundTrip, TagSoupSnippets) {
  // Inputs that end inside a construct or use it oddly; each must survive whole.
  const std::vector<std::string> snippets = {
      "",
      "<",
      "<<<<>>>>",
      "a<",
      "</",
      "<a",
      "<a ",
      "<a b",
      "<a b=",
      "<a b='x",
      "<a b=\"x\" c",
      "</a",
      "</a b='>",
      "<!",
      "<!-",
      "<!--",
      "<!-- x --",
      "<!-->",
      "<!--->",
      "<?",
      "<%",
      "<% x %",
      "<%= x %><%",
      "<script>",
      "<script>x</script",
      "<script>x</scriptx>y",
      "<textarea>a</textarea b='>'>",
      "<plaintext><p>x</p></plaintext>",
      "<title>x",
      "</>",
      "</ >",
      "<a b=<%= x %> c>",
      "<a <%= x %>>",
      "<a <!--EVALUATE EXPR=\"x\" -->>",
      "<a b=\"<%= \"q\" %>\">",
      "<a b=\"<% unterminated\">",
      "<a b=\"<!-- unterminated\">",
      "<p>\r\n\t<p/>\f<P\n/>",
      "<table><td></tr></thead></table></table>",
      "</body></html></head>",
      "\x00\xff\xfe<\x80>\xc3</\xc3>",
  };
  for (const std::string& snippet : snippets) {
    SCOPED_TRACE(testing::visibleBytes(snippet));
    EXPECT_TRUE(sameBytes(snippet, roundTrip(snippet)));
  }
}

TEST(HtmlRoundTrip, DeepNestingNeedsNoStack) {
  // Deep enough that a recursive writer or parser would overflow the stack.
  constexpr int kDepth = 200000;
  std::string source;
  // 200000 pairs give 400000 nested elements, with the text "core" at the bottom.
  for (int i = 0; i < kDepth; ++i) source += "<div><b>";
  source += "core";
  for (int i = 0; i < kDepth; ++i) source += "</b></div>";

  HtmlDocument document;
  ASSERT_EQ(document.load(source).status, HtmlParseStatus::Ok);
  // findElement gives the outermost div; following first children while they are elements ends at
  // the innermost b, whose child is the text core.
  HtmlNode innermost = document.findElement("div");
  for (HtmlNode child = innermost.firstChild(); child && child.kind() == NodeKind::Element;
       child = child.firstChild()) {
    innermost = child;
  }
  ASSERT_EQ(innermost.tagName(), "b");
  ASSERT_TRUE(innermost.setAttribute("id", "deep"));
  std::string expected = source;
  // find("core") - 1 is the '>' of the innermost <b>, so inserting there gives <b id="deep">core.
  expected.replace(expected.find("core") - 1, 0, " id=\"deep\"");
  EXPECT_TRUE(sameBytes(expected, document.toHtml()));
  // With the innermost text gone, the end tags that followed it still stand in turn.
  ASSERT_TRUE(innermost.firstChild().setKind(NodeKind::Hidden));
  // Only the four bytes of the hidden text disappear; every end tag stays.
  expected.erase(expected.find("core"), 4);
  EXPECT_TRUE(sameBytes(expected, document.toHtml()));
}

}  // namespace
}  // namespace vx
