// The scan that builds the controls collection: order, radio groups, Tabula
// objects, record kinds, and the statuses a scan fails with.

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"

namespace vx {
namespace {

using testing::narrow;

class ControlDiscovery : public testing::ControlsTest {
 protected:
  // A record as "label" or, heading a radio group, "label(member member)";
  // the label is the tag's ID, else its NAME, else "-".
  static std::string label(const CFormControl& control) {
    for (const char16_t* attribute : {u"ID", u"NAME"}) {
      BStr value;
      if (control.element->GetAttribute(BStr(attribute), &value) == S_OK && !value.isNull()) {
        return narrow(value.str());
      }
    }
    return "-";
  }
  static std::string describe(const CFormControl& control) {
    std::string text = label(control);
    if (control.groupMembers.empty()) return text;
    text += "(";
    for (const CFormControl& member : control.groupMembers) text += (text.back() == '(' ? "" : " ") + label(member);
    return text + ")";
  }
  // The collection as "controls | Tabula objects".
  static std::string listing(const CFormControlList& list) {
    std::string text;
    for (const CFormControl& record : list.controls()) text += describe(record) + " ";
    text += "|";
    for (const CFormControl& record : list.tabulaObjects()) text += " " + describe(record);
    return text;
  }
};

TEST_F(ControlDiscovery, OrderRadioGroupsAndTabulaObjects) {
  load(R"(<HTML><BODY><FORM>
<OBJECT VXSERVERSCRIPTABLE CLASSID="clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3" NAME="tab1"></OBJECT>
<INPUT VXSERVERSCRIPTABLE TYPE="radio" NAME="r" ID="r1">
<INPUT VXSERVERSCRIPTABLE NAME="t">
<INPUT VXSERVERSCRIPTABLE TYPE="RADIO" NAME="R" ID="R1">
<INPUT VXSERVERSCRIPTABLE TYPE="Radio" NAME="r" ID="r2">
<OBJECT VXSERVERSCRIPTABLE CLASSID="clsid:a5a59498-0000-4f8e-ad9f-5cabef2002a3" NAME="tab2"></OBJECT>
<INPUT VXSERVERSCRIPTABLE TYPE="radio">
<INPUT TYPE="radio" NAME="r" ID="unmarked">
<INPUT VXSERVERSCRIPTABLE TYPE="radio" NAME="" ID="e1">
<SELECT VXSERVERSCRIPTABLE ID="s"></SELECT>
<INPUT VXSERVERSCRIPTABLE TYPE="radio" ID="r">
<P VXSERVERSCRIPTABLE>x</P>
</FORM></BODY></HTML>)");
  for (const ScriptTarget target : kTargets) {
    SCOPED_TRACE(targetName(target));
    const CFormControlList& list = scan(target);
    // Names are exact keys: "r" and "R" are two groups; the radio without NAME
    // and ID and the one with an empty NAME share the empty name; a radio named
    // by its ID "r" joins the NAME "r" group. Unknown tags are controls too.
    EXPECT_EQ(listing(list), "r1(r2 r) t R1 -(e1) s - | tab1 tab2");
  }
}

TEST_F(ControlDiscovery, NamesAndKindsOfRecords) {
  load(R"(<FORM>
<INPUT VXSERVERSCRIPTABLE NAME="t">
<INPUT VXSERVERSCRIPTABLE NAME="" ID="i">
<INPUT VXSERVERSCRIPTABLE ID="i2" TYPE="checkbox">
<INPUT VXSERVERSCRIPTABLE TYPE="password">
<OBJECT VXSERVERSCRIPTABLE NAME="o" CLASSID="clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52"></OBJECT>
</FORM>)");
  struct Expected {
    const char* name;  // "?": neither NAME nor ID
    ControlKind kind;
  };
  const Expected expected[] = {
      {"t", ControlKind::Text},       // no TYPE: a text control
      {"", ControlKind::Text},        // NAME present but empty wins over ID
      {"i2", ControlKind::CheckBox},  // ID when NAME is absent
      {"?", ControlKind::Unknown},    // a control without name is of no kind
      {"o", ControlKind::StaticText},
  };
  const CFormControlList& list = scan(ScriptTarget::Jsp);
  ASSERT_EQ(list.controls().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nameOf(list.controls()[i]), expected[i].name);
    EXPECT_EQ(list.controls()[i].kind, expected[i].kind);
  }
}

// The scan reads what both targets generate from once: the starting value
// from the attribute of the control's kind, the flags by HasAttribute, the
// binding only when both of its attributes stand.
TEST_F(ControlDiscovery, AttributesReadOnce) {
  struct Row {
    const char* tag;
    const char* expected;  // type|value|flags (S scriptable, C checked, R read-only)|binding
  };
  const Row rows[] = {
      {"<INPUT VXSERVERSCRIPTABLE NAME=t VALUE=\"a b\" READONLY>", "-|a b|SR|-"},
      {"<INPUT VXSERVERSCRIPTABLE NAME=c TYPE=checkbox CHECKED>", "checkbox|-|SC|-"},
      // An image starts from SRC, a static text object from VXTEXT; VALUE does not count.
      {"<INPUT VXSERVERSCRIPTABLE NAME=i TYPE=IMAGE SRC=pic.gif VALUE=v>", "IMAGE|pic.gif|S|-"},
      {"<OBJECT VXSERVERSCRIPTABLE NAME=o CLASSID=\"clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52\" VXTEXT=hi "
       "VALUE=v></OBJECT>",
       "-|hi|S|-"},
      // A present but empty VALUE is a value.
      {"<BUTTON VXSERVERSCRIPTABLE=2 NAME=b VALUE=\"\"></BUTTON>", "-||S|-"},
      {"<INPUT VXSERVERSCRIPTABLE NAME=p VXBINDCOMPONENT=\"<Page Variable>\" VXBINDATTRIBUTE=total VXBINDRO>",
       "-|-|S|<Page Variable>.total page - ro"},  // read, though a page binding ignores it
      {"<INPUT VXSERVERSCRIPTABLE NAME=q VXBINDCOMPONENT=Bank VXBINDATTRIBUTE=Rate VXBINDDATATYPE=int VXBINDRO>",
       "-|-|S|Bank.Rate int ro"},
      // Half a binding is none.
      {"<INPUT VXSERVERSCRIPTABLE NAME=h VXBINDCOMPONENT=Bank>", "-|-|S|-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    load(std::string("<BODY>") + row.tag + "</BODY>");
    const CFormControlList& list = scan(ScriptTarget::JavaScript);
    ASSERT_EQ(list.controls().size(), 1u);
    const ControlAttributes& a = list.controls()[0].attributes;
    std::string text = (a.type ? narrow(*a.type) : "-") + "|" + (a.value ? narrow(*a.value) : "-") + "|";
    if (a.scriptable) text += "S";
    if (a.checked) text += "C";
    if (a.readOnly) text += "R";
    text += "|";
    if (!a.binding) {
      text += "-";
    } else {
      text += narrow(a.binding->component) + "." + narrow(a.binding->attribute);
      if (a.binding->pageScope()) text += " page";
      text += " " + (a.binding->dataType ? narrow(*a.binding->dataType) : "-");
      if (a.binding->readOnly) text += " ro";
    }
    EXPECT_EQ(text, row.expected);
  }
}

// The event scripts of the kind (either target's events, once each, in the
// kind table's order), whether a binding attribute stands alone, and a Tabula
// object's own "name".
TEST_F(ControlDiscovery, EventsBindingAttributesAndTabulaNameReadOnce) {
  load(R"(<BODY>
<INPUT VXSERVERSCRIPTABLE NAME=t ServerAction="" Validate="x" OnDBError="not an INPUT event">
<INPUT VXSERVERSCRIPTABLE NAME=h VXBINDATTRIBUTE=Rate>
<OBJECT VXSERVERSCRIPTABLE ID=tab CLASSID="clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3" Create="c();" OnDBError="e();"></OBJECT>
<OBJECT VXSERVERSCRIPTABLE NAME=tab2 CLASSID="clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3"></OBJECT>
</BODY>)");
  const CFormControlList& list = scan(ScriptTarget::Jsp);
  ASSERT_EQ(list.controls().size(), 2u);
  ASSERT_EQ(list.tabulaObjects().size(), 2u);

  const ControlAttributes& text = list.controls()[0].attributes;
  ASSERT_EQ(text.events.size(), 2u);  // an empty script counts
  EXPECT_EQ(text.events[0].attribute, u"Validate");
  EXPECT_EQ(text.events[1].attribute, u"ServerAction");
  EXPECT_EQ(*text.event(u"Validate"), u"x");
  EXPECT_EQ(text.event(u"OnDBError"), nullptr);
  EXPECT_FALSE(text.hasBindingAttribute);
  EXPECT_TRUE(list.controls()[1].attributes.hasBindingAttribute);  // alone, so no binding
  EXPECT_FALSE(list.controls()[1].attributes.binding);

  // Create is a server JavaScript event; OnDBError an event of both.
  const ControlAttributes& tabula = list.tabulaObjects()[0].attributes;
  ASSERT_EQ(tabula.events.size(), 2u);
  EXPECT_EQ(*tabula.event(u"Create"), u"c();");
  EXPECT_EQ(*tabula.event(u"OnDBError"), u"e();");
  EXPECT_EQ(tabula.objectName, std::nullopt);  // named by its ID only
  EXPECT_EQ(list.tabulaObjects()[1].attributes.objectName, u"tab2");
}

TEST_F(ControlDiscovery, RadioGroupValueIsTheFirstCheckedButtons) {
  struct Row {
    const char* buttons;
    const char* expected;
  };
  const Row rows[] = {
      {"<INPUT TYPE=radio NAME=r VALUE=a><INPUT TYPE=radio NAME=r VALUE=b CHECKED>"
       "<INPUT TYPE=radio NAME=r VALUE=c CHECKED>",
       "b"},
      {"<INPUT TYPE=radio NAME=r VALUE=a CHECKED><INPUT TYPE=radio NAME=r VALUE=b CHECKED>", "a"},
      {"<INPUT TYPE=radio NAME=r VALUE=a><INPUT TYPE=radio NAME=r VALUE=b>", ""},          // none checked
      {"<INPUT TYPE=radio NAME=r CHECKED><INPUT TYPE=radio NAME=r VALUE=b CHECKED>", ""},  // the first has no VALUE
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.buttons);
    std::string html = row.buttons;
    for (std::size_t at = html.find("<INPUT"); at != std::string::npos; at = html.find("<INPUT", at + 1)) {
      html.insert(at + 6, " VXSERVERSCRIPTABLE");
    }
    load("<BODY>" + html + "</BODY>");
    const CFormControlList& list = scan(ScriptTarget::Jsp);
    ASSERT_EQ(list.controls().size(), 1u);
    EXPECT_EQ(narrow(list.controls()[0].radioGroupValue()), row.expected);
  }
}

// Answers every interface request with a fixed failure.
struct RefusingObject final : IUnknown {
  explicit RefusingObject(HRESULT answer) : answer(answer) {}
  HRESULT QueryInterface(const IID&, void** out) noexcept override {
    *out = nullptr;
    return answer;
  }
  std::uint32_t AddRef() noexcept override { return 1; }
  std::uint32_t Release() noexcept override { return 1; }
  HRESULT answer;
};

TEST_F(ControlDiscovery, ScanFailures) {
  load("<HTML><BODY><INPUT VXSERVERSCRIPTABLE NAME=q></BODY></HTML>");
  RefusingObject unsupported(E_NOINTERFACE);
  RefusingObject broken(E_UNEXPECTED);
  struct Row {
    const char* why;
    IUnknown* treeExpert;
    IUnknown* tagList;
    HRESULT expected;
  };
  const Row rows[] = {
      {"no tree expert", nullptr, page_.tagList.get(), E_POINTER},
      {"tree expert interface not supported counts as missing", &unsupported, page_.tagList.get(), E_POINTER},
      {"the tree expert request fails otherwise", &broken, page_.tagList.get(), E_UNEXPECTED},
      {"the tag list request fails otherwise", page_.treeExpert.get(), &broken, E_UNEXPECTED},
      {"no tag list: the scan does not need it", page_.treeExpert.get(), nullptr, S_OK},
      {"tag list interface not supported", page_.treeExpert.get(), &unsupported, S_OK},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::unique_ptr<CFormControlList> list;
    EXPECT_EQ(CFormControlList::create(row.treeExpert, row.tagList, ScriptTarget::Jsp, PageModelView(), &list),
              row.expected);
    EXPECT_EQ(list != nullptr, row.expected == S_OK);
  }
}

}  // namespace
}  // namespace vx
