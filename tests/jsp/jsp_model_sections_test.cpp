// The JSP text of page variables and component objects in every section of
// the page, held against golden fixtures (tests/data/jsp) and, for the
// templates' branches, line by line.
#include "jsp/JspModelSections.h"

#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "support/SampleModel.h"
#include "support/SectionsText.h"

namespace vx {
namespace {

using testing::readFixture;
using testing::sameText;
using testing::sectionsText;

TEST(JspVariableSections, TextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageVarCollection> vars = testing::sampleVariables(&registry);
  EXPECT_TRUE(sameText(readFixture("page_vars.jsp.txt", "jsp"), sectionsText(*vars, ScriptTarget::Jsp)));
}

// Variables take no part in the page scope, __UpdateParameters and the factories.
TEST(JspVariableSections, EmptyCollectionWritesOnlyItsSectionComments) {
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>();
  EXPECT_TRUE(
      sameText(u"## page scope\n"
               u"## fields\n// page variables\r\n"
               u"## create object model\n\t\t// variables\r\n"  // no array allocation
               u"## initialize\n\t\t// variables\r\n"
               u"## save\n\t\t// variables\r\n"
               u"## update parameters\n"
               u"## update variables\n\t\t// variables\r\n"
               u"## tabula factories\n"
               u"## link factories\n",
               sectionsText(*vars, ScriptTarget::Jsp)));
}

// The creation statement's initial value argument, by type. An empty value
// takes the type's default so that the generated Java compiles.
TEST(JspVariableSections, InitialValueDependsOnType) {
  struct Row {
    std::u16string_view type;
    std::u16string_view value;
    std::u16string_view runtimeClass;
    std::u16string_view argument;
  };
  const Row rows[] = {
      {u"String", u"", u"VXStringPageVariable", u", \"\""},
      {u"String", u"abc", u"VXStringPageVariable", u", \"abc\""},
      {u"String", u"\"lit\" + x", u"VXStringPageVariable", u", \"lit\" + x"},  // already a literal
      {u"String", u"ends\"", u"VXStringPageVariable", u", \"ends\"\""},        // only the first character counts
      {u"char", u"x", u"VXCharPageVariable", u", 'x'"},
      {u"char", u"", u"VXCharPageVariable", u", '\\0'"},
      {u"boolean", u"true", u"VXBooleanPageVariable", u", true"},
      {u"boolean", u"", u"VXBooleanPageVariable", u", false"},
      {u"int", u"42", u"VXIntPageVariable", u", 42"},
      {u"int", u"", u"VXIntPageVariable", u", 0"},
      {u"long", u"", u"VXLongPageVariable", u", 0"},
      {u"double", u"", u"VXDoublePageVariable", u", 0"},
      {u"byte", u"5", u"VXBytePageVariable", u", (byte)5"},
      {u"byte", u"", u"VXBytePageVariable", u", (byte)0"},
      {u"short", u"", u"VXShortPageVariable", u", (short)0"},
      {u"float", u"1.5", u"VXFloatPageVariable", u", (float)1.5"},
      {u"float", u"", u"VXFloatPageVariable", u", (float)0"},
      {u"java.util.Date", u"new java.util.Date()", u"VXObjectPageVariable", u", (java.util.Date)new java.util.Date()"},
      {u"java.util.Date", u"", u"VXObjectPageVariable", u", (java.util.Date)null"},
      // Type names compare case-sensitively: these are object types.
      {u"Int", u"5", u"VXObjectPageVariable", u", (Int)5"},
      {u"string", u"s", u"VXObjectPageVariable", u", (string)s"},
      // No type at all: the object row, cast to the (empty) type field.
      {u"", u"x", u"VXObjectPageVariable", u", ()x"},  // the empty type is its own (empty) cast
      {u"", u"", u"VXObjectPageVariable", u", ()null"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(std::u16string(row.type) + u" / " + std::u16string(row.value)));
    ComPtr<CPageVarCollection> vars = make<CPageVarCollection>();
    ASSERT_EQ(vars->add(u"v", row.value, u"page", u"", u"NONE", row.type), S_OK);
    TextBuilder out;
    JspVariableSections(*vars).jspCreateObjectModel(out);
    const std::u16string expected =
        u"\t\t// variables\r\n\t\t_variables = new IPageGeneration[1];\r\n"
        u"\t\t_variables[0] = new " +
        std::u16string(row.runtimeClass) + u"(this, \"v\", LIFETIME.PAGE, VXPageVariableClass.CLIENT_NONE" +
        std::u16string(row.argument) + u", \"\");\r\n";
    EXPECT_TRUE(sameText(expected, out.text()));
    // The field keeps the type exactly as stored.
    TextBuilder field;
    JspVariableSections(*vars).jspFields(field);
    EXPECT_EQ(field.text(), u"// page variables\r\n\tpublic " + std::u16string(row.type) + u" v;\r\n");
  }
}

TEST(JspComponentObjectSections, TextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageTarnObjCollection> objects = testing::sampleComponentObjects(&registry);
  EXPECT_TRUE(sameText(readFixture("component_objects.jsp.txt", "jsp"), sectionsText(*objects, ScriptTarget::Jsp)));
}

// Component objects take no part in the two update methods and the factories.
TEST(JspComponentObjectSections, EmptyCollectionWritesOnlyItsSectionComments) {
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
  EXPECT_TRUE(
      sameText(u"## page scope\n// tarn objects\r\n"
               u"## fields\n// tarn objects\r\n"
               u"## create object model\n\t\t// tarn objects\r\n"  // no array allocation
               u"## initialize\n\t\t// tarn objects\r\n"
               u"## save\n\t\t// tarn objects\r\n"
               u"## update parameters\n"
               u"## update variables\n"
               u"## tabula factories\n"
               u"## link factories\n",
               sectionsText(*objects, ScriptTarget::Jsp)));
}

// How the component class's evaluateUserId and evaluatePassword (at page
// scope) reach the user id and the password, by binding kind. Page
// parameters and variables are fields of the page class, which the component
// class reaches through vxPage. A user bound as "Variable" is what "Page Variable" reads back as
// from the model text, and works the same; kinds that name no usable source
// answer null.
TEST(JspComponentObjectSections, CredentialsFollowTheirBindingKind) {
  struct Row {
    std::u16string_view binding;
    std::u16string_view user, password;  // the return lines of evaluateUserId / evaluatePassword
  };
  const Row rows[] = {
      {u"Constant", u"\t\treturn \"u\";\r\n", u"\t\treturn \"p\";\r\n"},
      {u"Page Parameter", u"\t\treturn \"\" + vxPage.u;\r\n", u"\t\treturn \"\" + vxPage.p;\r\n"},
      {u"Page Variable", u"\t\treturn \"\" + vxPage.u;\r\n", u"\t\treturn \"\" + vxPage.p;\r\n"},
      {u"Variable", u"\t\treturn \"\" + vxPage.u;\r\n", u"\t\treturn \"\" + vxPage.p;\r\n"},
      {u"Session Variable", u"\t\treturn \"\" + getSessionValue(\"u\");\r\n",
       u"\t\treturn \"\" + getSessionValue(\"p\");\r\n"},
      {u"NONE", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n"},
      {u"Expression", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n"},
      {u"constant", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n"},  // exact comparison
      {u"", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(row.binding));
    ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
    ASSERT_EQ(objects->add(u"t", u"C", u"s", u"", u"page", u"", row.binding, u"u", row.binding, u"p", u""), S_OK);
    TextBuilder jsp;
    JspComponentObjectSections(*objects).jspPageScope(jsp);
    const std::u16string user = u"\tpublic String evaluateUserId() {\r\n" + std::u16string(row.user) + u"\t}\r\n";
    const std::u16string password =
        u"\tpublic String evaluatePassword() {\r\n" + std::u16string(row.password) + u"\t}\r\n";
    EXPECT_NE(jsp.text().find(user), std::u16string::npos) << testing::visibleText(jsp.text());
    EXPECT_NE(jsp.text().find(password), std::u16string::npos) << testing::visibleText(jsp.text());
  }
}

TEST(JspComponentObjectSections, UnknownLifetimeIsWrittenAsBadLifetime) {
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
  ASSERT_EQ(objects->add(u"t", u"C", u"s", u"", u"Page", u"x", u"Constant", u"u", u"Constant", u"p", u""), S_OK);
  TextBuilder jsp;
  JspComponentObjectSections(*objects).jspPageScope(jsp);
  EXPECT_NE(jsp.text().find(u"\t\tsuper (host, \"t\", \"s\", \"C\", BAD LIFETIME, \"x\");\r\n"), std::u16string::npos)
      << testing::visibleText(jsp.text());
}

}  // namespace
}  // namespace vx
