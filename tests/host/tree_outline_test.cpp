// The outline printed for `vxsp tree PAGE`.

#include "host/TreeOutline.h"

#include <gtest/gtest.h>

#include <string>

#include "PageTreeTestSupport.h"

namespace vx {
namespace {

using testing::readFileBytes;
using testing::sameBytes;

// Collects what writeTreeOutline sends to a StringSink into one string, so tests can compare it
// byte for byte.
std::string outlineOf(const HtmlDocument& document) {
  std::string out;
  StringSink sink(out);
  writeTreeOutline(document, sink);
  return out;
}

TEST(TreeOutline, MatchesGoldenFiles) {
  const std::string data = std::string(VX_TEST_DATA_DIR) + "/html/";
  // Each page is read from html/<page>.html and held against html/outline/<page>.txt;
  // "server_blocks.jsp" thus reads server_blocks.jsp.html.
  for (const char* page : {"forms_implied_ends", "server_blocks.jsp"}) {
    SCOPED_TRACE(page);
    HtmlDocument document;
    document.load(readFileBytes(data + page + ".html"));
    EXPECT_TRUE(sameBytes(readFileBytes(data + "outline/" + page + ".txt"), outlineOf(document)));
  }
}

TEST(TreeOutline, ShortensTextAndLeavesOutWhatIsNotWritten) {
  HtmlDocument document;
  document.load(
      "<div id=a>\r\n\t<p>line one\r\n\tline two, and a long sentence that goes on well past sixty bytes</p>"
      "<span hidden>gone</span></div>");
  // Marking the span Hidden keeps it and its text out of the expected outline.
  document.findElement("span").setKind(NodeKind::Hidden);
  // The white-space run between div and p has no line, and the text shows CR, LF and tab escaped
  // and ends in "...".
  EXPECT_TRUE(
      sameBytes("div id=\"a\"\n"
                "  p\n"
                "    #text \"line one\\r\\n\\tline two, and a long sentence that goes on well p...\"\n",
                outlineOf(document)));
}

}  // namespace
}  // namespace vx
