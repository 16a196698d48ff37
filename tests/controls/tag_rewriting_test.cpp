// Rewriting of control tags, checked as whole serialised pages: each fixture
// rewrite/<case>.html is a small page about one construct, and
// <case>.js.html and <case>.jsp.html are that page after every control of it
// was rewritten for server JavaScript and for JSP.

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "platform/ClassRegistry.h"

namespace vx {
namespace {

using testing::controlsFixture;
using testing::sameBytes;

class TagRewriting : public testing::ControlsTest {
 protected:
  // Rewrites every control in the order the body code step uses.
  void rewriteAll(ScriptTarget target) {
    list_->forEachControl(
        [&](const ControlSite& site) { list_->rewriteTag(site.control, testing::rewritingStepsFor(target)); });
  }
};

TEST_F(TagRewriting, GoldenPagesOfBothTargets) {
  const char* const cases[] = {
      "inputs",    // VALUE and DISABLED; a TYPE-less INPUT; reset and password; JSP drops the server-only attributes
      "checkbox",  // CHECKED becomes a bare expression and VALUE "T"
      "radios",    // groups by exact name; later buttons under the first; VALUE missing: null / no argument
      "buttons",   // click handler (JSP) and type button; VBScript; image SRC; BUTTON tag
      "textarea",  // empty content gets a node, existing content takes the expression
      "select",    // options lose SELECTED; those with VALUE gain the expression
      "objects",   // A, static text becomes SPAN, Tabula and unknown OBJECT keep their tags, other tag
      "unnamed",   // no NAME or ID: only the marker goes; NAME present but empty is a name
      "quoted-values",  // radio and OPTION values with quotes, backslashes, "-->" and references: decoded, then
                        // escaped for each target's string literal (and for the EVALUATE directive)
  };
  for (const char* name : cases) {
    for (const ScriptTarget target : kTargets) {
      const std::string expectedFile =
          std::string("rewrite/") + name + (target == ScriptTarget::Jsp ? ".jsp.html" : ".js.html");
      SCOPED_TRACE(expectedFile);
      load(controlsFixture(std::string("rewrite/") + name + ".html"));
      scan(target);
      ASSERT_NO_THROW(rewriteAll(target));
      EXPECT_TRUE(sameBytes(controlsFixture(expectedFile), page_.html()));
    }
  }
}

TEST_F(TagRewriting, FailureEndsWithNullPointerAndKeepsEarlierEdits) {
  struct Row {
    const char* why;
    const char* html;
    bool withTagList;
    int nodesAllowed;
    const char* expected;
  };
  const Row rows[] = {
      {"no tag list: the static text object cannot become a SPAN once its condition stands",
       "<P><OBJECT VXSERVERSCRIPTABLE CLASSID=\"clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52\" NAME=st></OBJECT></P>",
       false, 10,
       "<P><!--IF EXPR=\"st.visible\" --><OBJECT VXSERVERSCRIPTABLE CLASSID=\"clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52\""
       " NAME=st></OBJECT><!--ENDIF--></P>"},
      {"the closing text node cannot be created: the opening one stays", "<P><INPUT VXSERVERSCRIPTABLE NAME=q></P>",
       true, 1, "<P><!--IF EXPR=\"q.visible\" --><INPUT VXSERVERSCRIPTABLE NAME=q></P>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    load(row.html);
    std::unique_ptr<CFormControlList> list;
    ASSERT_EQ(CFormControlList::create(page_.treeExpert.get(), row.withTagList ? page_.tagList.get() : nullptr,
                                       ScriptTarget::JavaScript, PageModelView(), &list),
              S_OK);
    ASSERT_EQ(list->controls().size(), 1u);
    testing::CreationFailure<CPageNode> failure(row.nodesAllowed);
    EXPECT_EQ(testing::statusOf(
                  [&] { list->rewriteTag(list->controls()[0], testing::rewritingStepsFor(ScriptTarget::JavaScript)); }),
              E_POINTER);
    EXPECT_TRUE(sameBytes(row.expected, page_.html()));
  }
}

}  // namespace
}  // namespace vx
