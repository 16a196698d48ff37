/*
 * Tests the server-event collection and its events against fake page services and against a real
 * page tree. The collection's Read empties the collection, reaches the BODY tag through the tree's
 * FindNode and the node's GetElement, and moves each non-empty page-event attribute into the
 * collection in table order, removing it from the tag. Write sets or removes one BODY attribute
 * per event. FakePage links a FakeTree, a FakeNode and a FakeElement that keeps attributes in a
 * vector. Statuses can be injected per attribute name or on GetElement. Further tests check the
 * name registry, the late-bound method calls, and that events add no model text.
 */
#include "model/ServerEvent.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "host/PageServices.h"
#include "hostapi/HostInterfaces.h"
#include "model/ModelTestSupport.h"
#include "platform/TextCompare.h"

namespace vx {
namespace {

// A BODY tag as the editor's page services hand it out, with attributes in
// document order. A status can be set for the calls on one attribute name, so
// that host failures can be tried.
class FakeElement final : public Implements<FakeElement, IHTMLElement> {
 public:
  // Order matters: tests compare the whole vector, and SetAttribute appends new names at the end.
  std::vector<std::pair<std::u16string, std::u16string>> attributes;
  std::u16string failingName;  // calls on this attribute name answer `failure`
  // Only GetAttribute, SetAttribute and RemoveAttribute answer this status; HasAttribute ignores
  // failingName.
  HRESULT failure = E_FAIL;

  // Members that do not handle attributes answer E_NOTIMPL, so a call into them shows up as a
  // failure status.
  HRESULT GetKind(std::int32_t*) noexcept override { return E_NOTIMPL; }
  HRESULT SetKind(std::int32_t) noexcept override { return E_NOTIMPL; }
  HRESULT GetText(BStr*) noexcept override { return E_NOTIMPL; }
  HRESULT SetText(const BStr&) noexcept override { return E_NOTIMPL; }
  // Every element reports itself as BODY, whatever its attributes.
  HRESULT GetTagName(BStr* name) noexcept override { return *name = BStr(u"BODY"), S_OK; }
  // A missing name answers S_OK with a default BStr, not a failure.
  HRESULT GetAttribute(const BStr& name, BStr* value) noexcept override {
    if (name.view() == failingName) return failure;
    const auto it = find(name.view());
    *value = it == attributes.end() ? BStr() : BStr(it->second);
    return S_OK;
  }
  // A case-insensitive match keeps its position and its stored spelling and only takes the new
  // value; an unknown name goes at the end.
  HRESULT SetAttribute(const BStr& name, const BStr& value) noexcept override {
    if (name.view() == failingName) return failure;
    if (const auto it = find(name.view()); it != attributes.end()) {
      it->second = value.str();
    } else {
      attributes.emplace_back(name.str(), value.str());
    }
    return S_OK;
  }
  // Only the first match is erased, and an absent name still answers S_OK.
  HRESULT RemoveAttribute(const BStr& name) noexcept override {
    if (name.view() == failingName) return failure;
    if (const auto it = find(name.view()); it != attributes.end()) attributes.erase(it);
    return S_OK;
  }
  HRESULT SetTagDefinition(ITagDefinition*) noexcept override { return E_NOTIMPL; }
  // Answers 1 or 0; the injected failure does not apply here.
  HRESULT HasAttribute(const BStr& name, std::int32_t* present) noexcept override {
    *present = find(name.view()) != attributes.end();
    return S_OK;
  }
  // Ignores the third argument and behaves exactly like SetAttribute, including the injected
  // failure.
  HRESULT PutAttribute(const BStr& name, const BStr& value, std::int32_t) noexcept override {
    return SetAttribute(name, value);
  }

 private:
  // A private destructor keeps instances off the stack and out of direct delete; tests hold them
  // through ComPtr.
  ~FakeElement() override = default;
  // Attribute names compare without regard to case, as in the editor's tree.
  std::vector<std::pair<std::u16string, std::u16string>>::iterator find(std::u16string_view name) {
    // Returns the first match only.
    return std::find_if(attributes.begin(), attributes.end(),
                        [&](const auto& a) { return equalsNoCase(a.first, name); });
  }
};

// A node without parent, children or siblings. Its only working call hands out `element`.
class FakeNode final : public Implements<FakeNode, IHTMLNode> {
 public:
  // Held as IUnknown so that a test can put in an object that is not an element.
  ComPtr<IUnknown> element;
  HRESULT elementStatus = S_OK;

  HRESULT GetParent(IHTMLNode** n) noexcept override { return *n = nullptr, S_OK; }
  HRESULT GetFirstChild(IHTMLNode** n) noexcept override { return *n = nullptr, S_OK; }
  HRESULT GetNextSibling(IHTMLNode** n) noexcept override { return *n = nullptr, S_OK; }
  HRESULT GetPreviousSibling(IHTMLNode** n) noexcept override { return *n = nullptr, S_OK; }
  // The output is nulled first, so a failing call leaves the caller with null. The ComPtr copy
  // gives the caller a reference of its own through detach.
  HRESULT GetElement(IUnknown** out) noexcept override {
    *out = nullptr;
    if (failed(elementStatus)) return elementStatus;
    *out = ComPtr<IUnknown>(element).detach();
    return S_OK;
  }
  HRESULT SetElement(IUnknown*) noexcept override { return E_NOTIMPL; }

 private:
  ~FakeNode() override = default;
};

// A page whose only tag of interest is its BODY; `body` null makes a page without one.
class FakeTree final : public Implements<FakeTree, IHTMLTreeExpert> {
 public:
  ComPtr<FakeNode> body;

  HRESULT InsertNode(IHTMLNode*, IHTMLNode*, IHTMLNode*) noexcept override { return E_NOTIMPL; }
  HRESULT FindNodesWithAttribute(const BStr&, IHTMLNodeEnumerator**) noexcept override { return E_NOTIMPL; }
  // The index argument is ignored. Any tag other than BODY, in any case, or a missing body answers
  // E_FAIL with a null node.
  HRESULT FindNode(const BStr& tagName, std::int32_t, IHTMLNode** node) noexcept override {
    *node = nullptr;
    if (!body || !equalsNoCase(tagName.view(), u"BODY")) return E_FAIL;
    *node = ComPtr<IHTMLNode>(body).detach();
    return S_OK;
  }
  HRESULT GetPageInfo(IUnknown**) noexcept override { return E_NOTIMPL; }
  HRESULT GetSessionFlag(std::int32_t*) noexcept override { return E_NOTIMPL; }

 private:
  ~FakeTree() override = default;
};

// Wires tree to node to element. The node stores the element's identity, so the code under test
// has to query IHTMLElement from it.
struct FakePage {
  ComPtr<FakeTree> tree = make<FakeTree>();
  ComPtr<FakeElement> body = make<FakeElement>();
  FakePage() {
    tree->body = make<FakeNode>();
    tree->body->element = ComPtr<IUnknown>(body->identity());
  }
};

using Attributes = std::vector<std::pair<std::u16string, std::u16string>>;

// Copies each event's name and value in collection order, so that the result can be compared with
// an Attributes list.
std::vector<std::pair<std::u16string, std::u16string>> eventsOf(CServerEventsCollection& events) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& e = static_cast<const CServerEvent&>(events.at(i));
    out.emplace_back(e.name(), e.value());
  }
  return out;
}

// Worked example: from six attributes only Validate and afteraction qualify. onload and Custom are
// not page events, FirstTime is empty, and RequestFinish fails to read. afteraction matches
// case-insensitively but comes out spelled AfterAction, placed after Validate.
TEST(ServerEvents, ReadMovesNonEmptyHandlersOutOfBodyInTableOrder) {
  FakePage page;
  page.body->attributes = {{u"afteraction", u"a()"}, {u"onload", u"init()"},     {u"FirstTime", u""},
                           {u"Validate", u"v()"},    {u"RequestFinish", u"f()"}, {u"Custom", u"c()"}};
  page.body->failingName = u"RequestFinish";  // an attribute that cannot be read counts as absent
  NameRegistry registry;
  ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>(&registry);
  // A stale event whose name must be released when Read clears the collection.
  ASSERT_EQ(events->add(u"old", u"x"), S_OK);

  ASSERT_EQ(events->Read(page.tree->identity()), S_OK);
  // Table order, not document order; the name is the table's spelling.
  EXPECT_EQ(eventsOf(*events), (Attributes{{u"Validate", u"v()"}, {u"AfterAction", u"a()"}}));
  // The attributes that are left keep their document order.
  EXPECT_EQ(page.body->attributes,
            (Attributes{{u"onload", u"init()"}, {u"FirstTime", u""}, {u"RequestFinish", u"f()"}, {u"Custom", u"c()"}}));
  EXPECT_TRUE(registry.isFree(u"old"));  // the collection was emptied first
  // Each event taken from the page claims its name in the registry.
  EXPECT_FALSE(registry.isFree(u"Validate"));
  EXPECT_FALSE(registry.isFree(u"AfterAction"));
}

TEST(ServerEvents, WriteSetsOrRemovesOneAttributePerEvent) {
  FakePage page;
  page.body->attributes = {{u"Validate", u"old()"}, {u"AfterAction", u"gone()"}, {u"onload", u"init()"}};
  ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>();
  ASSERT_EQ(events->add(u"Validate", u"v()"), S_OK);
  ASSERT_EQ(events->add(u"AfterAction", u""), S_OK);  // empty: the attribute goes
  ASSERT_EQ(events->add(u"Custom", u"c()"), S_OK);    // not a page event, written all the same
  ASSERT_EQ(events->Write(page.tree->identity()), S_OK);
  // Validate keeps its first place with the new value, AfterAction is gone, and Custom is appended
  // last.
  EXPECT_EQ(page.body->attributes, (Attributes{{u"Validate", u"v()"}, {u"onload", u"init()"}, {u"Custom", u"c()"}}));
  // The events themselves stay.
  EXPECT_EQ(events->length(), 3);
}

// Statuses of the collection's Read and Write when the page services fall short.
TEST(ServerEvents, ReadAndWriteReportMissingPageServices) {
  enum class Setup { NullArgument, NotATree, NoBody, ElementFails, BodyIsNoElement };
  struct Row {
    Setup setup;
    HRESULT status;  // of both Read and Write
  };
  // A null argument, an element passed where a tree is expected, and a tree without BODY all give
  // E_POINTER. A failure from GetElement comes back unchanged.
  const Row rows[] = {
      {Setup::NullArgument, E_POINTER}, {Setup::NotATree, E_POINTER},
      {Setup::NoBody, E_POINTER},       {Setup::ElementFails, E_OUTOFMEMORY},  // any other host failure as it stands
      {Setup::BodyIsNoElement, S_OK},  // read adds nothing; each event's write fails alone
  };
  for (const Row& row : rows) {
    // Labels each failure with the number of its Setup value.
    SCOPED_TRACE(static_cast<int>(row.setup));
    FakePage page;
    IUnknown* argument = page.tree->identity();
    switch (row.setup) {
      case Setup::NullArgument: argument = nullptr; break;
      case Setup::NotATree: argument = page.body->identity(); break;
      case Setup::NoBody: page.tree->body = nullptr; break;
      case Setup::ElementFails: page.tree->body->elementStatus = E_OUTOFMEMORY; break;
      // A FakeNode implements no IHTMLElement, so the BODY node yields an object of the wrong
      // kind.
      case Setup::BodyIsNoElement: page.tree->body->element = ComPtr<IUnknown>(make<FakeNode>()->identity()); break;
    }
    // Set after the switch; both calls must leave this list untouched in every row.
    page.body->attributes = {{u"Validate", u"v()"}};
    ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>();
    ASSERT_EQ(events->add(u"FirstTime", u"f()"), S_OK);
    // Write runs first, while the collection still holds FirstTime. In the BodyIsNoElement row it
    // answers S_OK yet changes nothing on the body.
    EXPECT_EQ(events->Write(argument), row.status);
    EXPECT_EQ(events->Read(argument), row.status);
    EXPECT_EQ(events->length(), 0);  // read empties the collection before it looks at the page
    EXPECT_EQ(page.body->attributes, (Attributes{{u"Validate", u"v()"}}));
  }
}

// A single event writes only into an element. It rejects null and a tree, and passes on host
// failures.
TEST(ServerEvents, EventWriteAnswersInvalidArgumentOrTheHostStatus) {
  FakePage page;
  ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>();
  ASSERT_EQ(events->add(u"Validate", u"v()"), S_OK);
  auto& event = static_cast<CServerEvent&>(events->at(0));
  EXPECT_EQ(event.Write(nullptr), E_INVALIDARG);
  EXPECT_EQ(event.Write(page.tree->identity()), E_INVALIDARG);
  page.body->failingName = u"Validate";
  page.body->failure = E_UNEXPECTED;
  // The host's E_UNEXPECTED comes back unchanged from the single event.
  EXPECT_EQ(event.Write(page.body->identity()), E_UNEXPECTED);
  EXPECT_EQ(events->Write(page.tree->identity()), S_OK);  // the collection does not pass it on
  EXPECT_EQ(event.Read(page.body->identity()), S_OK);     // reading a single event does nothing
}

// Neither duplicates nor empty names are rejected; each call adds one event.
TEST(ServerEvents, AddAcceptsRepeatedAndEmptyNames) {
  NameRegistry registry;
  ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>(&registry);
  ASSERT_EQ(events->add(u"Validate", u"a()"), S_OK);
  ASSERT_EQ(events->add(u"Validate", u"b()"), S_OK);
  ASSERT_EQ(events->add(u"", u""), S_OK);
  EXPECT_EQ(events->length(), 3);
  // The name stays in use while an event bears it.
  ASSERT_EQ(events->remove(u"Validate"), S_OK);
  EXPECT_FALSE(registry.isFree(u"Validate"));
  EXPECT_EQ(eventsOf(*events), (Attributes{{u"Validate", u"b()"}, {u"", u""}}));
  ASSERT_EQ(events->remove(u"Validate"), S_OK);
  EXPECT_TRUE(registry.isFree(u"Validate"));
}

// The same round trip over the editor's real page tree: the handlers leave
// the BODY tag on read and come back on write; other attributes stay put.
TEST(ServerEvents, ReadAndWriteOverThePageTree) {
  // Used at the end to check that every object made inside the block has been released.
  const auto baseline = LiveObjects::count();
  {
    PageServices page = makePageServices(
        "<html><body onload=\"init()\" AfterAction='a()' Validate=\"v()\" FirstTime=\"\"><p>x</p></body></html>",
        u"events.jsp");
    ASSERT_TRUE(page.treeExpert);
    ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>();
    ASSERT_EQ(events->Read(page.treeExpert.get()), S_OK);
    EXPECT_EQ(eventsOf(*events), (Attributes{{u"Validate", u"v()"}, {u"AfterAction", u"a()"}}));
    // Serialises the tree, so the checks below see the page text after Read.
    const std::string afterRead = page.html();
    EXPECT_EQ(afterRead.find("Validate"), std::string::npos) << afterRead;
    EXPECT_EQ(afterRead.find("AfterAction"), std::string::npos) << afterRead;
    EXPECT_NE(afterRead.find("onload"), std::string::npos) << afterRead;
    EXPECT_NE(afterRead.find("FirstTime"), std::string::npos) << afterRead;  // empty: neither read nor removed

    ASSERT_EQ(events->add(u"FirstTime", u""), S_OK);  // an empty value removes the attribute
    ASSERT_EQ(events->Write(page.treeExpert.get()), S_OK);
    ComPtr<IHTMLNode> bodyNode;
    // Fetches BODY again to read its attributes straight from the tree.
    ASSERT_EQ(page.treeExpert->FindNode(BStr(u"BODY"), 0, bodyNode.put()), S_OK);
    ComPtr<IUnknown> element;
    ASSERT_EQ(bodyNode->GetElement(element.put()), S_OK);
    ComPtr<IHTMLElement> body = element.as<IHTMLElement>();
    ASSERT_TRUE(body);
    struct Row {
      std::u16string_view name;
      BStr value;
    };
    // FirstTime is expected as a null BStr: the attribute was removed, and the tree answers S_OK
    // with a null string for it.
    const Row rows[] = {{u"Validate", BStr(u"v()")},
                        {u"AfterAction", BStr(u"a()")},
                        {u"onload", BStr(u"init()")},
                        {u"FirstTime", BStr::null()}};
    for (const Row& row : rows) {
      // Shows the attribute name in the message when a row fails.
      SCOPED_TRACE(testing::visibleText(row.name));
      BStr value;
      ASSERT_EQ(body->GetAttribute(BStr(row.name), &value), S_OK);
      EXPECT_EQ(value, row.value);
    }
  }
  EXPECT_EQ(LiveObjects::count(), baseline);
}

// Events live in the BODY tag only: no model text record, no generated code.
TEST(ServerEvents, TakeNoPartInModelTextOrGeneration) {
  ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>();
  ASSERT_EQ(events->add(u"Validate", u"v()"), S_OK);
  TextBuilder out;
  // The collection writes no record at all, so the text stays empty.
  events->writeAllRecords(out);
  EXPECT_EQ(out.text(), u"");
}

// The methods by name: the event writes itself into an element, the
// collection reads and writes a page (the properties by name:
// late_binding_test.cpp).
TEST(ServerEvents, MethodsAnswerByName) {
  NameRegistry registry;
  ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>(&registry);
  // Starts as Validate and is renamed through the interface below.
  ASSERT_EQ(events->add(u"Validate", u""), S_OK);
  ComPtr<IDispatch> item;
  // Index 0 is passed as a 16-bit integer inside a Variant.
  ASSERT_EQ(events->item(Variant(std::int16_t{0}), item.put()), S_OK);
  ComPtr<IServerEvent> event = item.as<IServerEvent>();
  ASSERT_TRUE(event);
  ASSERT_EQ(event->put_name(BStr(u"FirstTime")), S_OK);
  ASSERT_EQ(event->put_value(BStr(u"f()")), S_OK);
  FakePage page;
  Variant element(ComPtr<IUnknown>(page.body->identity()));
  Variant status;
  // One argument is passed as a span of length one, with the element wrapped as IUnknown.
  ASSERT_EQ(invokeByName(event.get(), u"Write", InvokeKind::Method, {&element, 1}, &status), S_OK);
  EXPECT_EQ(page.body->attributes, (Attributes{{u"FirstTime", u"f()"}}));
  // Accepted by name and answers S_OK, but has no effect.
  ASSERT_EQ(invokeByName(event.get(), u"Read", InvokeKind::Method, {&element, 1}, &status), S_OK);

  Variant tree(ComPtr<IUnknown>(page.tree->identity()));
  // A null result pointer is accepted.
  ASSERT_EQ(invokeByName(events.get(), u"Read", InvokeKind::Method, {&tree, 1}, nullptr), S_OK);
  // Read cleared the renamed event and took the same pair back from the body.
  EXPECT_EQ(eventsOf(*events), (Attributes{{u"FirstTime", u"f()"}}));
  EXPECT_TRUE(page.body->attributes.empty());
  ASSERT_EQ(invokeByName(events.get(), u"Write", InvokeKind::Method, {&tree, 1}, nullptr), S_OK);
  EXPECT_EQ(page.body->attributes, (Attributes{{u"FirstTime", u"f()"}}));
  Variant none;
  // An empty Variant is treated like a null page.
  EXPECT_EQ(invokeByName(events.get(), u"Write", InvokeKind::Method, {&none, 1}, nullptr), E_POINTER);
}

// Inserting each name at the front reverses the document order. Read still yields the array's
// order, so that order is the table's own.
TEST(ServerEvents, ReadFindsEveryPageEventWhateverItsPlaceInBody) {
  const std::u16string_view pageEvents[] = {u"RequestStart",    u"FirstTime",     u"BeforeBinding", u"Validate",
                                            u"ValidationError", u"AfterBinding",  u"BeforeAction",  u"AfterAction",
                                            u"BeforeGenerate",  u"AfterGenerate", u"ServerError",   u"RequestFinish"};
  FakePage page;
  Attributes expected;
  for (std::u16string_view name : pageEvents) {
    // For example, Validate gets the script onValidate().
    const std::u16string script = u"on" + std::u16string(name) + u"()";
    page.body->attributes.insert(page.body->attributes.begin(), {std::u16string(name), script});  // reversed
    expected.emplace_back(name, script);
  }
  ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>();
  ASSERT_EQ(events->Read(page.tree->identity()), S_OK);
  EXPECT_EQ(eventsOf(*events), expected);
  // All twelve attributes are page events with values, so every one leaves the body.
  EXPECT_TRUE(page.body->attributes.empty());
}

}  // namespace
}  // namespace vx
