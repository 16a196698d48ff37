// Whole-page generation for both targets over the real page tree: golden
// texts, the BODY settings, the page name, failures, early ends when the text
// cannot grow, and the edits generation leaves in the tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GenerationTestSupport.h"
#include "platform/ClassRegistry.h"

namespace vx {
namespace {

using testing::GenerationTest;
using testing::JavaScriptOutput;
using testing::JspOutput;
using testing::readGolden;
using testing::sameText;

// No BODY attributes, no model and no controls. It serves as the baseline golden page and as a
// page whose generation should leave nothing out.
constexpr std::string_view kPlainPage =
    "<html><head><title>Plain</title></head>\n"
    "<body>\n"
    "<p>No settings, no model, no controls.</p>\n"
    "</body>\n"
    "</html>\n";

// Every setting on; the destination holds double quotes, a character
// reference (read as written) and a non-ASCII letter.
constexpr std::string_view kSettingsPage =
    "<html>\n"
    "<body VXDESTINATION='next.jsp?q=\"a b\"&amp;c=\xC3\xA9' VXERRORSALERT VXERRORSONPAGE=\"Top\" VXPAGETRACE>\n"
    "</body>\n"
    "</html>\n";

// Every page event: one empty, one ending with a line feed, one with CRLF
// lines, one written in another case than the event's name.
constexpr std::string_view kEventsPage =
    "<html>\n"
    "<body OnLoad=\"init()\"\n"
    " RequestStart='hits = 0;\r\nreturn true;'\n"
    " FirstTime='return hits == 0;'\n"
    " BeforeBinding='hits++;'\n"
    " Validate='return hits > 0;'\n"
    " ValidationError='hits = -1;'\n"
    " AfterBinding='log(\"bound\");'\n"
    " BeforeAction='if (hits > 10) {\n  return false;\n}\nreturn true;'\n"
    " afteraction=''\n"
    " BeforeGenerate='return true;'\n"
    " AfterGenerate='hits--;'\n"
    " RequestFinish='// nothing to release\n'\n"
    " ServerError='return cause.length() > 0;'>\n"
    "<p>Events</p>\n"
    "</body>\n"
    "</html>\n";

// With a model of a parameter, a variable of each lifetime and a component object.
constexpr std::string_view kModelPage =
    "<html>\n"
    "<body>\n"
    "<p>Account</p>\n"
    "</body>\n"
    "</html>\n";

// The ASSERTs here return from fillModel only, not from the calling test. A failed step still
// marks the test as failed.
void fillModel(CVXServerPageCtrl& control) {
  ASSERT_EQ(control.AddParameter(u"id", u"7"), S_OK);
  ASSERT_EQ(control.AddVariable2(u"count", u"5", u"session", u"cnt", u"Read/ Write", u"int"), S_OK);
  ASSERT_EQ(control.AddVariable2(u"title", u"Welcome", u"page", {}, u"NONE", u"String"), S_OK);
  ASSERT_EQ(control.AddTarnObject(u"acct", u"Bank/Account", u"srv1", {}, u"page", {}, u"Constant", u"guest",
                                  u"Constant", u"secret", {}),
            S_OK);
}

// The fixture gives each test a control, the page loaded by load(), and the leak check in
// TearDown.
class PageGeneration : public GenerationTest {};

TEST_F(PageGeneration, GoldenPages) {
  struct Row {
    const char* name;
    std::string_view html;
    bool withModel;
  };
  // Each row is generated for both targets and compared with "<name>.jsp.txt" and "<name>.js.txt".
  const Row rows[] = {
      {"plain", kPlainPage, false},
      {"settings", kSettingsPage, false},
      {"events", kEventsPage, false},
      {"model", kModelPage, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new control per row, so the model added for one row cannot appear in the goldens of the
    // others.
    control_ = make<CVXServerPageCtrl>();
    if (row.withModel) fillModel(*control_);

    // The page is loaded again before each generation, because generation edits the tree, for
    // example by removing event attributes from BODY.
    load(std::string(row.html));
    const JspOutput jsp = generateJsp(BStr());  // the name comes from the page information
    ASSERT_EQ(jsp.status, S_OK);
    EXPECT_TRUE(sameText(readGolden(std::string(row.name) + ".jsp.txt"), jsp.golden()));

    load(std::string(row.html));
    const JavaScriptOutput js = generateJavaScript();
    ASSERT_EQ(js.status, S_OK);
    EXPECT_TRUE(sameText(readGolden(std::string(row.name) + ".js.txt"), js.text.str()));
  }
}

// The lines __CreateObjectModel (JSP) or vxPage___CreateObjectModel (server
// JavaScript) writes for the page settings, in order.
std::vector<std::u16string> settingLines(std::u16string_view text, std::u16string_view functionHeader) {
  // Collects the CRLF-ended lines after the function header. It stops at a line holding "// " or
  // at the closing brace. A missing header gives the single line "<no function>", so the
  // comparison fails with a readable value.
  std::vector<std::u16string> lines;
  std::size_t at = text.find(functionHeader);
  if (at == std::u16string_view::npos) return {u"<no function>"};
  at += functionHeader.size();
  for (;;) {
    const std::size_t end = text.find(u"\r\n", at);
    if (end == std::u16string_view::npos) break;
    const std::u16string_view line = text.substr(at, end - at);
    // The JSP function sits inside a class and closes with "\t}". The server JavaScript function
    // is top-level and closes with "}".
    if (line.find(u"// ") != std::u16string_view::npos || line == u"\t}" || line == u"}") break;
    lines.emplace_back(line);
    // Skips the two characters of CRLF to reach the start of the next line.
    at = end + 2;
  }
  return lines;
}

TEST_F(PageGeneration, BodySettingsInBothTargets) {
  using Lines = std::vector<std::u16string>;
  struct Row {
    const char* bodyAttributes;
    Lines jsp;
    Lines js;
  };
  // JSP always writes showErrorsInAlert and showErrorsOnPage. Server JavaScript writes only what
  // the attributes set. Names and values are matched in any case: "vxerrorsonpage=top" gives
  // showErrorsAtTop = true.
  const Row rows[] = {
      {"", {u"\t\tshowErrorsInAlert = false;", u"\t\tshowErrorsOnPage = false;"}, {}},
      {"VXERRORSALERT",
       {u"\t\tshowErrorsInAlert = true;", u"\t\tshowErrorsOnPage = false;"},
       {u"\tthis.showErrorsInAlert = true;"}},
      // Present without a value, or with an empty one: shown, no position.
      {"VXERRORSONPAGE",
       {u"\t\tshowErrorsInAlert = false;", u"\t\tshowErrorsOnPage = true;"},
       {u"\tthis.showErrorsOnPage = true;"}},
      {"VXERRORSONPAGE=''",
       {u"\t\tshowErrorsInAlert = false;", u"\t\tshowErrorsOnPage = true;"},
       {u"\tthis.showErrorsOnPage = true;"}},
      {"vxerrorsonpage=top",
       {u"\t\tshowErrorsInAlert = false;", u"\t\tshowErrorsOnPage = true;", u"\t\tshowErrorsAtTop = true;"},
       {u"\tthis.showErrorsOnPage = true;", u"\tthis.showErrorsAtTop = true;"}},
      {"VXERRORSONPAGE=bottom",
       {u"\t\tshowErrorsInAlert = false;", u"\t\tshowErrorsOnPage = true;", u"\t\tshowErrorsAtTop = false;"},
       {u"\tthis.showErrorsOnPage = true;", u"\tthis.showErrorsAtTop = false;"}},
      // Any other value hides them, in both targets.
      {"VXERRORSONPAGE=Middle",
       {u"\t\tshowErrorsInAlert = false;", u"\t\tshowErrorsOnPage = false;"},
       {u"\tthis.showErrorsOnPage = false;"}},
      // An empty destination is still a destination.
      {"VXDESTINATION=''",
       {u"\t\tSetDestination(\"\");", u"\t\tshowErrorsInAlert = false;", u"\t\tshowErrorsOnPage = false;"},
       {u"\tthis.destination = \"\";"}},
      // Read as a browser reads it, then escaped for the string literal; JSP
      // also escapes non-ASCII for the Java literal, server JavaScript copies it.
      {"VXDESTINATION='a\"\\&lt;\xE2\x82\xAC'",
       {u"\t\tSetDestination(\"a\\\"\\\\<\\u20ac\");", u"\t\tshowErrorsInAlert = false;",
        u"\t\tshowErrorsOnPage = false;"},
       {u"\tthis.destination = \"a\\\"\\\\<\u20AC\";"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bodyAttributes);
    // The attributes go straight into the BODY tag, so the empty first row gives a bare "<body >".
    const std::string html = std::string("<html><body ") + row.bodyAttributes + "></body></html>";
    load(html);
    const JspOutput jsp = generateJsp();
    ASSERT_EQ(jsp.status, S_OK);
    // The JSP header is indented and ends in CRLF, matching how the declaration text holds it.
    EXPECT_EQ(settingLines(jsp.declaration.view(), u"\tpublic void __CreateObjectModel() {\r\n"), row.jsp);
    load(html);
    const JavaScriptOutput js = generateJavaScript();
    ASSERT_EQ(js.status, S_OK);
    EXPECT_EQ(settingLines(js.text.view(), u"function vxPage___CreateObjectModel() {\r\n"), row.js);
  }
}

// The script text's session lines and getPage statement.
TEST_F(PageGeneration, JspScriptTakesPageNameTraceAndSessionFromTheHost) {
  struct Row {
    const char* what;
    BStr pageName;
    std::u16string fileName;
    std::int32_t sessionFlag;
    const char* bodyAttributes;
    std::u16string_view sessionLines;
    std::u16string_view nameAndTrace;
  };
  const Row rows[] = {
      {"given name, used as it is", BStr(u"a\u00E9\".jsp"), u"file.jsp", 1, "",
       u"VXSessionClass vxSession;\r\nvxSession = new VXSessionClass(session);\r\n", u"\"a\u00E9\".jsp\", false"},
      {"null name: the page's file name, escaped", BStr(), u"Bestell\u00FCbersicht.jsp", 1, "VXPAGETRACE",
       u"VXSessionClass vxSession;\r\nvxSession = new VXSessionClass(session);\r\n",
       u"\"Bestell\\u00fcbersicht.jsp\", true"},
      // Without a session the variable is still set, so that javac accepts its use.
      {"empty name stays empty, no session", BStr(u""), u"file.jsp", 0, "vxpagetrace=no",
       u"VXSessionClass vxSession = null;\r\n", u"\"\", true"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    load(std::string("<html><body ") + row.bodyAttributes + "></body></html>", row.fileName, row.sessionFlag);
    const JspOutput jsp = generateJsp(row.pageName);
    ASSERT_EQ(jsp.status, S_OK);
    const std::u16string script = jsp.script.str();
    // The fixed part after the session lines is the same for every row. Only the session lines and
    // the name and trace arguments vary.
    const std::u16string expectedTail =
        std::u16string(row.sessionLines) +
        u"VXServerClass vxServer = new VXServerClass(vxDocument);\r\n"
        u"VXServerPageJSPFactory vxPageFactory = new VXServerPageJSPFactory();\r\n"
        u"VXServerPageJSPClass vxPage = (VXServerPageJSPClass)VXServerPageJSPClass.getPage(pageContext, "
        u"vxPageFactory, " +
        std::u16string(row.nameAndTrace) +
        u", vxDocument,vxSession, vxServer);\r\n"
        u"\r\n"
        u"if (!vxPage.runServerEventModel()) return;\r\n";
    // Checked first, so that the substr start below cannot wrap around on a short script.
    ASSERT_GE(script.size(), expectedTail.size());
    // Only the tail is compared, because the script's earlier lines are not under test here.
    EXPECT_TRUE(sameText(expectedTail, std::u16string_view(script).substr(script.size() - expectedTail.size())));
  }
}

TEST_F(PageGeneration, EventsBecomeHandlersOnceAndOnLoadGrowsEachTime) {
  load(std::string(kEventsPage));
  // Each event attribute becomes a handler and is removed from BODY. The OnLoad call is appended
  // after the existing value with a ';': "init()" becomes "init();vxPage.OnLoad();".
  const JspOutput first = generateJsp();
  ASSERT_EQ(first.status, S_OK);
  EXPECT_NE(first.declaration.view().find(u"EVENT(\"window\",\"ServerError\")"), std::u16string_view::npos);
  EXPECT_EQ(bodyAttribute(u"OnLoad"), u"init();vxPage.OnLoad();");
  for (const char16_t* event : {u"RequestStart", u"AfterAction", u"RequestFinish", u"ServerError"}) {
    EXPECT_EQ(bodyAttribute(event), std::nullopt) << "event attribute left on BODY";
  }

  // The same, already edited tree: no handlers, and the OnLoad call once more.
  const JspOutput second = generateJsp();
  ASSERT_EQ(second.status, S_OK);
  EXPECT_EQ(second.declaration.view().find(u"EVENT(\"window\""), std::u16string_view::npos);
  EXPECT_EQ(bodyAttribute(u"OnLoad"), u"init();vxPage.OnLoad();;vxPage.OnLoad();");

  // The JavaScript target edits the same tree the same way and adds a third call.
  const JavaScriptOutput third = generateJavaScript();
  ASSERT_EQ(third.status, S_OK);
  EXPECT_EQ(third.text.view().find(u"EVENT(\"window\""), std::u16string_view::npos);
  EXPECT_EQ(bodyAttribute(u"OnLoad"), u"init();vxPage.OnLoad();;vxPage.OnLoad();;vxPage.OnLoad();");
}

TEST_F(PageGeneration, VbScriptPageGetsAVbScriptOnLoadCall) {
  // A VBScript BODY joins the call with CRLF and leaves out the semicolon: "Init" becomes
  // "Init\r\nvxPage.OnLoad()".
  load("<html><body language=VBScript OnLoad=\"Init\" FirstTime='x = 1'></body></html>");
  ASSERT_EQ(generateJavaScript().status, S_OK);
  EXPECT_EQ(bodyAttribute(u"OnLoad"), u"Init\r\nvxPage.OnLoad()");
  EXPECT_EQ(bodyAttribute(u"FirstTime"), std::nullopt);
}

// An object whose every interface request fails with one status.
struct IUnrelated : IUnknown {
  // An interface that exists only to give RefusingObject an IID of its own.
  static constexpr IID iid = GUID::parse("{5B0E39B2-6A7F-4C1D-9E35-0F2A8C4D7E61}");
  using Base = IUnknown;

 protected:
  // Protected, so the object cannot be deleted through an IUnrelated pointer.
  ~IUnrelated() = default;
};
class RefusingObject final : public Implements<RefusingObject, IUnrelated> {
 public:
  explicit RefusingObject(HRESULT answer) : answer_(answer) {}
  // Every request fails with the configured status, even one for IUnknown, and leaves out null.
  HRESULT QueryInterface(const IID&, void** out) noexcept override {
    // A null out pointer is answered with E_POINTER before anything is written through it.
    if (!out) return E_POINTER;
    *out = nullptr;
    return answer_;
  }

 private:
  // Private, so the object cannot be deleted directly. It is made with make<> and held by ComPtr.
  ~RefusingObject() override = default;
  HRESULT answer_;
};

TEST_F(PageGeneration, MissingOrRefusedHostObjectsEndTheCallWithoutText) {
  ComPtr<RefusingObject> refusingNoInterface = make<RefusingObject>(E_NOINTERFACE);
  ComPtr<RefusingObject> refusingBadly = make<RefusingObject>(E_UNEXPECTED);
  struct Row {
    const char* what;
    std::string html;
    IUnknown* treeExpert;  // null: the page's own
    bool passNull;
    HRESULT expected;
  };
  // E_NOINTERFACE from the request is reported as E_POINTER. A page without BODY also gives
  // E_POINTER.
  const Row rows[] = {
      {"no tree expert", kPlainPage.data(), nullptr, true, E_POINTER},
      {"object without the tree expert interface", kPlainPage.data(), refusingNoInterface.get(), false, E_POINTER},
      // Any other failure of the request is passed on as it is.
      {"request fails", kPlainPage.data(), refusingBadly.get(), false, E_UNEXPECTED},
      {"page without BODY", "<html><p>no body</p></html>", nullptr, false, E_POINTER},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    load(row.html);
    // passNull passes null. Otherwise the row's object is used, and a null row object falls back
    // to the page's own tree expert.
    IUnknown* treeExpert = row.passNull ? nullptr : row.treeExpert ? row.treeExpert : page_.treeExpert.get();

    JspOutput jsp;
    jsp.status = control_->GenerateJSP(treeExpert, page_.tagList.get(), BStr(), &jsp.declaration, &jsp.script);
    EXPECT_EQ(jsp.status, row.expected);
    // On failure the outputs stay null rather than being set to empty strings.
    EXPECT_TRUE(jsp.declaration.isNull());
    EXPECT_TRUE(jsp.script.isNull());

    JavaScriptOutput js;
    js.status = control_->GenerateJavaScript(treeExpert, page_.tagList.get(), &js.text);
    EXPECT_EQ(js.status, row.expected);
    EXPECT_TRUE(js.text.isNull());
    // The page text must be byte for byte what was loaded, so no failure edits the tree before
    // ending.
    EXPECT_EQ(page_.html(), row.html) << "the tree was edited";
  }

  // A page without BODY says so in the error information it leaves; other
  // failures leave none of their own.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    load(row.html);
    IUnknown* treeExpert = row.passNull ? nullptr : row.treeExpert ? row.treeExpert : page_.treeExpert.get();
    // Clearing the error information first means S_FALSE below shows this call set none.
    setErrorInfo(nullptr);
    BStr text;
    control_->GenerateJavaScript(treeExpert, page_.tagList.get(), &text);
    ComPtr<IErrorInfo> info;
    const bool withoutBody = std::string_view(row.what) == "page without BODY";
    // getErrorInfo answers S_OK when error information is set and S_FALSE when there is none.
    ASSERT_EQ(getErrorInfo(&info), withoutBody ? S_OK : S_FALSE);
    if (!withoutBody) continue;
    BStr description;
    ASSERT_EQ(info->GetDescription(&description), S_OK);
    EXPECT_EQ(description.view(), kPageWithoutBodyText);
    GUID iid;
    ASSERT_EQ(info->GetGUID(&iid), S_OK);
    EXPECT_EQ(iid, IVXServerPage::iid);
  }

  load(std::string(kPlainPage));
  BStr text;
  // A null output pointer gives E_INVALIDARG. The unchanged page text below shows this happens
  // before any tree edit.
  EXPECT_EQ(control_->GenerateJSP(page_.treeExpert.get(), page_.tagList.get(), BStr(), &text, nullptr), E_INVALIDARG);
  EXPECT_EQ(control_->GenerateJavaScript(page_.treeExpert.get(), page_.tagList.get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(page_.html(), kPlainPage);
}

// Forwards to the page's tree expert, except that the page information
// request answers as configured.
class TreeExpertWithPageInfo final : public Implements<TreeExpertWithPageInfo, IHTMLTreeExpert> {
 public:
  // Holds the real tree expert for every other request, so generation still runs over the loaded
  // page.
  TreeExpertWithPageInfo(ComPtr<IHTMLTreeExpert> inner, HRESULT status, IUnknown* info)
      : inner_(std::move(inner)), status_(status), info_(info) {}
  HRESULT InsertNode(IHTMLNode* parent, IHTMLNode* after, IHTMLNode* node) noexcept override {
    return inner_->InsertNode(parent, after, node);
  }
  HRESULT FindNodesWithAttribute(const BStr& name, IHTMLNodeEnumerator** nodes) noexcept override {
    return inner_->FindNodesWithAttribute(name, nodes);
  }
  HRESULT FindNode(const BStr& tagName, std::int32_t start, IHTMLNode** node) noexcept override {
    return inner_->FindNode(tagName, start, node);
  }
  // The caller gets its own reference, hence the AddRef. The configured status is returned even
  // when the object is null.
  HRESULT GetPageInfo(IUnknown** pageInfo) noexcept override {
    *pageInfo = info_.get();
    if (*pageInfo) (*pageInfo)->AddRef();
    return status_;
  }
  HRESULT GetSessionFlag(std::int32_t* flag) noexcept override { return inner_->GetSessionFlag(flag); }

 private:
  ~TreeExpertWithPageInfo() override = default;
  ComPtr<IHTMLTreeExpert> inner_;
  HRESULT status_;
  ComPtr<IUnknown> info_;
};

TEST_F(PageGeneration, JspWithoutPageNameNeedsThePageInformation) {
  ComPtr<RefusingObject> noPageInfo = make<RefusingObject>(E_NOINTERFACE);
  struct Row {
    const char* what;
    HRESULT answer;
    IUnknown* info;
    HRESULT expected;
  };
  // A null object or one refusing the interface gives E_POINTER. A failed request passes its own
  // status on.
  const Row rows[] = {
      {"no object", S_OK, nullptr, E_POINTER},
      {"object without the page information interface", S_OK, noPageInfo.get(), E_POINTER},
      {"request fails", E_FAIL, nullptr, E_FAIL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    load(std::string(kPlainPage));
    ComPtr<TreeExpertWithPageInfo> tree = make<TreeExpertWithPageInfo>(page_.treeExpert, row.answer, row.info);
    JspOutput jsp;
    jsp.status = control_->GenerateJSP(tree.get(), page_.tagList.get(), BStr(), &jsp.declaration, &jsp.script);
    EXPECT_EQ(jsp.status, row.expected);
    EXPECT_TRUE(jsp.declaration.isNull());
    EXPECT_TRUE(jsp.script.isNull());
    // A given name needs no page information.
    load(std::string(kPlainPage));
    tree = make<TreeExpertWithPageInfo>(page_.treeExpert, row.answer, row.info);
    // With the name given, the failing page information is never needed, so the call succeeds.
    jsp.status = control_->GenerateJSP(tree.get(), page_.tagList.get(), BStr(u"x.jsp"), &jsp.declaration, &jsp.script);
    EXPECT_EQ(jsp.status, S_OK);
  }
}

TEST_F(PageGeneration, FailingBodyStepEndsTheCallWithItsStatus) {
  // Elements of the editor's class cannot be made, so the body code objects
  // cannot be either.
  ClassRegistry::instance().add(CLSID_HTMLElement, u"", [](const IID&, void** out) noexcept -> HRESULT {
    *out = nullptr;
    return E_OUTOFMEMORY;
  });
  load(std::string(kEventsPage));
  const JspOutput jsp = generateJsp();
  load(std::string(kEventsPage));
  const JavaScriptOutput js = generateJavaScript();
  // Puts the host's class registrations back after both calls.
  registerHostClasses();

  // The failed creation is reported as E_POINTER, not as the factory's E_OUTOFMEMORY.
  EXPECT_EQ(jsp.status, E_POINTER);
  EXPECT_TRUE(jsp.declaration.isNull());
  EXPECT_TRUE(jsp.script.isNull());
  EXPECT_EQ(js.status, E_POINTER);
  EXPECT_TRUE(js.text.isNull());
  // The page event step ran before the body step; its edits stay.
  EXPECT_EQ(bodyAttribute(u"OnLoad"), u"init();vxPage.OnLoad();");
  EXPECT_EQ(bodyAttribute(u"FirstTime"), std::nullopt);
}

TEST_F(PageGeneration, PageWithoutHtmlElementIsGenerated) {
  load("<body><p>fragment</p></body>");
  const JspOutput jsp = generateJsp();
  EXPECT_EQ(jsp.status, S_OK);
  EXPECT_FALSE(jsp.declaration.empty());
  EXPECT_FALSE(jsp.script.empty());
  // With BODY as the outermost element, the end-of-page object is placed straight after </body>.
  EXPECT_NE(page_.html().find("</body><OBJECT VXTEXT=\"vxPage.endOfPage();\""), std::string::npos) << page_.html();
}

// A text that cannot grow ends generation early: what was built is returned
// with success, and the steps after it, the body step included, do not run.
TEST_F(PageGeneration, ExhaustedTextReturnsTheTextBuiltSoFar) {
  load(std::string(kEventsPage));
  const JspOutput full = generateJsp();
  ASSERT_EQ(full.status, S_OK);
  // Where the event handlers end. Everything from here on is the one closing piece.
  const std::size_t handlersEnd = full.declaration.view().find(u"} // end of VXServerPageJSPClass");
  ASSERT_NE(handlersEnd, std::u16string_view::npos);

  // A limit at the start of the Validate handler ends the text exactly there: the handlers before
  // it are whole, and Validate does not fit.
  const std::size_t inHandlers = full.declaration.view().find(u"\tpublic boolean Validate()");
  ASSERT_NE(inHandlers, std::u16string_view::npos);

  struct Row {
    const char* what;
    std::size_t limit;
    std::optional<std::u16string> onLoad;
    bool firstEventsRemoved;
    bool lastEventRemoved;
    std::optional<std::size_t> length;  // where the text ends, when a row pins it
  };
  // Limits 0 and 200 end before the event step, so OnLoad keeps "init()". At inHandlers,
  // RequestStart's handler was written and its attribute removed, while ServerError's stays. One
  // below the full length, the closing piece no longer fits, so the text ends at handlersEnd.
  const Row rows[] = {
      {"nothing fits", 0, u"init()", false, false, 0},
      {"ends inside the page class", 200, u"init()", false, false, std::nullopt},
      // Handlers written before the end stay whole.
      {"ends inside the event handlers", inHandlers, u"init();vxPage.OnLoad();", true, false, inHandlers},
      // The class end and the factory class are one piece.
      {"ends after the event handlers", full.declaration.length() - 1, u"init();vxPage.OnLoad();", true, true,
       handlersEnd},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    load(std::string(kEventsPage));
    JspOutput jsp;
    // Calls the generation function with a limit on the declaration's length instead of going
    // through the control's member.
    jsp.status = generateJspPage(*control_, page_.treeExpert.get(), page_.tagList.get(), BStr(u"orders.jsp"),
                                 &jsp.declaration, &jsp.script, row.limit);
    EXPECT_EQ(jsp.status, S_OK);
    EXPECT_LE(jsp.declaration.length(), row.limit);
    if (row.length) {
      EXPECT_EQ(jsp.declaration.length(), *row.length);
    }
    // Whatever fits is the start of the full text, not a different shorter text.
    EXPECT_TRUE(full.declaration.view().starts_with(jsp.declaration.view()));
    EXPECT_FALSE(jsp.declaration.isNull());
    // The script is empty, not null, since it would have come after the declaration.
    EXPECT_EQ(jsp.script.str(), u"") << "the script text comes after the declaration";
    EXPECT_EQ(page_.html().find("VXFOURGLWEBGENERATED"), std::string::npos) << "the body step ran";
    EXPECT_EQ(bodyAttribute(u"OnLoad"), row.onLoad);
    // An event attribute leaves BODY only once its handler has been written.
    EXPECT_EQ(bodyAttribute(u"RequestStart").has_value(), !row.firstEventsRemoved);
    EXPECT_EQ(bodyAttribute(u"ServerError").has_value(), !row.lastEventRemoved);
  }
  load(std::string(kEventsPage));
  const JavaScriptOutput fullJs = generateJavaScript();
  ASSERT_EQ(fullJs.status, S_OK);
  load(std::string(kEventsPage));
  JavaScriptOutput js;
  // One below the full length: the text ends before the closing statements, which are added whole
  // or not at all.
  js.status = generateJavaScriptPage(*control_, page_.treeExpert.get(), page_.tagList.get(), &js.text,
                                     fullJs.text.length() - 1);
  EXPECT_EQ(js.status, S_OK);
  EXPECT_TRUE(fullJs.text.view().starts_with(js.text.view()));
  EXPECT_TRUE(js.text.view().ends_with(u"\t// Control events\r\n")) << "the closing statements are one piece";
  EXPECT_EQ(page_.html().find("VXFOURGLWEBGENERATED"), std::string::npos) << "the body step ran";

  load(std::string(kEventsPage));
  // A limit of 0 succeeds with an empty text and leaves the tree exactly as loaded.
  EXPECT_EQ(generateJavaScriptPage(*control_, page_.treeExpert.get(), page_.tagList.get(), &js.text, 0), S_OK);
  EXPECT_EQ(js.text.str(), u"");
  EXPECT_EQ(page_.html(), kEventsPage) << "the tree was edited";
}

}  // namespace
}  // namespace vx
