// The server JavaScript text of page variables and component objects in every
// section of the page, held against golden fixtures (tests/data/js) and, for
// the templates' branches, statement by statement.
#include "js/JsModelSections.h"

#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "support/SampleModel.h"
#include "support/SectionsText.h"

namespace vx {
namespace {

using testing::readFixture;
using testing::sameText;
using testing::sectionsText;

TEST(JsVariableSections, TextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageVarCollection> vars = testing::sampleVariables(&registry);
  EXPECT_TRUE(sameText(readFixture("page_vars.js.txt", "js"), sectionsText(*vars, ScriptTarget::JavaScript)));
}

TEST(JsVariableSections, EmptyCollectionWritesOnlyItsSectionComments) {
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>();
  EXPECT_TRUE(
      sameText(u"## declarations\n\t// page variables\r\n"
               u"## create object model\n\t// page variables\r\n"
               u"## initialize\n\t// page variables\r\n"
               u"## save\n\t// page variables\r\n"
               u"## control events\n",
               sectionsText(*vars, ScriptTarget::JavaScript)));
}

// The initial value goes between double quotes whatever the type, unless it
// starts with one: then it is a string literal already.
TEST(JsVariableSections, InitialValueIsQuotedUnlessALiteral) {
  struct Row {
    std::u16string_view type;
    std::u16string_view value;
    std::u16string_view argument;
  };
  const Row rows[] = {
      {u"String", u"\"ready\"", u", \"ready\""},
      {u"int", u"\"lit\" + x", u", \"lit\" + x"},  // the type plays no part
      {u"String", u"ends\"", u", \"ends\"\""},     // only the first character counts
      {u"String", u"", u", \"\""},
      {u"int", u"5", u", \"5\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(std::u16string(row.type) + u" / " + std::u16string(row.value)));
    ComPtr<CPageVarCollection> vars = make<CPageVarCollection>();
    ASSERT_EQ(vars->add(u"v", row.value, u"page", u"", u"NONE", row.type), S_OK);
    TextBuilder out;
    JsVariableSections(*vars).jsCreateObjectModel(out);
    EXPECT_TRUE(
        sameText(u"\t// page variables\r\n"
                 u"\tthis.variables.v = new VXPageVariableClass(\"v\", LIFETIME_PAGE, CLIENT_NONE" +
                     std::u16string(row.argument) + u");\r\n",
                 out.text()));
  }
}

TEST(JsComponentObjectSections, TextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageTarnObjCollection> objects = testing::sampleComponentObjects(&registry);
  EXPECT_TRUE(
      sameText(readFixture("component_objects.js.txt", "js"), sectionsText(*objects, ScriptTarget::JavaScript)));
}

TEST(JsComponentObjectSections, EmptyCollectionWritesOnlyItsSectionComments) {
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
  EXPECT_TRUE(
      sameText(u"## declarations\n\t// tarn objects\r\n"
               u"## create object model\n\t// tarn objects\r\n"
               u"## initialize\n\t// tarn objects\r\n"
               u"## save\n\t// tarn objects\r\n"
               u"## control events\n",
               sectionsText(*objects, ScriptTarget::JavaScript)));
}

// The user and password arguments of the creation statement, by binding
// kind. A user bound as "Variable" is what "Page Variable" reads back as from
// the model text, and works the same; kinds that name no usable source give
// null without shifting the arguments behind them.
TEST(JsComponentObjectSections, CredentialsFollowTheirBindingKind) {
  struct Row {
    std::u16string_view binding;
    std::u16string_view arguments;
  };
  const Row rows[] = {
      {u"Constant", u", \"u\", \"p\""},
      {u"Page Parameter",
       u", new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"p\")"},
      {u"Page Variable",
       u", new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"p\")"},
      {u"Variable",
       u", new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"p\")"},
      {u"Session Variable",
       u", new vxDynamicValue (DYNAMIC_VALUE_SESSION_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_SESSION_VAR, "
       u"\"p\")"},
      {u"NONE", u", null, null"},
      {u"Expression", u", null, null"},
      {u"constant", u", null, null"},  // exact comparison
      {u"", u", null, null"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(row.binding));
    ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
    ASSERT_EQ(objects->add(u"t", u"C", u"s", u"", u"page", u"", row.binding, u"u", row.binding, u"p", u""), S_OK);
    TextBuilder js;
    JsComponentObjectSections(*objects).jsCreateObjectModel(js);
    EXPECT_TRUE(
        sameText(u"\t// tarn objects\r\n"
                 u"\tthis.tarnObjects.t = new VXTarnObjectClass(\"t\", LIFETIME_PAGE, \"\", \"s\"" +
                     std::u16string(row.arguments) + u", \"C\");\r\n",
                 js.text()));
  }
}

TEST(JsComponentObjectSections, UnknownLifetimeIsWrittenAsBadLifetime) {
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
  ASSERT_EQ(objects->add(u"t", u"C", u"s", u"", u"Page", u"x", u"Constant", u"u", u"Constant", u"p", u""), S_OK);
  TextBuilder js;
  JsComponentObjectSections(*objects).jsCreateObjectModel(js);
  EXPECT_TRUE(
      sameText(u"\t// tarn objects\r\n"
               u"\tthis.tarnObjects.t = new VXTarnObjectClass(\"t\", BAD LIFETIME, \"x\", \"s\", \"u\", \"p\", "
               u"\"C\");\r\n",
               js.text()));
}

}  // namespace
}  // namespace vx
