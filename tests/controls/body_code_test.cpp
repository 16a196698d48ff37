// The body code objects and the rewriting step that follows them, on whole
// pages: body/<case>.html before, <case>.js.html and <case>.jsp.html after
// insertBodyCode for server JavaScript and for JSP.

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "platform/ClassRegistry.h"

namespace vx {
namespace {

using testing::controlsFixture;
using testing::sameBytes;

class BodyCode : public testing::ControlsTest {};

TEST_F(BodyCode, GoldenPagesOfBothTargets) {
  const char* const cases[] = {
      "page",       // prologue first in BODY, epilogue last, end of page after HTML; the control is rewritten
      "bare_body",  // empty BODY and no HTML element: end of page follows BODY
  };
  for (const char* name : cases) {
    for (const ScriptTarget target : kTargets) {
      const std::string expectedFile =
          std::string("body/") + name + (target == ScriptTarget::Jsp ? ".jsp.html" : ".js.html");
      SCOPED_TRACE(expectedFile);
      load(controlsFixture(std::string("body/") + name + ".html"));
      CFormControlList& list = scan(target);
      EXPECT_EQ(list.insertBodyCode(testing::rewritingStepsFor(target)), S_OK);
      EXPECT_TRUE(sameBytes(controlsFixture(expectedFile), page_.html()));
    }
  }
}

TEST_F(BodyCode, FailureEndsWithNullPointerAndRewritesNoControl) {
  const std::string page = "<BODY><INPUT VXSERVERSCRIPTABLE NAME=q></BODY>";
  const std::string prologueOnly =
      "<BODY><OBJECT VXTEXT=\"vxPage.GenerateBodyPrologue();\" CLASSID=\"clsid:A5A5DF1A-0000-4AC1-871B-39154D8B785D\""
      " VXMODE=\"RAW\" VXSERVER=\"ZEPHYN\" VXFOURGLWEBGENERATED></OBJECT><INPUT VXSERVERSCRIPTABLE NAME=q></BODY>";
  struct Row {
    const char* why;
    std::string html;
    bool withTagList;
    int elementsAllowed;
    std::string expected;
  };
  const Row rows[] = {
      {"no BODY: the prologue is offered without parent, then walking BODY fails",
       "<P><INPUT VXSERVERSCRIPTABLE NAME=q></P>", true, 3, "<P><INPUT VXSERVERSCRIPTABLE NAME=q></P>"},
      {"no tag list: no OBJECT definition for the prologue", page, false, 3, page},
      {"the epilogue's element cannot be created: the prologue stays", page, true, 1, prologueOnly},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    load(row.html);
    std::unique_ptr<CFormControlList> list;
    ASSERT_EQ(CFormControlList::create(page_.treeExpert.get(), row.withTagList ? page_.tagList.get() : nullptr,
                                       ScriptTarget::JavaScript, PageModelView(), &list),
              S_OK);
    testing::CreationFailure<CPageElement> failure(row.elementsAllowed);
    EXPECT_EQ(list->insertBodyCode(testing::rewritingStepsFor(ScriptTarget::JavaScript)), E_POINTER);
    EXPECT_TRUE(sameBytes(row.expected, page_.html()));
  }
}

}  // namespace
}  // namespace vx
