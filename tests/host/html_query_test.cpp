// Reading the page tree: finding elements, attributes and neighbours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HtmlDocument.h"
#include "PageTreeTestSupport.h"

namespace vx {
namespace {

std::vector<std::string> names(const std::vector<HtmlNode>& nodes) {
  std::vector<std::string> result;
  for (const HtmlNode& node : nodes) result.emplace_back(node.attribute("name").value_or("?"));
  return result;
}

TEST(HtmlQuery, FindElementIsFirstInDocumentOrderIgnoringCase) {
  HtmlDocument document;
  document.load("<div><p name=a><Body name=b></Body></p></div><BODY name=c>");
  EXPECT_EQ(document.findElement("BODY").attribute("name"), "b");
  EXPECT_EQ(document.findElement("body").attribute("name"), "b");
  EXPECT_FALSE(document.findElement("html"));
  EXPECT_FALSE(document.findElement(""));

  document.findElement("p").setKind(NodeKind::Hidden);
  EXPECT_EQ(document.findElement("body").attribute("name"), "c") << "hidden content is not searched";
}

TEST(HtmlQuery, FindElementsWithAttributeInDocumentOrder) {
  HtmlDocument document;
  document.load(
      "<form><input name=a VXSERVERSCRIPTABLE><div><select name=b vxServerScriptable=\"\">"
      "<option name=o></select></div><textarea name=c VxServerScriptable=1></textarea>"
      "<!-- <input name=commented VXSERVERSCRIPTABLE> --></form><input name=d>");
  EXPECT_EQ(names(document.findElementsWithAttribute("VXSERVERSCRIPTABLE")),
            (std::vector<std::string>{"a", "b", "c"}));

  document.findElement("select").removeAttribute("vxserverscriptable");
  document.findElement("option").setAttribute("VXSERVERSCRIPTABLE", std::nullopt);
  HtmlNode created = document.createElement("input");
  created.setAttribute("name", "e");
  created.setAttribute("VXSERVERSCRIPTABLE", std::nullopt);
  document.root().insertChild(document.root().lastChild(), created);
  EXPECT_EQ(names(document.findElementsWithAttribute("vxserverscriptable")),
            (std::vector<std::string>{"a", "o", "c", "e"}));
  EXPECT_TRUE(document.findElementsWithAttribute("absent").empty());
}

TEST(HtmlQuery, AttributeValues) {
  HtmlDocument document;
  document.load("<input Type=\"text\" value='' BARE title=a&amp;b data=x=y CHECKED=checked name=a NAME=b>");
  const HtmlNode input = document.findElement("input");
  struct Row {
    const char* name;
    std::optional<std::string_view> value;
  };
  const std::vector<Row> rows = {
      {"TYPE", "text"},
      {"value", ""},           // present and empty
      {"bare", ""},            // present without a value
      {"title", "a&amp;b"},    // as written: references are not decoded
      {"data", "x=y"},
      {"checked", "checked"},
      {"name", "a"},           // the first of duplicates counts
      {"absent", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(input.attribute(row.name), row.value);
    EXPECT_EQ(input.hasAttribute(row.name), row.value.has_value());
  }
  const std::vector<HtmlAttribute> all = input.attributes();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[0].name, "Type");
  EXPECT_FALSE(all[2].value.has_value());
  EXPECT_EQ(all[7].name, "NAME");
}

TEST(HtmlQuery, Neighbours) {
  HtmlDocument document;
  document.load("<ul><li>a<li>b<li>c</ul>");
  const HtmlNode list = document.findElement("ul");
  const HtmlNode firstItem = list.firstChild();
  const HtmlNode lastItem = list.lastChild();
  EXPECT_EQ(firstItem.firstChild().text(), "a");
  EXPECT_EQ(lastItem.firstChild().text(), "c");
  EXPECT_EQ(firstItem.nextSibling().nextSibling(), lastItem);
  EXPECT_EQ(lastItem.previousSibling().previousSibling(), firstItem);
  EXPECT_FALSE(firstItem.previousSibling());
  EXPECT_FALSE(lastItem.nextSibling());
  EXPECT_EQ(firstItem.parent(), list);
  EXPECT_EQ(list.parent(), document.root());
  EXPECT_FALSE(document.root().parent());
  EXPECT_EQ(document.root().kind(), NodeKind::Document);

  const HtmlNode detached = document.createText("x");
  EXPECT_FALSE(detached.parent());
  EXPECT_FALSE(detached.previousSibling());

  HtmlNode null;
  EXPECT_EQ(null.kind(), NodeKind::None);
  EXPECT_FALSE(null.parent() || null.firstChild() || null.lastChild() || null.nextSibling() ||
               null.previousSibling());
  EXPECT_EQ(null.tagName(), "");
  EXPECT_FALSE(null.attribute("x"));
  EXPECT_FALSE(null.setAttribute("x", "1"));
}

TEST(HtmlQuery, KindsOfParsedNodes) {
  HtmlDocument document;
  document.load("<!DOCTYPE html><!--c--><%= x %>t<b></i></b>");
  std::vector<NodeKind> kinds;
  for (HtmlNode node = document.root().firstChild(); node; node = node.nextSibling()) kinds.push_back(node.kind());
  EXPECT_EQ(kinds, (std::vector<NodeKind>{NodeKind::Declaration, NodeKind::Comment, NodeKind::ServerBlock,
                                          NodeKind::Text, NodeKind::Element}));
  EXPECT_EQ(document.findElement("b").firstChild().kind(), NodeKind::StrayEndTag);
  EXPECT_EQ(document.findElement("b").firstChild().text(), "</i>");
}

}  // namespace
}  // namespace vx
