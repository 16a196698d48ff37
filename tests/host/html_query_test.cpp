// Reading the page tree: finding elements, attributes and neighbours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTreeTestSupport.h"
#include "host/HtmlDocument.h"

namespace vx {
namespace {

// Maps each node to its name attribute, "?" when it has none, so a failing comparison shows which
// nodes were found.
std::vector<std::string> names(const std::vector<HtmlNode>& nodes) {
  std::vector<std::string> result;
  for (const HtmlNode& node : nodes) result.emplace_back(node.attribute("name").value_or("?"));
  return result;
}

TEST(HtmlQuery, FindElementIsFirstInDocumentOrderIgnoringCase) {
  HtmlDocument document;
  document.load("<div><p name=a><Body name=b></Body></p></div><BODY name=c>");
  // The Body inside p comes before BODY c in document order; case is ignored in both the query and
  // the source.
  EXPECT_EQ(document.findElement("BODY").attribute("name"), "b");
  EXPECT_EQ(document.findElement("body").attribute("name"), "b");
  // No html element is created when the source has none.
  EXPECT_FALSE(document.findElement("html"));
  EXPECT_FALSE(document.findElement(""));

  // Hiding p hides its descendants from the search too, so the next match is c.
  document.findElement("p").setKind(NodeKind::Hidden);
  EXPECT_EQ(document.findElement("body").attribute("name"), "c") << "hidden content is not searched";
}

TEST(HtmlQuery, FindElementsWithAttributeInDocumentOrder) {
  HtmlDocument document;
  document.load(
      "<form><input name=a VXSERVERSCRIPTABLE><div><select name=b vxServerScriptable=\"\">"
      "<option name=o></select></div><textarea name=c VxServerScriptable=1></textarea>"
      "<!-- <input name=commented VXSERVERSCRIPTABLE> --></form><input name=d>");
  // Bare, empty and valued forms all count, and the attribute name may be in any case; the
  // commented input is not an element, and d has no such attribute.
  EXPECT_EQ(names(document.findElementsWithAttribute("VXSERVERSCRIPTABLE")), (std::vector<std::string>{"a", "b", "c"}));

  document.findElement("select").removeAttribute("vxserverscriptable");
  document.findElement("option").setAttribute("VXSERVERSCRIPTABLE", std::nullopt);
  HtmlNode created = document.createElement("input");
  created.setAttribute("name", "e");
  created.setAttribute("VXSERVERSCRIPTABLE", std::nullopt);
  document.root().insertChild(document.root().lastChild(), created);
  // option lies inside select, before textarea, so o now comes before c; e was appended after
  // input d, the root's last child.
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
      {"value", ""},         // present and empty
      {"bare", ""},          // present without a value
      {"title", "a&amp;b"},  // as written: references are not decoded
      {"data", "x=y"},
      {"checked", "checked"},
      {"name", "a"},  // the first of duplicates counts
      {"absent", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(input.attribute(row.name), row.value);
    EXPECT_EQ(input.hasAttribute(row.name), row.value.has_value());
  }
  // attributes() keeps every attribute in source order, duplicates included, with names as
  // written: Type, value, BARE, title, data, CHECKED, name, NAME makes 8.
  const std::vector<HtmlAttribute> all = input.attributes();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[0].name, "Type");
  // BARE has no value at all, unlike value='', whose value is present and empty.
  EXPECT_FALSE(all[2].value.has_value());
  EXPECT_EQ(all[7].name, "NAME");
}

// Lookups remember the start tag read last; what they answer must not depend
// on it: tags read in turn, a tag with more attributes than are remembered,
// an edit after a lookup, and another page loaded into the same document
// (whose tags have the same node indices).
TEST(HtmlQuery, AttributeLookupsInTurnAndAfterChanges) {
  std::string many = "<p";
  for (int i = 0; i < 40; ++i) many += " a" + std::to_string(i) + "=v" + std::to_string(i);
  // Forty attributes a0 to a39, then a39 again; the duplicate must not win.
  many += " a39=duplicate>";
  HtmlDocument document;
  document.load("<input name=first value=1><input name=second>" + many);
  std::vector<HtmlNode> inputs = document.findElementsWithAttribute("name");
  ASSERT_EQ(inputs.size(), 2u);
  // The second round asks again after the other input's tag was read last.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(inputs[0].attribute("name"), "first");
    EXPECT_EQ(inputs[1].attribute("name"), "second");
    EXPECT_EQ(inputs[0].attribute("value"), "1");
    EXPECT_FALSE(inputs[1].hasAttribute("value"));
  }
  const HtmlNode p = document.findElement("p");
  EXPECT_EQ(p.attribute("a0"), "v0");
  EXPECT_EQ(p.attribute("a31"), "v31");
  EXPECT_EQ(p.attribute("a32"), "v32");
  // Lookups deep into a long list still find the first occurrence: a39 gives v39, not the
  // duplicate.
  EXPECT_EQ(p.attribute("a39"), "v39");
  EXPECT_FALSE(p.hasAttribute("a40"));

  EXPECT_EQ(inputs[0].attribute("value"), "1");
  // A lookup just before the edit must not hide its result.
  ASSERT_TRUE(inputs[0].setAttribute("value", "2"));
  EXPECT_EQ(inputs[0].attribute("value"), "2");
  ASSERT_TRUE(inputs[0].removeAttribute("name"));
  EXPECT_FALSE(inputs[0].hasAttribute("name"));

  document.load("<input  value=9 name=other><input name=second>");
  EXPECT_EQ(document.findElement("input").attribute("name"), "other");
  EXPECT_EQ(document.findElement("input").attribute("value"), "9");
}

TEST(HtmlQuery, Neighbours) {
  HtmlDocument document;
  document.load("<ul><li>a<li>b<li>c</ul>");
  const HtmlNode list = document.findElement("ul");
  const HtmlNode firstItem = list.firstChild();
  const HtmlNode lastItem = list.lastChild();
  // Each li holds only its own text, because the next li closes the one before.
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
  // A default-built HtmlNode is null: every navigation gives null, tagName is empty, and edits are
  // refused.
  EXPECT_FALSE(null.parent() || null.firstChild() || null.lastChild() || null.nextSibling() || null.previousSibling());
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
  // A </i> with no open i becomes a StrayEndTag node inside b, whose text is its written bytes.
  EXPECT_EQ(document.findElement("b").firstChild().kind(), NodeKind::StrayEndTag);
  EXPECT_EQ(document.findElement("b").firstChild().text(), "</i>");
}

}  // namespace
}  // namespace vx
