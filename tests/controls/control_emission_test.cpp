// What the controls collection writes into each section of the page around
// its controls' text, and how it hands the controls to their emitters: order,
// index, and the context with the model view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "js/JsControlSections.h"
#include "jsp/JspControlSections.h"
#include "model/PageVar.h"

namespace vx {
namespace {

using testing::narrow;

class ControlEmission : public testing::ControlsTest {};

// A Tabula object first on the page, a radio group of two buttons, a text
// control and an unmarked INPUT: three controls and a Tabula object.
constexpr const char* kPage = R"(<BODY>
<OBJECT VXSERVERSCRIPTABLE CLASSID="clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3" NAME=tab></OBJECT>
<INPUT VXSERVERSCRIPTABLE TYPE=radio NAME=r><INPUT VXSERVERSCRIPTABLE NAME=t>
<INPUT VXSERVERSCRIPTABLE TYPE=radio NAME=r><INPUT NAME=plain>
<SELECT VXSERVERSCRIPTABLE NAME=s></SELECT></BODY>)";

TEST_F(ControlEmission, JspSectionsInOrderWithHeadingsAndControlArray) {
  struct Row {
    const char* section;
    void (JspSections::*write)(TextBuilder&);
    const char* text;
  };
  const Row rows[] = {
      // No control has server behaviour, so none has a class.
      {"page scope", &JspSections::jspPageScope, "// controls\r\n"},
      {"fields", &JspSections::jspFields,
       "\t// controls\r\n\tVXRadioGroupClass r;\r\n\tVXTextClass t;\r\n\tVXDropDownListClass s;\r\n\tVXWebTabulaClass tab;\r\n"},
      // A radio group counts once, the Tabula object counts and comes last.
      {"create object model", &JspSections::jspCreateObjectModel,
       "\t\t// controls\r\n\t\t_controls = new IControl[4];\r\n"
       "\t\t_controls[0] = new VXRadioGroupClass(this, \"r\", \"\"); \r\n"
       "\t\t_controls[1] = new VXTextClass(this, \"t\", \"\"); \r\n"
       "\t\t_controls[2] = new VXDropDownListClass(this, \"s\", \"\"); \r\n"
       "\t\t_controls[3] = tab__Create(\"tab\");\r\n"},
      {"initialize", &JspSections::jspInitialize,
       "\t\t// controls\r\n"
       "\t\tr = (VXRadioGroupClass)_controls[0]; // r\r\n\t\tr.initComVariable(vxDocument,vxSession, vxServer); \r\n"
       "\t\tt = (VXTextClass)_controls[1]; // t\r\n\t\tt.initComVariable(vxDocument,vxSession, vxServer); \r\n"
       "\t\ts = (VXDropDownListClass)_controls[2]; // s\r\n\t\ts.initComVariable(vxDocument,vxSession, vxServer); \r\n"
       "\t\ttab = ((VXWebTabulaClass)_controls[3]).initialize(this); // tab\r\n"
       "\t\ttab.initComVariable(vxDocument,vxSession, vxServer); \r\n"},
      {"save", &JspSections::jspSave, "\t\t// controls\r\n"},
      {"update parameters", &JspSections::jspUpdateParameters, ""},  // controls take no part
      {"update variables", &JspSections::jspUpdateVariables, ""},
      {"tabula factories", &JspSections::jspTabulaFactories, ""},  // no heading
      {"link factories", &JspSections::jspLinkFactories, ""},
  };
  load(kPage);
  JspControlSections sections(scan(ScriptTarget::Jsp));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.section);
    TextBuilder out;
    (sections.*row.write)(out);
    EXPECT_EQ(narrow(out.text()), row.text);
  }
}

// Controls without NAME and ID write nothing of their own (what named
// controls write is in the golden fixtures of js_control_emission_test).
TEST_F(ControlEmission, JavaScriptSectionHeadingsAndEvents) {
  struct Row {
    const char* section;
    void (JavaScriptSections::*write)(TextBuilder&);
    const char* text;
  };
  const Row rows[] = {
      {"declarations", &JavaScriptSections::jsDeclarations, "\t// controls\r\n"},
      {"create object model", &JavaScriptSections::jsCreateObjectModel, "\t// controls\r\n"},  // no array
      {"initialize", &JavaScriptSections::jsInitialize, "\t// controls\r\n"},
      {"save", &JavaScriptSections::jsSave, "\t// controls\r\n"},
      {"control events", &JavaScriptSections::jsControlEvents, "\t// Control events\r\n"},
  };
  load(
      "<BODY><INPUT VXSERVERSCRIPTABLE TYPE=submit><SELECT VXSERVERSCRIPTABLE></SELECT>"
      "<A VXSERVERSCRIPTABLE HREF=x.htm></A></BODY>");
  JsControlSections sections(scan(ScriptTarget::JavaScript));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.section);
    TextBuilder out;
    (sections.*row.write)(out);
    EXPECT_EQ(narrow(out.text()), row.text);
  }
}

TEST_F(ControlEmission, NoControlsWriteHeadingsOnlyAndNoArray) {
  load("<BODY><INPUT NAME=plain></BODY>");
  CFormControlList& list = scan(ScriptTarget::Jsp);
  TextBuilder out;
  JspControlSections(list).jspCreateObjectModel(out);
  EXPECT_EQ(narrow(out.text()), "\t\t// controls\r\n");
}

// Emitters see the controls in generation order: a radio group at its first
// button, Tabula objects last. The JSP index runs on through the Tabula
// objects, so a control has one place in _controls; server JavaScript passes 0.
TEST_F(ControlEmission, ControlsReachEmittersInOrderWithIndexAndContext) {
  const ComPtr<CPageVarCollection> variables = make<CPageVarCollection>();
  ASSERT_EQ(variables->add(u"count", u"0", u"page", u"", u"NONE", u"int"), S_OK);
  load(kPage);
  for (const ScriptTarget target : kTargets) {
    SCOPED_TRACE(targetName(target));
    const CFormControlList& list = scan(target, PageModelView(*variables));
    std::vector<std::string> seen;
    list.forEachControl([&](const ControlSite& site) {
      seen.push_back(nameOf(site.control) + "@" + std::to_string(site.index));
      EXPECT_EQ(site.context.target, target);
      // Every control reaches the page's variables, Tabula objects included.
      EXPECT_EQ(site.context.model.variableType(u"count"), u"int");
      EXPECT_EQ(site.context.model.variableType(u"nosuch"), u"");
    });
    const std::vector<std::string> expected = target == ScriptTarget::Jsp
                                                  ? std::vector<std::string>{"r@0", "t@1", "s@2", "tab@3"}
                                                  : std::vector<std::string>{"r@0", "t@0", "s@0", "tab@0"};
    EXPECT_EQ(seen, expected);
  }
}

}  // namespace
}  // namespace vx
