// How edits to the page tree are written: only what changed is regenerated,
// values go out verbatim, and everything else keeps its bytes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PageTreeTestSupport.h"
#include "host/HtmlDocument.h"

namespace vx {
namespace {

using testing::sameBytes;

// One row of the WrittenForm table: the name labels the trace, the input is loaded into a fresh
// document, the edit runs on it, and the expected text must match toHtml byte for byte.
struct EditCase {
  const char* name;
  const char* input;
  std::function<void(HtmlDocument&)> edit;
  const char* expected;
};

// Returns findElement's answer, the first element with that tag in document order, ignoring case;
// a missing tag gives a null node, and edits on a null node are refused.
HtmlNode first(HtmlDocument& document, const char* tag) { return document.findElement(tag); }

// Each case checks one rule of the writer: what an edit regenerates, and which source bytes
// survive it (leads, quoting, spacing inside end tags).
TEST(HtmlEdit, WrittenForm) {
  const std::vector<EditCase> cases = {
      {"new attribute goes before the tag's closing bytes", "<input name=a >",
       [](HtmlDocument& d) { first(d, "input").setAttribute("VALUE", "x"); }, "<input name=a VALUE=\"x\" >"},
      {"changed attribute keeps its place, lead and written name", "<input  Value='old'\tname=a>",
       [](HtmlDocument& d) { first(d, "input").setAttribute("VALUE", "new"); }, "<input  Value=\"new\"\tname=a>"},
      {"setting the same value changes no byte", "<a x='1' y=2>",
       [](HtmlDocument& d) { first(d, "a").setAttribute("X", "1"); }, "<a x='1' y=2>"},
      {"values are written verbatim, server directives included", "<input name=a>",
       [](HtmlDocument& d) {
         // The quotes inside the value are not escaped; the expected text shows them written
         // between the outer double quotes as they stand.
         first(d, "input").setAttribute("VALUE", "<!--EVALUATE EXPR=\"a.GetValueAttribute()\" -->");
       },
       "<input name=a VALUE=\"<!--EVALUATE EXPR=\"a.GetValueAttribute()\" -->\">"},
      {"no entity escaping of quotes, ampersands or angle brackets", "<a>",
       [](HtmlDocument& d) { first(d, "a").setAttribute("title", "a & \"b\" <c>"); }, "<a title=\"a & \"b\" <c>\">"},
      {"a bare attribute is its name alone, even a whole server expression", "<input name=c>",
       [](HtmlDocument& d) { first(d, "input").setAttribute("<%= vxPage.c.getDisabledAttribute() %>", std::nullopt); },
       "<input name=c <%= vxPage.c.getDisabledAttribute() %>>"},
      {"an attribute made bare loses its value", "<option value=1 selected=\"selected\">",
       [](HtmlDocument& d) { first(d, "option").setAttribute("SELECTED", std::nullopt); }, "<option value=1 selected>"},
      {"removal drops the attribute and its lead", "<input type=checkbox CHECKED name=c>",
       [](HtmlDocument& d) { first(d, "input").removeAttribute("checked"); }, "<input type=checkbox name=c>"},
      {"removal drops every duplicate", "<a x=1 b X=2>", [](HtmlDocument& d) { first(d, "a").removeAttribute("x"); },
       "<a b>"},
      {"an attribute without lead gets a space once its neighbour is gone", "<p a=\"1\"b='2'>x</p>",
       [](HtmlDocument& d) { first(d, "p").removeAttribute("a"); }, "<p b='2'>x</p>"},
      {"an attribute without lead keeps it when its neighbour stays", "<p a=\"1\"b='2'>x</p>",
       [](HtmlDocument& d) { first(d, "p").setAttribute("c", "3"); }, "<p a=\"1\"b='2' c=\"3\">x</p>"},
      {"a self-closing slash stays after new attributes", "<br/>",
       [](HtmlDocument& d) { first(d, "br").setAttribute("x", "1"); }, "<br x=\"1\"/>"},
      {"renaming rewrites both tags", "<OBJECT classid=x>inner</OBJECT >",
       [](HtmlDocument& d) { first(d, "object").setTagName("SPAN"); }, "<SPAN classid=x>inner</SPAN>"},
      {"a renamed void tag gets an end tag", "<input a=1>x",
       [](HtmlDocument& d) { first(d, "input").setTagName("SPAN"); }, "<SPAN a=1></SPAN>x"},
      {"an implied end tag stays unwritten", "<p>a<p>b", [](HtmlDocument& d) { first(d, "p").setTagName("div"); },
       "<div>a<p>b"},
      {"text nodes inserted around a tag", "<body><input name=a></body>",
       [](HtmlDocument& d) {
         HtmlNode input = first(d, "input");
         HtmlNode parent = input.parent();
         // insertChild places the node right after its first argument. Here input is body's first
         // child, so its previous sibling is the null node, and the opening directive goes to the
         // front of body, before input.
         parent.insertChild(input.previousSibling(), d.createText("<!--IF EXPR=\"a.visible\" -->"));
         // Inserting after input makes the two texts wrap the element.
         parent.insertChild(input, d.createText("<!--ENDIF-->"));
       },
       "<body><!--IF EXPR=\"a.visible\" --><input name=a><!--ENDIF--></body>"},
      {"a textarea's text replaced", "<textarea name=t>old</textarea>",
       [](HtmlDocument& d) { first(d, "textarea").firstChild().setText("<%= vxPage.t.value %>"); },
       "<textarea name=t><%= vxPage.t.value %></textarea>"},
      {"hidden nodes and their content are not written", "<div>a<b>b</b>c</div>",
       [](HtmlDocument& d) {
         HtmlNode a = first(d, "div").firstChild();
         // Hiding b leaves it in the sibling chain, so the next line still reaches the text c
         // through it.
         a.nextSibling().setKind(NodeKind::Hidden);
         a.nextSibling().nextSibling().setKind(NodeKind::Hidden);
       },
       "<div>a</div>"},
      {"a created element writes its tags, attributes in order", "<body><p>x</p></body>",
       [](HtmlDocument& d) {
         HtmlNode object = d.createElement("OBJECT");
         object.setAttribute("VXTEXT", "vxPage.GenerateBodyPrologue();");
         object.setAttribute("VXMODE", "RAW");
         object.setAttribute("VXFOURGLWEBGENERATED", std::nullopt);
         // A null after-node inserts at the front, so the OBJECT goes before the parsed p.
         first(d, "body").insertChild(HtmlNode(), object);
       },
       "<body><OBJECT VXTEXT=\"vxPage.GenerateBodyPrologue();\" VXMODE=\"RAW\" VXFOURGLWEBGENERATED></OBJECT>"
       "<p>x</p></body>"},
      {"a created void element has no end tag; created content goes inside", "<p>x</p>",
       [](HtmlDocument& d) {
         HtmlNode span = d.createElement("span");
         // br is put into span while span is still detached; the expected output shows it written
         // inside span, with no end tag of its own.
         span.insertChild(HtmlNode(), d.createElement("br"));
         // Inserting after the root's last child appends span at the very end of the document.
         d.root().insertChild(d.root().lastChild(), span);
       },
       "<p>x</p><span><br></span>"},
      {"a node moved keeps its bytes", "<a>1</a><b>2</b>",
       [](HtmlDocument& d) { d.root().insertChild(HtmlNode(), first(d, "b")); }, "<b>2</b><a>1</a>"},
      {"end tags that close together stay in place around an edited text", "<div><p><b>x</b></p ></div>",
       [](HtmlDocument& d) { first(d, "b").firstChild().setText("y"); }, "<div><p><b>y</b></p ></div>"},
      {"a hidden last child leaves its parent's end tag", "<div><p>a</p><b>b</b ></div >",
       [](HtmlDocument& d) { first(d, "b").setKind(NodeKind::Hidden); }, "<div><p>a</p></div >"},
      {"a last child moved out leaves its parent's end tag", "<div><i>1</i><b>2</b></div><p>x</p>",
       [](HtmlDocument& d) { first(d, "p").insertChild(HtmlNode(), first(d, "b")); },
       "<div><i>1</i></div><p><b>2</b>x</p>"},
      {"a moved element keeps its implied end", "<ul><li>1<li>2</ul><ol></ol>",
       [](HtmlDocument& d) { first(d, "ol").insertChild(HtmlNode(), first(d, "li")); }, "<ul><li>2</ul><ol><li>1</ol>"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    HtmlDocument document;
    // Each case loads a fresh document, so no edit carries over into the next case.
    document.load(c.input);
    c.edit(document);
    EXPECT_TRUE(sameBytes(c.expected, document.toHtml()));
  }
}

// Moving a node has to relink everything around its old place and its new one: the neighbours it
// leaves, each parent's first and last child, and the node's own siblings.
TEST(HtmlEdit, NeighboursFollowMoves) {
  HtmlDocument document;
  document.load("<ul><li>1<li>2<li>3</ul><ol></ol>");
  HtmlNode list = document.findElement("ul");
  HtmlNode other = document.findElement("ol");
  const HtmlNode one = list.firstChild();
  const HtmlNode two = one.nextSibling();
  const HtmlNode three = list.lastChild();
  // two moves out from the middle of ul, so one and three must now point at each other.
  ASSERT_TRUE(other.insertChild(HtmlNode(), two));
  EXPECT_EQ(one.nextSibling(), three);
  EXPECT_EQ(three.previousSibling(), one);
  EXPECT_EQ(two.parent(), other);
  EXPECT_EQ(other.firstChild(), two);
  EXPECT_EQ(other.lastChild(), two);
  // two is alone in ol, so it keeps no sibling from its old list.
  EXPECT_FALSE(two.previousSibling() || two.nextSibling());

  // Back as the last child: the list's last child and the old neighbours follow.
  ASSERT_TRUE(list.insertChild(three, two));
  // three was the last child, so inserting after it must make two the list's last child.
  EXPECT_EQ(list.lastChild(), two);
  EXPECT_EQ(two.previousSibling(), three);
  // ol is empty again: its first and last child are both null.
  EXPECT_FALSE(other.firstChild() || other.lastChild());
  const HtmlNode created = document.createText("0");
  ASSERT_TRUE(list.insertChild(HtmlNode(), created));
  EXPECT_EQ(list.firstChild(), created);
  // one was first, so its previous sibling becomes the created text.
  EXPECT_EQ(one.previousSibling(), created);
  // The li end tags stay unwritten, as they were implied in the source.
  EXPECT_EQ(document.toHtml(), "<ul>0<li>1<li>3<li>2</ul><ol></ol>");
}

TEST(HtmlEdit, EditsSpreadOverALargePageEachKeepTheirOwnNode) {
  // Edits are found by node index, in blocks of a few thousand nodes: edits
  // far apart, next to each other, edited again, and on created nodes beyond
  // the parsed ones must each stay with their node.
  constexpr int kItems = 12000;
  std::string source = "<div>";
  for (int i = 0; i < kItems; ++i) source += "<i n=" + std::to_string(i) + ">t</i>";
  source += "</div>";
  HtmlDocument document;
  document.load(source);
  std::vector<HtmlNode> items = document.findElementsWithAttribute("n");
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kItems));
  std::string expected = "<div>";
  for (int i = 0; i < kItems; ++i) {
    // Edited items are every seventh one, plus the run of ten neighbours 4090 to 4099.
    const bool edited = i % 7 == 0 || (i >= 4090 && i < 4100);
    if (edited) {
      ASSERT_TRUE(items[i].setAttribute("e", std::to_string(i)));
    }
    // Every 21st item (0, 21, 42, ...) is also a multiple of 7, so it is set twice; only the
    // second value may be written.
    if (i % 21 == 0) {
      ASSERT_TRUE(items[i].setAttribute("e", "again" + std::to_string(i)));
    }
    expected += "<i n=" + std::to_string(i);
    // Same order as the edits: the "again" value replaces the first one on the same attribute.
    if (i % 21 == 0)
      expected += " e=\"again" + std::to_string(i) + "\"";
    else if (edited)
      expected += " e=\"" + std::to_string(i) + "\"";
    expected += ">t</i>";
  }
  HtmlNode list = document.findElement("div");
  HtmlNode after = list.lastChild();
  // 5000 created b elements, each appended after the one before, get node indices beyond the
  // parsed ones.
  for (int i = 0; i < 5000; ++i) {
    HtmlNode created = document.createElement("b");
    ASSERT_TRUE(list.insertChild(after, created));
    // Only i = 999, 1999, 2999, 3999 and 4999 get an attribute, five in all.
    if (i % 1000 == 999) {
      ASSERT_TRUE(created.setAttribute("c", std::to_string(i)));
    }
    expected += i % 1000 == 999 ? "<b c=\"" + std::to_string(i) + "\"></b>" : "<b></b>";
    // Chaining each insert after the previous one keeps the written order equal to the creation
    // order.
    after = created;
  }
  expected += "</div>";
  EXPECT_TRUE(sameBytes(expected, document.toHtml()));
}

TEST(HtmlEdit, LongEndTagsKeepTheirBytes) {
  // End tag lengths are kept in a byte; longer ones are kept apart.
  for (const std::size_t padding : {250u, 251u, 252u, 70000u}) {
    SCOPED_TRACE(padding);
    // a's end tag is the padding plus 4 bytes: 254, 255 and 256 for paddings 250 to 252, either
    // side of a byte's 255, and 70004 far beyond it.
    const std::string endTag = "</a" + std::string(padding, ' ') + ">";
    // b's end tag is the padding plus 5 bytes: 255, 256, 257 and 70005.
    const std::string source = "<div><a>x" + endTag + "<b>y</b " + std::string(padding, ' ') + "></div>";
    HtmlDocument document;
    document.load(source);
    // Before any edit, the long end tags must come back unchanged.
    EXPECT_TRUE(sameBytes(source, document.toHtml()));
    ASSERT_TRUE(document.findElement("b").setAttribute("c", "1"));
    ASSERT_TRUE(document.findElement("b").firstChild().setText("z"));
    std::string expected = source;
    // The 4 bytes "<b>y" give way to the rewritten start tag and the new text; b's long end tag
    // after them keeps its padding.
    expected.replace(expected.find("<b>y"), 4, "<b c=\"1\">z");
    EXPECT_TRUE(sameBytes(expected, document.toHtml()));
    ASSERT_TRUE(document.findElement("a").setTagName("SPAN"));
    // Renaming regenerates a's end tag, so its padding is lost: the replaced length of 4 +
    // endTag.size() covers "<a>x" and the whole old end tag.
    expected.replace(expected.find("<a>x" + endTag), 4 + endTag.size(), "<SPAN>x</SPAN>");
    EXPECT_TRUE(sameBytes(expected, document.toHtml()));
  }
}

TEST(HtmlEdit, RewrittenTagsParseBackToTheSameAttributes) {
  // A second generation reads what the first one wrote.
  HtmlDocument document;
  document.load("<input type=button name=b><select name=s><option value=1 selected>1</select>");
  const std::string value = "<!--EVALUATE EXPR=\"b.GetValueAttribute()\" -->";
  const std::string disabled = "<!--EVALUATE EXPR=\"b.GetDisabledAttribute()\" -->";
  const std::string selected = "<%= vxPage.s.getSelectedAttribute(\"1\") %>";
  document.findElement("input").setAttribute("VALUE", value);
  // A whole server directive serves as the name of a bare attribute.
  document.findElement("input").setAttribute(disabled, std::nullopt);
  document.findElement("option").removeAttribute("SELECTED");
  document.findElement("option").setAttribute(selected, std::nullopt);

  HtmlDocument reread;
  reread.load(document.toHtml());
  const HtmlNode input = reread.findElement("input");
  // Lookup ignores case, so "value" finds the VALUE written above; the directive value comes back
  // whole, inner quotes included.
  EXPECT_EQ(input.attribute("value"), value);
  // A bare attribute reads back as an empty value.
  EXPECT_EQ(input.attribute(disabled), "");
  EXPECT_EQ(reread.findElement("option").attribute(selected), "");
  // option is still inside select after reparsing, so the written directive did not break the
  // nesting.
  EXPECT_EQ(reread.findElement("option").parent().tagName(), "select");
  // The reread tree must write the same bytes, so a further generation gets the same input.
  EXPECT_TRUE(sameBytes(document.toHtml(), reread.toHtml()));
}

TEST(HtmlEdit, RefusedEditsChangeNothing) {
  HtmlDocument document;
  const std::string source = "<div id=d>text<!--c--></div><p>p</p>";
  document.load(source);
  HtmlNode div = document.findElement("div");
  HtmlNode text = div.firstChild();
  HtmlNode p = document.findElement("p");
  HtmlDocument otherDocument;
  // A node that belongs to another document, for the cross-document insert below.
  HtmlNode foreign = otherDocument.createText("x");

  EXPECT_FALSE(div.setText("x")) << "an element has no text of its own";
  EXPECT_FALSE(text.setTagName("b")) << "text has no tag";
  EXPECT_FALSE(text.setAttribute("a", "1"));
  EXPECT_FALSE(div.setAttribute("", "1")) << "an attribute needs a name";
  EXPECT_FALSE(div.setTagName(""));
  EXPECT_FALSE(div.setKind(NodeKind::Text)) << "an element cannot become text";
  EXPECT_FALSE(text.setKind(NodeKind::Element));
  // The root cannot be hidden.
  EXPECT_FALSE(document.root().setKind(NodeKind::Hidden));
  // A value outside the enum is refused.
  EXPECT_FALSE(text.setKind(static_cast<NodeKind>(42)));
  EXPECT_FALSE(div.removeAttribute("absent"));
  EXPECT_FALSE(p.insertChild(text, document.createText("x"))) << "`after` is not a child of p";
  EXPECT_FALSE(text.insertChild(HtmlNode(), div)) << "a node cannot go inside itself";
  // The root cannot go inside one of its own descendants.
  EXPECT_FALSE(div.insertChild(HtmlNode(), document.root()));
  // A node cannot be placed after itself.
  EXPECT_FALSE(div.insertChild(text, text));
  EXPECT_FALSE(div.insertChild(HtmlNode(), foreign)) << "nodes do not move between documents";
  // After every refused call the output is still the source byte for byte, so no refusal left a
  // partial change.
  EXPECT_TRUE(sameBytes(source, document.toHtml()));
}

TEST(HtmlEdit, KindChanges) {
  HtmlDocument document;
  document.load("<!--c-->t");
  HtmlNode comment = document.root().firstChild();
  HtmlNode text = comment.nextSibling();
  // Hiding is undone by setting the kind back to Text; the text's bytes are kept in the meantime.
  EXPECT_TRUE(text.setKind(NodeKind::Hidden));
  EXPECT_EQ(text.kind(), NodeKind::Hidden);
  EXPECT_EQ(document.toHtml(), "<!--c-->");
  EXPECT_TRUE(text.setKind(NodeKind::Text));
  EXPECT_EQ(document.toHtml(), "<!--c-->t");
  // A comment turned into text keeps its whole written form, delimiters included, as its text, so
  // the output does not change.
  EXPECT_TRUE(comment.setKind(NodeKind::Text));
  EXPECT_EQ(comment.kind(), NodeKind::Text);
  EXPECT_EQ(comment.text(), "<!--c-->");
  EXPECT_EQ(document.toHtml(), "<!--c-->t");
}

}  // namespace
}  // namespace vx
