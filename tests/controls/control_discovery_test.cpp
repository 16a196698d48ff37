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
      {"t", ControlKind::Text},         // no TYPE: a text control
      {"", ControlKind::Text},          // NAME present but empty wins over ID
      {"i2", ControlKind::CheckBox},    // ID when NAME is absent
      {"?", ControlKind::Unknown},      // a control without name is of no kind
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
