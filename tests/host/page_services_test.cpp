// The editor's page services over the real page tree: every operation the
// server page control calls, created elements and nodes, and lifetimes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTreeTestSupport.h"
#include "host/PageServices.h"
#include "hostapi/HostDocument.h"
#include "hostapi/HostInterfaces.h"
#include "model/ModelTestSupport.h"
#include "platform/ClassRegistry.h"

namespace vx {
namespace {

using testing::sameBytes;

// Each test loads a page through makePageServices and then works only through the interface
// pointers it hands out. TearDown compares the count of live automation objects with the count
// taken in SetUp.
class PageServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // create() relies on createInstance, so the host classes are registered before any test makes
    // elements or nodes.
    registerHostClasses();
    // The baseline is taken after registration, so objects that exist from that point on are not
    // counted against the test.
    baseline_ = LiveObjects::count();
  }
  void TearDown() override {
    // The fixture's own services are released before the count is compared. Otherwise the page
    // tree still held by page_ would show up as live objects. The test body's locals are already
    // gone by this point.
    page_ = PageServices{};
    EXPECT_EQ(LiveObjects::count(), baseline_) << "an automation object leaked or was freed twice";
  }

  // Assigning page_ releases the services of any earlier load. The session flag defaults to 1, and
  // GetSessionFlag reports it back as given.
  void load(std::string html, std::int32_t sessionFlag = 1) {
    page_ = makePageServices(std::move(html), u"orders.jsp", sessionFlag);
  }
  // Dereferences treeExpert without a check, so a test must call load before it uses tree().
  IHTMLTreeExpert& tree() { return *page_.treeExpert; }

  // The second argument of FindNode must be 0; any other value gives E_INVALIDARG. Tag names match
  // regardless of case. On failure the check is recorded and an empty pointer is returned.
  ComPtr<IHTMLNode> find(const char16_t* tag) {
    ComPtr<IHTMLNode> node;
    EXPECT_EQ(tree().FindNode(BStr(tag), 0, node.put()), S_OK);
    return node;
  }
  // GetElement hands out IUnknown, so the result is queried for IHTMLElement.
  static ComPtr<IHTMLElement> element(const ComPtr<IHTMLNode>& node) {
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(node->GetElement(unknown.put()), S_OK);
    return unknown.as<IHTMLElement>();
  }
  // Takes a pointer to one of IHTMLNode's navigation members, so this one helper covers parent,
  // first child and both siblings. A missing neighbour still returns S_OK, with a null pointer,
  // which the tests read as a falsy result.
  static ComPtr<IHTMLNode> step(const ComPtr<IHTMLNode>& node, HRESULT (IHTMLNode::*move)(IHTMLNode**) noexcept) {
    ComPtr<IHTMLNode> next;
    EXPECT_EQ(((*node).*move)(next.put()), S_OK);
    return next;
  }
  // A null BStr becomes "<null>", which keeps an absent attribute apart from a present empty one
  // ("").
  static std::u16string attribute(const ComPtr<IHTMLElement>& element, const char16_t* name) {
    BStr value;
    EXPECT_EQ(element->GetAttribute(BStr(name), &value), S_OK);
    return value.isNull() ? u"<null>" : value.str();
  }
  template <class I>
  static ComPtr<I> create(const CLSID& clsid) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(createInstance(clsid, IUnknown::iid, object.putVoid()), S_OK);
    EXPECT_EQ(runObject(object.get()), S_OK);
    return object.as<I>();
  }
  // A text node as the generators make one.
  static ComPtr<IHTMLNode> textNode(const char16_t* text) {
    // A created element starts as kind 3. SetKind(5) makes it text, which is what allows SetText.
    // It is then wrapped in a fresh node.
    ComPtr<IHTMLElement> element = create<IHTMLElement>(CLSID_HTMLElement);
    EXPECT_EQ(element->SetKind(5), S_OK);
    EXPECT_EQ(element->SetText(BStr(text)), S_OK);
    ComPtr<IHTMLNode> node = create<IHTMLNode>(CLSID_HTMLNode);
    EXPECT_EQ(node->SetElement(element.get()), S_OK);
    return node;
  }

  // Holds the page under test; tests replace it by calling load.
  PageServices page_;
  // Live-object count at the end of SetUp, compared again in TearDown.
  std::int64_t baseline_ = 0;
};

TEST_F(PageServicesTest, FindNodeAnswersTheFirstTagOrAFailure) {
  load("<html><body name=first><div><body name=second></div></body></html>");
  // The outer BODY (name=first) is found, even though a second BODY is nested inside the div, so
  // the search returns the first match in document order.
  EXPECT_EQ(attribute(element(find(u"Body")), u"name"), u"first");

  ComPtr<IHTMLNode> node;
  // A tag that is absent gives E_FAIL and leaves the output null, rather than S_OK with nothing.
  EXPECT_EQ(tree().FindNode(BStr(u"FORM"), 0, node.put()), E_FAIL);
  EXPECT_FALSE(node);
  EXPECT_EQ(tree().FindNode(BStr(u"BODY"), 1, node.put()), E_INVALIDARG);
  EXPECT_EQ(tree().FindNode(BStr(u"BODY"), 0, nullptr), E_POINTER);
}

TEST_F(PageServicesTest, EnumeratorWalksTaggedNodesInDocumentOrder) {
  // The attribute name matches in any case and counts whether bare or empty. Input d lacks it and
  // is skipped, so the expected order is a, b, c.
  load(
      "<form><input name=a VXSERVERSCRIPTABLE><p><textarea name=b vxserverscriptable></textarea>"
      "<select name=c VxServerScriptable=''></select><input name=d></form>");
  ComPtr<IHTMLNodeEnumerator> nodes;
  ASSERT_EQ(tree().FindNodesWithAttribute(BStr(u"VXSERVERSCRIPTABLE"), nodes.put()), S_OK);

  auto drain = [&] {
    std::vector<std::u16string> names;
    for (;;) {  // as the control discovery walks it
      ComPtr<IHTMLNode> node;
      std::uint32_t fetched = 0;
      // Stops on a failed call or on any fetch other than exactly one node.
      if (failed(nodes->Next(1, node.put(), &fetched)) || fetched != 1) break;
      names.push_back(attribute(element(node), u"name"));
    }
    return names;
  };
  const std::vector<std::u16string> expected = {u"a", u"b", u"c"};
  EXPECT_EQ(drain(), expected);
  // Once exhausted, further Next calls yield nothing until Reset.
  EXPECT_EQ(drain(), std::vector<std::u16string>{}) << "an exhausted enumerator stays exhausted";
  EXPECT_EQ(nodes->Reset(), S_OK);
  EXPECT_EQ(drain(), expected);

  IHTMLNode* batch[4] = {};
  std::uint32_t fetched = 0;
  nodes->Reset();
  // Four are asked for while three remain, so the call gives S_FALSE with fetched 3 and leaves the
  // unused slot null. The caller owns each returned reference and releases it below.
  EXPECT_EQ(nodes->Next(4, batch, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(batch[3], nullptr);
  for (IHTMLNode* node : batch) {
    if (node) node->Release();
  }
  // Asking for more than one node requires a count pointer; without one the call gives E_POINTER.
  EXPECT_EQ(nodes->Next(2, batch, nullptr), E_POINTER) << "several nodes need a count";

  ComPtr<IHTMLNodeEnumerator> none;
  // No match is not a failure: the enumerator is still created, and its first Next gives S_FALSE
  // with a count of 0.
  ASSERT_EQ(tree().FindNodesWithAttribute(BStr(u"absent"), none.put()), S_OK);
  ComPtr<IHTMLNode> node;
  EXPECT_EQ(none->Next(1, node.put(), &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

TEST_F(PageServicesTest, PageInformationAndSessionFlag) {
  load("<body>");
  ComPtr<IUnknown> info;
  ASSERT_EQ(tree().GetPageInfo(info.put()), S_OK);
  ComPtr<IPageInfo> pageInfo = info.as<IPageInfo>();
  ASSERT_TRUE(pageInfo);
  BStr name;
  EXPECT_EQ(pageInfo->get_name(&name), S_OK);
  // The name is the one load passed to makePageServices.
  EXPECT_EQ(name.str(), u"orders.jsp");

  std::int32_t flag = -1;
  EXPECT_EQ(tree().GetSessionFlag(&flag), S_OK);
  EXPECT_EQ(flag, 1) << "on by default";
  // Reloading with 0 replaces the services, so the flag now reads 0.
  load("<body>", 0);
  EXPECT_EQ(tree().GetSessionFlag(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(tree().GetSessionFlag(nullptr), E_POINTER);
}

TEST_F(PageServicesTest, TagListDefinitions) {
  load("");
  ComPtr<ITagDefinition> definition;
  // The definition reports its name exactly as requested, here "SPAN".
  ASSERT_EQ(page_.tagList->GetTagDefinition(BStr(u"SPAN"), definition.put()), S_OK);
  BStr name;
  EXPECT_EQ(definition->GetName(&name), S_OK);
  EXPECT_EQ(name.str(), u"SPAN");
  // A null name is refused and the output pointer is left empty.
  EXPECT_EQ(page_.tagList->GetTagDefinition(BStr(), definition.put()), E_INVALIDARG);
  EXPECT_FALSE(definition);
  EXPECT_EQ(page_.tagList->GetTagDefinition(BStr(u"OBJECT"), nullptr), E_POINTER);
}

TEST_F(PageServicesTest, NodeNavigation) {
  // There is no whitespace between the tags, so body's children are p, br, p with no text nodes in
  // between. The p texts are children of the p elements, not of body.
  load("<html><body><p>one</p><br><p>two</p></body></html>");
  ComPtr<IHTMLNode> body = find(u"BODY");
  ComPtr<IHTMLNode> first = step(body, &IHTMLNode::GetFirstChild);
  ComPtr<IHTMLNode> second = step(first, &IHTMLNode::GetNextSibling);
  ComPtr<IHTMLNode> third = step(second, &IHTMLNode::GetNextSibling);
  ComPtr<IHTMLNode> back = step(third, &IHTMLNode::GetPreviousSibling);
  BStr tag;
  element(second)->GetTagName(&tag);
  EXPECT_EQ(tag.str(), u"br");
  element(back)->GetTagName(&tag);
  EXPECT_EQ(tag.str(), u"br");
  // Steps past either end of the sibling list, and to the first child of the childless br, all
  // give null.
  EXPECT_FALSE(step(third, &IHTMLNode::GetNextSibling));
  EXPECT_FALSE(step(first, &IHTMLNode::GetPreviousSibling));
  EXPECT_FALSE(step(second, &IHTMLNode::GetFirstChild));
  // p's parent is body, and body's parent is html.
  element(step(step(first, &IHTMLNode::GetParent), &IHTMLNode::GetParent))->GetTagName(&tag);
  EXPECT_EQ(tag.str(), u"html");

  // Above the top-level HTML stands the document node, and nothing above that.
  ComPtr<IHTMLNode> document = step(find(u"HTML"), &IHTMLNode::GetParent);
  ASSERT_TRUE(document);
  std::int32_t kind = -1;
  element(document)->GetKind(&kind);
  // Kind 0 marks the document node that stands above the top-level html.
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(step(document, &IHTMLNode::GetParent));
  EXPECT_EQ(body->GetParent(nullptr), E_POINTER);
  EXPECT_EQ(body->GetElement(nullptr), E_POINTER);
}

// A node answers where it starts in the page's source; the document node and
// a created node have no place there.
TEST_F(PageServicesTest, NodesAnswerTheirSourcePosition) {
  // Offsets count from 0 at the first character. "<html>\n" is 7 characters, so <body> starts at
  // 7, and the 6 characters of "<body>" put <p> at 13.
  load("<html>\n<body><p>one</p></body></html>");
  const auto offsetOf = [](const ComPtr<IHTMLNode>& node, HRESULT expected) {
    // Every node, including the document node and created nodes, answers a query for the
    // source-position interface.
    ComPtr<IHTMLSourcePosition> position = node.as<IHTMLSourcePosition>();
    EXPECT_TRUE(position);
    if (!position) return std::int64_t{-2};
    std::int64_t offset = -2;
    EXPECT_EQ(position->GetSourceOffset(&offset), expected);
    return offset;
  };
  EXPECT_EQ(offsetOf(find(u"BODY"), S_OK), 7);
  EXPECT_EQ(offsetOf(find(u"P"), S_OK), 13);
  // Nodes with no place in the source give S_FALSE and an offset of -1.
  EXPECT_EQ(offsetOf(step(find(u"HTML"), &IHTMLNode::GetParent), S_FALSE), -1);
  EXPECT_EQ(offsetOf(textNode(u"made"), S_FALSE), -1);
  EXPECT_EQ(find(u"BODY").as<IHTMLSourcePosition>()->GetSourceOffset(nullptr), E_POINTER);

  // The helper that the check and the studio read it through.
  EXPECT_EQ(sourceOffsetOf(find(u"P").get()), std::optional<std::size_t>(13));
  // sourceOffsetOf turns S_FALSE, -1 and a null pointer alike into nullopt.
  EXPECT_EQ(sourceOffsetOf(step(find(u"HTML"), &IHTMLNode::GetParent).get()), std::nullopt);
  EXPECT_EQ(sourceOffsetOf(textNode(u"made").get()), std::nullopt);
  EXPECT_EQ(sourceOffsetOf(nullptr), std::nullopt);
}

TEST_F(PageServicesTest, ElementAttributes) {
  // Attribute names are looked up in any case. Values are read entity-decoded. Of the duplicates
  // name=a and NAME=b, the first wins.
  load("<input Type=\"text\" value='' DISABLED title=\"a&amp;b\" name=a NAME=b>");
  ComPtr<IHTMLElement> input = element(find(u"INPUT"));
  EXPECT_EQ(attribute(input, u"TYPE"), u"text");
  EXPECT_EQ(attribute(input, u"VALUE"), u"") << "present and empty";
  EXPECT_EQ(attribute(input, u"disabled"), u"") << "bare";
  EXPECT_EQ(attribute(input, u"title"), u"a&b") << "read as a browser reads it";
  EXPECT_EQ(attribute(input, u"name"), u"a") << "the first of duplicates";
  EXPECT_EQ(attribute(input, u"checked"), u"<null>");
  std::int32_t present = -1;
  EXPECT_EQ(input->HasAttribute(BStr(u"Disabled"), &present), S_OK);
  EXPECT_EQ(present, 1);
  EXPECT_EQ(input->HasAttribute(BStr(u"checked"), &present), S_OK);
  EXPECT_EQ(present, 0);

  const std::u16string value = u"<!--EVALUATE EXPR=\"a.GetValueAttribute()\" -->";
  const std::u16string disabled = u"<!--EVALUATE EXPR=\"a.GetDisabledAttribute()\" -->";
  // The first call puts a server construct in as a value. The second uses a construct as the name
  // with a null value, which is written bare at the end of the tag.
  EXPECT_EQ(input->PutAttribute(BStr(u"VALUE"), BStr(value), 0), S_OK);
  EXPECT_EQ(input->PutAttribute(BStr(disabled), BStr(), 0), S_OK);
  EXPECT_EQ(input->RemoveAttribute(BStr(u"DISABLED")), S_OK);
  // Removing an attribute that is already gone still gives S_OK.
  EXPECT_EQ(input->RemoveAttribute(BStr(u"DISABLED")), S_OK) << "removing an absent attribute is no failure";
  EXPECT_EQ(input->SetAttribute(BStr(u"type"), BStr(u"button")), S_OK);
  EXPECT_EQ(input->SetAttribute(BStr(u"title"), BStr(u"x < \"y\" & z")), S_OK);
  // A null attribute name is refused.
  EXPECT_EQ(input->SetAttribute(BStr(), BStr(u"x")), E_INVALIDARG);
  EXPECT_EQ(input->GetAttribute(BStr(u"x"), nullptr), E_POINTER);
  EXPECT_EQ(attribute(input, u"value"), value);
  // The bare construct-named attribute reads back as an empty string.
  EXPECT_EQ(attribute(input, disabled.c_str()), u"");
  // Reads give back the values as they were set. In the written bytes, only the set attributes
  // change. "Type" keeps its spelling and gets the quoted new value. The server construct is
  // written unescaped inside double quotes. The quotes and ampersand in title are written as
  // entities while '<' stays. name=a NAME=b keep their bytes.
  EXPECT_EQ(attribute(input, u"title"), u"x < \"y\" & z") << "reads back as it was set";

  // A value set is written for its double quotes, except the server's
  // constructs in it, which the server evaluates before any browser reads it.
  EXPECT_TRUE(sameBytes(
      "<input Type=\"button\" value=\"<!--EVALUATE EXPR=\"a.GetValueAttribute()\" -->\""
      " title=\"x < &quot;y&quot; &amp; z\" name=a NAME=b <!--EVALUATE EXPR=\"a.GetDisabledAttribute()\" -->>",
      page_.html()));
}

// What an edit sets reads back as it was given, also from the written page
// read again; attributes nobody set keep their bytes.
TEST_F(PageServicesTest, SetValuesReadBackFromTheWrittenPage) {
  // Each value is hard to write back correctly: CR LF with double quotes, text that already looks
  // escaped, server blocks containing quotes, and comment and server openers with no closers.
  const std::u16string values[] = {
      u"return confirm(\"Sure?\")\r\nvxPage.ButtonPress(this.name);",
      u"a&amp;b & c's",
      u"<% if (a) { %>x<% } %> \"q\"",
      u"open <!-- and <% without their ends",
  };
  // These attributes are never set. Their single quotes, entities and unquoted value must come
  // through byte for byte.
  const std::string untouched = " title='a&amp;b \"c\"' data-x=&lt;y&gt;";
  for (const std::u16string& value : values) {
    SCOPED_TRACE(testing::visibleText(value));
    // The trailing p holds the closers "-->" and "%>". The check on the written page confirms the
    // p still appears verbatim after the unclosed openers in the value are written.
    load("<input name=a" + untouched + "><p>after -->%></p>");
    ComPtr<IHTMLElement> input = element(find(u"INPUT"));
    ASSERT_EQ(input->SetAttribute(BStr(u"onclick"), BStr(value)), S_OK);
    EXPECT_EQ(attribute(input, u"onclick"), value);
    const std::string written = page_.html();
    EXPECT_NE(written.find(untouched), std::string::npos) << written;
    // Reloading the written page and reading again proves the round trip: the value set comes
    // back, and the untouched attributes decode as before.
    load(written);
    ComPtr<IHTMLElement> reread = element(find(u"INPUT"));
    EXPECT_EQ(attribute(reread, u"onclick"), value) << written;
    EXPECT_EQ(attribute(reread, u"title"), u"a&b \"c\"");
    EXPECT_EQ(attribute(reread, u"data-x"), u"<y>");
    EXPECT_NE(written.find("<p>after -->%></p>"), std::string::npos) << written;
  }
}

TEST_F(PageServicesTest, KindsAndTexts) {
  load("<div>a<b>b</b><!--c--></div><textarea name=t>old</textarea>");
  ComPtr<IHTMLNode> div = find(u"DIV");
  ComPtr<IHTMLNode> text = step(div, &IHTMLNode::GetFirstChild);
  ComPtr<IHTMLNode> bold = step(text, &IHTMLNode::GetNextSibling);
  ComPtr<IHTMLNode> comment = step(bold, &IHTMLNode::GetNextSibling);
  auto kindOf = [](const ComPtr<IHTMLNode>& node) {
    std::int32_t kind = -1;
    EXPECT_EQ(element(node)->GetKind(&kind), S_OK);
    return kind;
  };
  // The tests rely on these kind numbers: 0 document, 1 comment, 3 element, 5 text, 6 not written.
  EXPECT_EQ(kindOf(text), 5);
  EXPECT_EQ(kindOf(bold), 3);
  EXPECT_EQ(kindOf(comment), 1);
  BStr content;
  EXPECT_EQ(element(text)->GetText(&content), S_OK);
  EXPECT_EQ(content.str(), u"a");
  BStr tag;
  EXPECT_EQ(element(text)->GetTagName(&tag), S_OK);
  // Text gives a null tag name, whereas a created element gives an empty one.
  EXPECT_TRUE(tag.isNull()) << "text has no tag name";

  // The content rewrite: the first content node gets the expression, the
  // others kind 6 so that they are not written.
  EXPECT_EQ(element(text)->SetText(BStr(u"<!--EVALUATE EXPR=\"d.value\" -->")), S_OK);
  // Kind 6 drops the b element and the comment from the written page, as the expected bytes show.
  EXPECT_EQ(element(bold)->SetKind(6), S_OK);
  EXPECT_EQ(element(comment)->SetKind(6), S_OK);
  EXPECT_EQ(kindOf(bold), 6);
  // A tree element, even one set to kind 6, has no text to set and cannot be turned into text.
  EXPECT_EQ(element(bold)->SetText(BStr(u"x")), E_INVALIDARG) << "an element has no text of its own";
  EXPECT_EQ(element(bold)->SetKind(5), E_INVALIDARG);
  // The textarea's single raw-text child is replaced, and the new text is written as given,
  // without escaping.
  EXPECT_EQ(element(step(find(u"TEXTAREA"), &IHTMLNode::GetFirstChild))->SetText(BStr(u"<%= vxPage.t.value %>")), S_OK);
  EXPECT_TRUE(sameBytes("<div><!--EVALUATE EXPR=\"d.value\" --></div><textarea name=t><%= vxPage.t.value %></textarea>",
                        page_.html()));
}

TEST_F(PageServicesTest, CreatedTextNodesAroundATag) {
  // For each control, a condition is wrapped around it. The "\n" before each input is its previous
  // sibling.
  load("<form>\n<input name=a>\n<input name=b></form>");
  for (const char16_t* name : {u"a", u"b"}) {
    // The visibility condition of each control.
    ComPtr<IHTMLNodeEnumerator> nodes;
    // A fresh enumerator is made for each name, since the tree has changed in between.
    tree().FindNodesWithAttribute(BStr(u"name"), nodes.put());
    ComPtr<IHTMLNode> control;
    std::uint32_t fetched = 0;
    do {
      nodes->Next(1, control.put(), &fetched);
    } while (fetched == 1 && attribute(element(control), u"name") != name);
    ASSERT_EQ(fetched, 1u);
    ComPtr<IHTMLNode> parent = step(control, &IHTMLNode::GetParent);
    // InsertNode places its node after the second argument. Inserting after the preceding "\n"
    // puts the IF opener directly before the input, and inserting after the control puts ENDIF
    // directly after it.
    ComPtr<IHTMLNode> before = step(control, &IHTMLNode::GetPreviousSibling);
    const std::u16string open = u"<!--IF EXPR=\"" + std::u16string(name) + u".visible\" -->";
    EXPECT_EQ(tree().InsertNode(parent.get(), before.get(), textNode(open.c_str()).get()), S_OK);
    EXPECT_EQ(tree().InsertNode(parent.get(), control.get(), textNode(u"<!--ENDIF-->").get()), S_OK);
  }
  EXPECT_TRUE(
      sameBytes("<form>\n<!--IF EXPR=\"a.visible\" --><input name=a><!--ENDIF-->\n"
                "<!--IF EXPR=\"b.visible\" --><input name=b><!--ENDIF--></form>",
                page_.html()));

  // An empty TEXTAREA gets the expression as its first and only child.
  load("<textarea name=t></textarea>");
  ComPtr<IHTMLNode> textarea = find(u"textarea");
  // An empty textarea has no child at all, not even an empty text node.
  EXPECT_FALSE(step(textarea, &IHTMLNode::GetFirstChild));
  // A null second argument inserts the node as the first child.
  EXPECT_EQ(tree().InsertNode(textarea.get(), nullptr, textNode(u"<%= vxPage.t.value %>").get()), S_OK);
  EXPECT_EQ(page_.html(), "<textarea name=t><%= vxPage.t.value %></textarea>");
}

TEST_F(PageServicesTest, CreatedObjectsAndTagDefinitions) {
  load(
      "<html>\n<body>\n<p>text</p>\n<object classid=\"clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52\" name=st "
      "VXTEXT=x width=10><param name=p value=1></object>\n</body>\n</html>\n");
  // Builds a detached kind-3 OBJECT element. Its attributes are written in the order set, with
  // values double-quoted. The null-valued one is written bare.
  auto bodyObject = [&](const char16_t* statement) {
    ComPtr<ITagDefinition> definition;
    EXPECT_EQ(page_.tagList->GetTagDefinition(BStr(u"OBJECT"), definition.put()), S_OK);
    ComPtr<IHTMLElement> object = create<IHTMLElement>(CLSID_HTMLElement);
    EXPECT_EQ(object->SetKind(3), S_OK);
    EXPECT_EQ(object->SetTagDefinition(definition.get()), S_OK);
    EXPECT_EQ(object->SetAttribute(BStr(u"VXTEXT"), BStr(statement)), S_OK);
    EXPECT_EQ(object->SetAttribute(BStr(u"CLASSID"), BStr(u"clsid:A5A5DF1A-0000-4AC1-871B-39154D8B785D")), S_OK);
    EXPECT_EQ(object->SetAttribute(BStr(u"VXMODE"), BStr(u"RAW")), S_OK);
    EXPECT_EQ(object->SetAttribute(BStr(u"VXSERVER"), BStr(u"ZEPHYN")), S_OK);
    EXPECT_EQ(object->SetAttribute(BStr(u"VXFOURGLWEBGENERATED"), BStr()), S_OK);
    ComPtr<IHTMLNode> node = create<IHTMLNode>(CLSID_HTMLNode);
    EXPECT_EQ(node->SetElement(object.get()), S_OK);
    return node;
  };
  // Taken before the inserts because the prologue object goes in as body's first child. After
  // that, the search would find the prologue instead of this object.
  ComPtr<IHTMLNode> staticText = find(u"OBJECT");  // before the inserted ones come first
  ComPtr<IHTMLNode> body = find(u"BODY");
  // Null as the second argument puts the prologue ahead of the "\n" that follows <body>.
  ASSERT_EQ(tree().InsertNode(body.get(), nullptr, bodyObject(u"vxPage.GenerateBodyPrologue();").get()), S_OK);
  ComPtr<IHTMLNode> last = step(body, &IHTMLNode::GetFirstChild);
  // Walks to body's last child, the "\n" after the object, so the epilogue lands just before
  // </body>.
  for (ComPtr<IHTMLNode> next; (next = step(last, &IHTMLNode::GetNextSibling));) last = next;
  ASSERT_EQ(tree().InsertNode(body.get(), last.get(), bodyObject(u"vxPage.GenerateBodyEpilogue();").get()), S_OK);
  ComPtr<IHTMLNode> html = find(u"HTML");
  // html's parent is the document node, so this puts EndOfPage between </html> and the final "\n".
  ASSERT_EQ(
      tree().InsertNode(step(html, &IHTMLNode::GetParent).get(), html.get(), bodyObject(u"vxPage.EndOfPage();").get()),
      S_OK);

  // The static text object becomes a SPAN holding its expression.
  ComPtr<IHTMLElement> staticElement = element(staticText);
  ComPtr<ITagDefinition> span;
  page_.tagList->GetTagDefinition(BStr(u"SPAN"), span.put());
  // Changing the tag definition renames both the start and end tags to SPAN and keeps the param
  // child. The attributes are removed, NAME removes name=st in any case, and absent HEIGHT is
  // removed harmlessly.
  staticElement->RemoveAttribute(BStr(u"VXTEXT"));
  EXPECT_EQ(staticElement->SetTagDefinition(span.get()), S_OK);
  for (const char16_t* name : {u"NAME", u"CLASSID", u"HEIGHT", u"WIDTH"}) staticElement->RemoveAttribute(BStr(name));
  // Null as the second argument puts the expression ahead of the param child.
  EXPECT_EQ(tree().InsertNode(staticText.get(), nullptr, textNode(u"<!--EVALUATE EXPR=\"st.value\" -->").get()), S_OK);
  BStr tag;
  staticElement->GetTagName(&tag);
  EXPECT_EQ(tag.str(), u"SPAN");

  const char* object =
      "<OBJECT VXTEXT=\"%\" CLASSID=\"clsid:A5A5DF1A-0000-4AC1-871B-39154D8B785D\" VXMODE=\"RAW\" "
      "VXSERVER=\"ZEPHYN\" VXFOURGLWEBGENERATED></OBJECT>";
  auto objectWith = [&](const std::string& statement) {
    std::string text = object;
    // Substitutes the statement for the single '%' in the template.
    return text.replace(text.find('%'), 1, statement);
  };
  // The prologue sits right after <body>, the epilogue before </body>, and EndOfPage between
  // </html> and the last newline.
  const std::string expected = "<html>\n<body>" + objectWith("vxPage.GenerateBodyPrologue();") +
                               "\n<p>text</p>\n<SPAN><!--EVALUATE EXPR=\"st.value\" --><param name=p value=1>"
                               "</SPAN>\n" +
                               objectWith("vxPage.GenerateBodyEpilogue();") + "</body>\n</html>" +
                               objectWith("vxPage.EndOfPage();") + "\n";
  EXPECT_TRUE(sameBytes(expected, page_.html()));
}

TEST_F(PageServicesTest, InsertedElementObjectsEditTheTree) {
  load("<body></body>");
  ComPtr<IHTMLElement> created = create<IHTMLElement>(CLSID_HTMLElement);
  ComPtr<ITagDefinition> definition;
  // The definition keeps the requested case, so the tag is written as "hr", and it is written
  // without an end tag.
  page_.tagList->GetTagDefinition(BStr(u"hr"), definition.put());
  created->SetTagDefinition(definition.get());
  ComPtr<IHTMLNode> node = create<IHTMLNode>(CLSID_HTMLNode);
  node->SetElement(created.get());
  ComPtr<IHTMLNode> body = find(u"body");
  ASSERT_EQ(tree().InsertNode(body.get(), nullptr, node.get()), S_OK);
  EXPECT_EQ(page_.html(), "<body><hr></body>");

  // The caller's element and node now stand for the inserted one.
  EXPECT_EQ(created->SetAttribute(BStr(u"size"), BStr(u"1")), S_OK);
  EXPECT_EQ(attribute(element(node), u"SIZE"), u"1");
  EXPECT_EQ(page_.html(), "<body><hr size=\"1\"></body>");
  BStr tag;
  element(step(node, &IHTMLNode::GetParent))->GetTagName(&tag);
  EXPECT_EQ(tag.str(), u"body");
  // Once a node is in the tree, it cannot be given a different element.
  EXPECT_EQ(node->SetElement(created.get()), E_INVALIDARG) << "a node of the tree keeps its element";

  // Inserting a node of the tree again moves it.
  ASSERT_EQ(tree().InsertNode(step(body, &IHTMLNode::GetParent).get(), body.get(), node.get()), S_OK);
  EXPECT_EQ(page_.html(), "<body></body><hr size=\"1\">");
}

TEST_F(PageServicesTest, DetachedElements) {
  ComPtr<IHTMLElement> created = create<IHTMLElement>(CLSID_HTMLElement);
  ASSERT_TRUE(created);
  std::int32_t kind = -1;
  EXPECT_EQ(created->GetKind(&kind), S_OK);
  // A freshly created element is kind 3, with an empty tag name.
  EXPECT_EQ(kind, 3);
  BStr tag;
  EXPECT_EQ(created->GetTagName(&tag), S_OK);
  EXPECT_EQ(tag.str(), u"");
  EXPECT_EQ(created->SetAttribute(BStr(u"A"), BStr(u"1")), S_OK);
  EXPECT_EQ(created->SetAttribute(BStr(u"a"), BStr(u"2")), S_OK);
  EXPECT_EQ(created->PutAttribute(BStr(u"B"), BStr(), 0), S_OK);
  // Attribute names match in any case, so setting "a" overwrote "A".
  EXPECT_EQ(attribute(created, u"A"), u"2");
  // A null value through PutAttribute leaves the attribute present, reading as "".
  EXPECT_EQ(attribute(created, u"b"), u"");
  EXPECT_EQ(created->RemoveAttribute(BStr(u"B")), S_OK);
  std::int32_t present = -1;
  EXPECT_EQ(created->HasAttribute(BStr(u"b"), &present), S_OK);
  EXPECT_EQ(present, 0);

  EXPECT_EQ(created->SetKind(0), E_INVALIDARG);
  // Kinds outside what SetKind accepts are refused; both 0 and 8 are.
  EXPECT_EQ(created->SetKind(8), E_INVALIDARG);
  EXPECT_EQ(created->SetKind(5), S_OK);
  // Once the element is kind 5, attributes are refused.
  EXPECT_EQ(created->SetAttribute(BStr(u"c"), BStr(u"3")), E_INVALIDARG) << "text carries no attributes";
  EXPECT_EQ(created->SetText(BStr(u"t")), S_OK);
  BStr text;
  EXPECT_EQ(created->GetText(&text), S_OK);
  EXPECT_EQ(text.str(), u"t");
  EXPECT_EQ(created->GetTagName(&tag), S_OK);
  // Text has a null tag name, unlike the empty name it had as an element.
  EXPECT_TRUE(tag.isNull());

  ComPtr<IHTMLNode> node = create<IHTMLNode>(CLSID_HTMLNode);
  ComPtr<IUnknown> none;
  // A new node reports S_OK with no element, and it has no parent.
  EXPECT_EQ(node->GetElement(none.put()), S_OK);
  EXPECT_FALSE(none) << "a new node has no element";
  EXPECT_FALSE(step(node, &IHTMLNode::GetParent));
  EXPECT_EQ(node->SetElement(created.get()), S_OK);
  // A detached node returns the very element object it was given.
  EXPECT_EQ(element(node), created) << "a detached node hands out the element it was given";
  // Passing a node where an element is expected is refused.
  EXPECT_EQ(node->SetElement(node.get()), E_INVALIDARG) << "not an element";
}

TEST_F(PageServicesTest, RefusedInsertionsChangeNothing) {
  // Every refused call must leave these bytes as they are.
  const std::string source = "<body><p>a</p><p>b</p></body>";
  load(source);
  ComPtr<IHTMLNode> body = find(u"BODY");
  ComPtr<IHTMLNode> p = find(u"P");
  ComPtr<IHTMLNode> emptyNode = create<IHTMLNode>(CLSID_HTMLNode);
  // A second page supplies a node from another tree. It is a local, so it is released before
  // TearDown counts.
  PageServices other = makePageServices("<div></div>", u"other.html");
  ComPtr<IHTMLNode> foreign;
  other.treeExpert->FindNode(BStr(u"div"), 0, foreign.put());

  EXPECT_EQ(tree().InsertNode(nullptr, nullptr, textNode(u"x").get()), E_POINTER);
  EXPECT_EQ(tree().InsertNode(body.get(), nullptr, nullptr), E_POINTER);
  EXPECT_EQ(tree().InsertNode(body.get(), nullptr, emptyNode.get()), E_INVALIDARG) << "no element to insert";
  EXPECT_EQ(tree().InsertNode(p.get(), body.get(), textNode(u"x").get()), E_INVALIDARG) << "`after` is no child";
  EXPECT_EQ(tree().InsertNode(body.get(), nullptr, foreign.get()), E_INVALIDARG) << "another page's node";
  EXPECT_EQ(tree().InsertNode(foreign.get(), nullptr, textNode(u"x").get()), E_INVALIDARG);
  // body contains p, so inserting body under p would make a node its own descendant.
  EXPECT_EQ(tree().InsertNode(p.get(), nullptr, body.get()), E_INVALIDARG) << "a node inside itself";

  ComPtr<IHTMLElement> created = create<IHTMLElement>(CLSID_HTMLElement);
  ComPtr<IHTMLNode> first = create<IHTMLNode>(CLSID_HTMLNode);
  ComPtr<IHTMLNode> second = create<IHTMLNode>(CLSID_HTMLNode);
  first->SetElement(created.get());
  second->SetElement(created.get());
  EXPECT_EQ(tree().InsertNode(body.get(), p.get(), first.get()), S_OK);
  // Both nodes share one element. Once the first node has put it in the tree, the second insertion
  // is refused.
  EXPECT_EQ(tree().InsertNode(body.get(), p.get(), second.get()), E_INVALIDARG) << "the element is in the tree";
  // The inserted element has no tag, so it adds nothing to the written page.
  EXPECT_EQ(page_.html(), "<body><p>a</p><p>b</p></body>") << "a created element without a tag writes nothing";
}

TEST_F(PageServicesTest, TextCrossesAsUtf16) {
  // The UTF-8 page is read into UTF-16 strings, and the invalid byte reads as U+FFFD.
  load("<p title=\"caf\xc3\xa9 \xff\">\xe2\x82\xac</p>");
  ComPtr<IHTMLNode> p = find(u"p");
  EXPECT_EQ(attribute(element(p), u"title"), u"caf\u00e9 \ufffd") << "invalid bytes read as U+FFFD";
  BStr text;
  element(step(p, &IHTMLNode::GetFirstChild))->GetText(&text);
  EXPECT_EQ(text.str(), u"\u20ac");
  // On writing, the character outside the BMP becomes four UTF-8 bytes, and the lone surrogate
  // becomes the bytes of U+FFFD.
  element(p)->SetAttribute(BStr(u"title"), BStr(u"\U0001F600 \xD800"));
  EXPECT_EQ(page_.html(), "<p title=\"\xf0\x9f\x98\x80 \xef\xbf\xbd\">\xe2\x82\xac</p>")
      << "an unpaired surrogate is written as U+FFFD";
}

TEST_F(PageServicesTest, WrappersKeepTheTreeAlive) {
  load("<body><input name=a></body>");
  ComPtr<IHTMLNode> input = find(u"INPUT");
  ComPtr<IHTMLElement> inputElement = element(input);
  // Only the test's own node and element references remain after this.
  page_ = PageServices{};  // the host lets go of the services
  // Those references keep the tree alive: reading, navigating and editing all still work. The tree
  // is freed when they go out of scope, before TearDown's count.
  EXPECT_EQ(attribute(inputElement, u"name"), u"a");
  ComPtr<IHTMLNode> body = step(input, &IHTMLNode::GetParent);
  ASSERT_TRUE(body);
  EXPECT_EQ(inputElement->SetAttribute(BStr(u"value"), BStr(u"v")), S_OK);
}

}  // namespace
}  // namespace vx
