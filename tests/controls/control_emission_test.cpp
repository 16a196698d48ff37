// What the controls collection writes around its controls' text in each
// generation phase, and how it calls them: order, index, owner.

#include <gtest/gtest.h>

#include <type_traits>

#include "ControlsTestSupport.h"
#include "control/ServerPageCtrl.h"

namespace vx {
namespace {

using testing::narrow;

// A control of either target whose text shows how the collection called it.
template <class Target>
class RecordingControl : public Target {
 public:
  RecordingControl(ComPtr<IHTMLNode> node, ComPtr<IHTMLTreeExpert> treeExpert, ComPtr<ITagList> tagList,
                   const CVXServerPageCtrl* expectedOwner)
      : Target(std::move(node), std::move(treeExpert), std::move(tagList)), expectedOwner_(expectedOwner) {}

  void EmitCreate(TextBuilder& out, int phase, int index) override {
    out.format(u"[%s phase %d index %d", name(), phase, index);
    if constexpr (std::is_same_v<Target, CFormControlJSP>) {
      out.append(this->m_owner == expectedOwner_ ? u" owned" : u" not owned");
    }
    out.append(u"]\r\n");
  }
  void EmitEvents(TextBuilder& out) override { out.format(u"[%s events]\r\n", name()); }

 private:
  std::u16string name() const { return GetControlName(*this).value_or(u"?"); }
  const CVXServerPageCtrl* expectedOwner_;
};

// A collection filled with recording controls over the page's tags that
// carry NAME, the one named "tab" as a Tabula object.
class RecordingList : public CFormControlList {
 public:
  RecordingList(const PageServices& page, bool isJsp, CVXServerPageCtrl* owner) : CFormControlList(isJsp, owner) {
    ComPtr<IHTMLNodeEnumerator> nodes;
    EXPECT_EQ(page.treeExpert->FindNodesWithAttribute(BStr(u"NAME"), nodes.put()), S_OK);
    if (!nodes) return;
    ComPtr<IHTMLNode> node;
    std::uint32_t fetched = 0;
    while (nodes->Next(1, node.put(), &fetched) == S_OK && fetched == 1) {
      std::unique_ptr<CFormControl> record;
      if (isJsp) {
        record = std::make_unique<RecordingControl<CFormControlJSP>>(node, page.treeExpert, page.tagList, owner);
      } else {
        record = std::make_unique<RecordingControl<CFormControlJS>>(node, page.treeExpert, page.tagList, owner);
      }
      (GetControlName(*record) == u"tab" ? m_tabulaObjects : m_controls).push_back(std::move(record));
    }
  }
};

class ControlEmission : public testing::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    owner_ = make<CVXServerPageCtrl>();
  }
  void TearDown() override {
    owner_.reset();
    ControlsTest::TearDown();
  }
  ComPtr<CVXServerPageCtrl> owner_;
};

constexpr const char* kThreeControls = R"(<BODY><INPUT NAME="tab"><INPUT NAME="a"><INPUT NAME="b"></BODY>)";

TEST_F(ControlEmission, JspHeadingsIndexAndOwnerPerPhase) {
  load(kThreeControls);
  RecordingList list(page_, true, owner_.get());
  struct Row {
    int phase;
    const char16_t* heading;
  };
  const Row rows[] = {
      {1, u"// controls\r\n"},
      {0, u"\t// controls\r\n"},
      {2, u"\t\t// controls\r\n\t\t_controls = new IControl[3];\r\n"},
      {3, u"\t\t// controls\r\n"},
      {4, u"\t\t// controls\r\n"},
      {8, u""},
      {9, u""},
      {5, u"\t// controls\r\n"},  // not asked by the page; any other phase
      {7, u"\t// controls\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.phase);
    TextBuilder out;
    list.EmitControlsJSP(out, row.phase);
    // Tabula objects come last; the index runs on through them.
    TextBuilder expected;
    expected.append(row.heading);
    expected.format(u"[a phase %d index 0 owned]\r\n[b phase %d index 1 owned]\r\n[tab phase %d index 2 owned]\r\n",
                    row.phase, row.phase, row.phase);
    EXPECT_EQ(narrow(out.text()), narrow(expected.text()));
  }
}

TEST_F(ControlEmission, JavaScriptHeadingsAndEvents) {
  load(kThreeControls);
  RecordingList list(page_, false, owner_.get());
  for (const int phase : {0, 2, 3, 4}) {
    SCOPED_TRACE(phase);
    TextBuilder out;
    list.EmitControlsJS(out, phase);
    TextBuilder expected;
    expected.format(u"\t// controls\r\n[a phase %d index 0]\r\n[b phase %d index 0]\r\n[tab phase %d index 0]\r\n",
                    phase, phase, phase);
    EXPECT_EQ(narrow(out.text()), narrow(expected.text()));
  }
  TextBuilder events;
  list.EmitControlEventsJS(events);
  EXPECT_EQ(narrow(events.text()), "\t// Control events\r\n[a events]\r\n[b events]\r\n[tab events]\r\n");
}

TEST_F(ControlEmission, ScannedPageCountsGroupsOnceAndGivesEveryRecordItsOwner) {
  struct Row {
    const char* why;
    const char* html;
    const char* phase2;
  };
  const Row rows[] = {
      {"no controls: heading only", "<BODY><INPUT NAME=plain></BODY>", "\t\t// controls\r\n"},
      {"a radio group counts once, the Tabula object counts",
       R"(<BODY><INPUT VXSERVERSCRIPTABLE TYPE=radio NAME=r><INPUT VXSERVERSCRIPTABLE NAME=t>
<INPUT VXSERVERSCRIPTABLE TYPE=radio NAME=r>
<OBJECT VXSERVERSCRIPTABLE CLASSID="clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3" NAME=tab></OBJECT></BODY>)",
       "\t\t// controls\r\n\t\t_controls = new IControl[3];\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    load(row.html);
    CFormControlList& list = scan(true, owner_.get());
    TextBuilder out;
    list.EmitControlsJSP(out, 2);
    EXPECT_EQ(narrow(out.text()), row.phase2);
    for (const auto* records : {&list.controls(), &list.tabulaObjects()}) {
      for (const auto& record : *records) {
        EXPECT_EQ(dynamic_cast<CFormControlJSP&>(*record).m_owner, owner_.get());
      }
    }
  }
}

}  // namespace
}  // namespace vx
