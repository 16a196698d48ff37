#include "model/PageVar.h"

#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "model/PageParam.h"
#include "support/SectionsText.h"

namespace vx {
namespace {

using testing::sectionsText;
using testing::readFixture;
using testing::sameText;

// Four variables that between them cover the templates' branches: `count` is
// the documented example; `title` holds a ready string literal and a session
// name that only server JavaScript passes on (it lives for the page); `when`
// has an object type and a lifetime and access the variable does not know;
// `flag` is a session variable without session name and with no initial value.
ComPtr<CPageVarCollection> sampleVariables(NameRegistry* registry) {
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(registry);
  EXPECT_EQ(vars->add(u"count", u"5", u"session", u"cnt", u"Read/ Write", u"int"), S_OK);
  EXPECT_EQ(vars->add(u"title", u"\"Hello\"", u"page", u"ignored", u"Read Only", u"String"), S_OK);
  EXPECT_EQ(vars->add(u"when", u"new java.util.Date()", u"Session", u"", u"read only", u"java.util.Date"), S_OK);
  EXPECT_EQ(vars->add(u"flag", u"", u"session", u"", u"NONE", u"boolean"), S_OK);
  return vars;
}

TEST(PageVar, JspTextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageVarCollection> vars = sampleVariables(&registry);
  EXPECT_TRUE(sameText(readFixture("page_vars.jsp.txt"), sectionsText(*vars, ScriptTarget::Jsp)));
}

TEST(PageVar, JavaScriptTextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageVarCollection> vars = sampleVariables(&registry);
  EXPECT_TRUE(sameText(readFixture("page_vars.js.txt"), sectionsText(*vars, ScriptTarget::JavaScript)));
}

// Variables take no part in the page scope, __UpdateParameters and the factories.
TEST(PageVar, EmptyCollectionWritesOnlyItsSectionComments) {
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>();
  EXPECT_TRUE(sameText(u"## page scope\n"
                       u"## fields\n// page variables\r\n"
                       u"## create object model\n\t\t// variables\r\n"  // no array allocation
                       u"## initialize\n\t\t// variables\r\n"
                       u"## save\n\t\t// variables\r\n"
                       u"## update parameters\n"
                       u"## update variables\n\t\t// variables\r\n"
                       u"## tabula factories\n"
                       u"## link factories\n",
                       sectionsText(*vars, ScriptTarget::Jsp)));
  EXPECT_TRUE(sameText(u"## declarations\n\t// page variables\r\n"
                       u"## create object model\n\t// page variables\r\n"
                       u"## initialize\n\t// page variables\r\n"
                       u"## save\n\t// page variables\r\n"
                       u"## control events\n",
                       sectionsText(*vars, ScriptTarget::JavaScript)));
}

// The JSP creation statement's initial value argument, by type. An empty
// value takes the type's default so that the generated Java compiles.
TEST(PageVar, JspInitialValueDependsOnType) {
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
    writeJspVariableCreation(out, static_cast<const CPageVar&>(vars->at(0)), 0);
    const std::u16string expected = u"\t\t_variables[0] = new " + std::u16string(row.runtimeClass) +
                                    u"(this, \"v\", LIFETIME.PAGE, VXPageVariableClass.CLIENT_NONE" +
                                    std::u16string(row.argument) + u", \"\");\r\n";
    EXPECT_TRUE(sameText(expected, out.text()));
    // The field keeps the type exactly as stored.
    TextBuilder field;
    JspVariableSections(*vars).jspFields(field);
    EXPECT_EQ(field.text(), u"// page variables\r\n\tpublic " + std::u16string(row.type) + u" v;\r\n");
  }
}

// The server JavaScript initial value goes between double quotes whatever the
// type, unless it starts with one: then it is a string literal already.
TEST(PageVar, JavaScriptInitialValueIsQuotedUnlessALiteral) {
  struct Row {
    std::u16string_view type;
    std::u16string_view value;
    std::u16string_view argument;
  };
  const Row rows[] = {
      {u"String", u"\"ready\"", u", \"ready\""},
      {u"int", u"\"lit\" + x", u", \"lit\" + x"},  // the type plays no part
      {u"String", u"ends\"", u", \"ends\"\""},        // only the first character counts
      {u"String", u"", u", \"\""},
      {u"int", u"5", u", \"5\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(std::u16string(row.type) + u" / " + std::u16string(row.value)));
    ComPtr<CPageVarCollection> vars = make<CPageVarCollection>();
    ASSERT_EQ(vars->add(u"v", row.value, u"page", u"", u"NONE", row.type), S_OK);
    TextBuilder out;
    writeJsVariableCreation(out, static_cast<const CPageVar&>(vars->at(0)));
    EXPECT_TRUE(sameText(u"\tthis.variables.v = new VXPageVariableClass(\"v\", LIFETIME_PAGE, CLIENT_NONE" +
                             std::u16string(row.argument) + u");\r\n",
                         out.text()));
  }
}

TEST(PageVar, AddRefusesNameInUseAnywhereInPage) {
  NameRegistry registry;
  ComPtr<CPageParamCollection> params = make<CPageParamCollection>(&registry);
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(&registry);
  ASSERT_EQ(params->add(u"x", u"1"), S_OK);
  EXPECT_EQ(vars->add(u"x", u"2", u"page", u"", u"NONE", u"int"), E_FAIL);
  EXPECT_EQ(vars->length(), 0);
  ASSERT_EQ(vars->add(u"y", u"2", u"page", u"", u"NONE", u""), S_OK);
  EXPECT_EQ(vars->add(u"y", u"3", u"page", u"", u"NONE", u""), E_FAIL);
  EXPECT_EQ(vars->length(), 1);
  EXPECT_FALSE(registry.isFree(u"y"));
}

TEST(PageVar, TypeLookupComparesUnescapedNamesAndKeepsTypeWhenNoneMatches) {
  NameRegistry registry;
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(&registry);
  ASSERT_EQ(vars->add(u"a&amp;b", u"", u"page", u"", u"NONE", u"int"), S_OK);
  ASSERT_EQ(vars->add(u"x", u"", u"page", u"", u"NONE", u"long"), S_OK);
  ASSERT_EQ(vars->add(u"&#120;", u"", u"page", u"", u"NONE", u"double"), S_OK);  // also reads as "x"
  struct Row {
    std::u16string_view name;
    std::u16string_view type;  // after the lookup, starting from "unchanged"
  };
  const Row rows[] = {
      {u"a&b", u"int"},
      {u"a&amp;b", u"unchanged"},  // the stored, escaped name is not what is compared
      {u"x", u"long"},             // the first match wins
      {u"X", u"unchanged"},        // exact comparison
      {u"", u"unchanged"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(row.name));
    std::u16string type = u"unchanged";
    vars->typeOf(row.name, type);
    EXPECT_EQ(type, row.type);
  }
}

// The collection answers its shared members by name as well (what the
// objects' properties answer by name: late_binding_test.cpp).
TEST(PageVar, CollectionAnswersSharedMembersByName) {
  NameRegistry registry;
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(&registry);
  ASSERT_EQ(vars->add(u"v", u"", u"page", u"", u"NONE", u""), S_OK);
  Variant length;
  ASSERT_EQ(invokeByName(vars.get(), u"length", InvokeKind::PropertyGet, {}, &length), S_OK);
  EXPECT_EQ(length.i4(), 1);
}

// Every automation member answers 0x80070057 for a null out-argument.
TEST(PageVar, GettersRejectNullOutArgument) {
  ComPtr<CPageVar> variable = make<CPageVar>();
  EXPECT_EQ(variable->get_name(nullptr), E_INVALIDARG);
  EXPECT_EQ(variable->get_type(nullptr), E_INVALIDARG);
  ComPtr<CPageVarCollection> variables = make<CPageVarCollection>(nullptr);
  EXPECT_EQ(variables->get_length(nullptr), E_INVALIDARG);
  EXPECT_EQ(variables->item(Variant(std::int32_t{0}), nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace vx
