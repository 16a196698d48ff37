/*
 * Checks the text that component objects write into generated JSP and JavaScript pages. Two sample
 * objects are compared, section by section, against golden fixture files, and an empty collection
 * must write only its comment lines. Table-driven cases cover how the Java type is derived, how
 * each user and password binding kind is written, what an unknown lifetime produces, and that a
 * shared name registry refuses a name another collection already holds.
 */
#include "model/PageTarnObj.h"

#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "model/PageVar.h"
#include "support/SectionsText.h"

namespace vx {
namespace {

using testing::sectionsText;
using testing::readFixture;
using testing::sameText;

// `acct` is the documented example; `cart` lives for the page without session
// name or server, has an interface with two "::" (only the first becomes a
// dot), a user bound to a page variable and a password binding that names no
// usable source.
ComPtr<CPageTarnObjCollection> sampleComponents(NameRegistry* registry) {
  // The collection enters its names into the registry passed in. EXPECT is used instead of ASSERT
  // because gtest's ASSERT macros only work in functions returning void.
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>(registry);
  // Going by the other tests, the arguments are the name, component, server, interface, lifetime,
  // the value written after the lifetime, user binding, user, password binding, password, and a
  // last one.
  EXPECT_EQ(objects->add(u"acct", u"Bank/Account", u"srv1", u"", u"session", u"acc", u"Constant", u"guest",
                         u"Session Variable", u"pwdVar", u"profile"),
            S_OK);
  // A "NONE" password binding means "secret" is never written; the password comes out as null.
  EXPECT_EQ(objects->add(u"cart", u"Shop/Cart", u"", u"Shop::ICart::Items", u"page", u"", u"Page Variable",
                         u"userVar", u"NONE", u"secret", u""),
            S_OK);
  return objects;
}

TEST(PageTarnObj, JspTextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageTarnObjCollection> objects = sampleComponents(&registry);
  // Any intended change to the generated JSP text needs this fixture updated with it.
  EXPECT_TRUE(sameText(readFixture("tarn_objects.jsp.txt"), sectionsText(*objects, ScriptTarget::Jsp)));
}

TEST(PageTarnObj, JavaScriptTextOfEverySectionMatchesGolden) {
  NameRegistry registry;
  ComPtr<CPageTarnObjCollection> objects = sampleComponents(&registry);
  EXPECT_TRUE(sameText(readFixture("tarn_objects.js.txt"), sectionsText(*objects, ScriptTarget::JavaScript)));
}

// Component objects take no part in the two update methods and the factories.
TEST(PageTarnObj, EmptyCollectionWritesOnlyItsSectionComments) {
  // This collection has no registry, which is enough here because nothing is ever added.
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
  // Class-level sections are unindented and method-body sections take two tabs. The collection's
  // own lines end in "\r\n", while the "## " heading lines end in "\n". Update and factory
  // sections write nothing at all.
  EXPECT_TRUE(sameText(u"## page scope\n// tarn objects\r\n"
                       u"## fields\n// tarn objects\r\n"
                       u"## create object model\n\t\t// tarn objects\r\n"  // no array allocation
                       u"## initialize\n\t\t// tarn objects\r\n"
                       u"## save\n\t\t// tarn objects\r\n"
                       u"## update parameters\n"
                       u"## update variables\n"
                       u"## tabula factories\n"
                       u"## link factories\n",
                       sectionsText(*objects, ScriptTarget::Jsp)));
  // The JavaScript target has five sections, each comment indented by one tab; control events stay
  // empty.
  EXPECT_TRUE(sameText(u"## declarations\n\t// tarn objects\r\n"
                       u"## create object model\n\t// tarn objects\r\n"
                       u"## initialize\n\t// tarn objects\r\n"
                       u"## save\n\t// tarn objects\r\n"
                       u"## control events\n",
                       sectionsText(*objects, ScriptTarget::JavaScript)));
}

TEST(PageTarnObj, JavaTypeComesFromInterfaceElseComponent) {
  struct Row {
    std::u16string_view componentName;
    std::u16string_view interfaceName;
    std::u16string_view javaType;
  };
  // A non-empty interface wins, with its first "::" turned into a dot; otherwise the component is
  // used with its first "/" turned into a dot. So "a/b/c" becomes "a.b/c", and a name with no
  // separator passes through unchanged.
  const Row rows[] = {
      {u"Bank/Account", u"", u"Bank.Account"},
      {u"Bank/Account", u"Bank::IAccount", u"Bank.IAccount"},  // the interface wins
      {u"a/b/c", u"", u"a.b/c"},                                // only the first separator
      {u"", u"a::b::c", u"a.b::c"},
      {u"Account", u"", u"Account"},
      {u"Bank/Account", u"IAccount", u"IAccount"},
      {u"", u"", u""},
  };
  for (const Row& row : rows) {
    // visibleText keeps empty strings and separators readable in failure traces.
    SCOPED_TRACE(testing::visibleText(std::u16string(row.componentName) + u" | " + std::u16string(row.interfaceName)));
    ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
    ASSERT_EQ(objects->add(u"t", row.componentName, u"", row.interfaceName, u"page", u"", u"Constant", u"", u"Constant",
                           u"", u""),
              S_OK);
    // at() hands back the base element, so it is cast to reach javaType.
    EXPECT_EQ(static_cast<CPageTarnObj&>(objects->at(0)).javaType(), row.javaType);
  }
}

// How the user id and the password reach the component, in both targets. A
// user bound as "Variable" is what "Page Variable" reads back as from the
// model text, and works the same; kinds that name no usable source give null
// without shifting the arguments behind them.
TEST(PageTarnObj, CredentialsFollowTheirBindingKind) {
  struct Row {
    std::u16string_view binding;
    std::u16string_view jspUser, jspPassword;  // the return lines of evaluateUserId / evaluatePassword
    std::u16string_view javaScriptArguments;   // user and password arguments of the creation statement
  };
  // Page parameters and variables are fields of the page class, which the
  // component class reaches through vxPage.
  const Row rows[] = {
      {u"Constant", u"\t\treturn \"u\";\r\n", u"\t\treturn \"p\";\r\n", u", \"u\", \"p\""},
      {u"Page Parameter", u"\t\treturn \"\" + vxPage.u;\r\n", u"\t\treturn \"\" + vxPage.p;\r\n",
       u", new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"p\")"},
      {u"Page Variable", u"\t\treturn \"\" + vxPage.u;\r\n", u"\t\treturn \"\" + vxPage.p;\r\n",
       u", new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"p\")"},
      {u"Variable", u"\t\treturn \"\" + vxPage.u;\r\n", u"\t\treturn \"\" + vxPage.p;\r\n",
       u", new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"p\")"},
      {u"Session Variable", u"\t\treturn \"\" + getSessionValue(\"u\");\r\n",
       u"\t\treturn \"\" + getSessionValue(\"p\");\r\n",
       u", new vxDynamicValue (DYNAMIC_VALUE_SESSION_VAR, \"u\"), new vxDynamicValue (DYNAMIC_VALUE_SESSION_VAR, "
       u"\"p\")"},
      {u"NONE", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n", u", null, null"},
      {u"Expression", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n", u", null, null"},
      {u"constant", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n", u", null, null"},  // exact comparison
      {u"", u"\t\treturn null;\r\n", u"\t\treturn null;\r\n", u", null, null"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(row.binding));
    ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
    // The same binding kind goes to both the user and the password, so one row checks both, each
    // against its own value.
    ASSERT_EQ(objects->add(u"t", u"C", u"s", u"", u"page", u"", row.binding, u"u", row.binding, u"p", u""), S_OK);
    const auto& object = static_cast<const CPageTarnObj&>(objects->at(0));
    TextBuilder jsp;
    writeJspComponentClass(jsp, object);
    // The whole method is searched for, so its indentation and "\r\n" endings are checked too.
    const std::u16string user = u"\tpublic String evaluateUserId() {\r\n" + std::u16string(row.jspUser) + u"\t}\r\n";
    const std::u16string password =
        u"\tpublic String evaluatePassword() {\r\n" + std::u16string(row.jspPassword) + u"\t}\r\n";
    EXPECT_NE(jsp.text().find(user), std::u16string::npos) << testing::visibleText(jsp.text());
    EXPECT_NE(jsp.text().find(password), std::u16string::npos) << testing::visibleText(jsp.text());

    TextBuilder js;
    writeJsComponentCreation(js, object);
    // The creation arguments run: name, lifetime, the value after it (empty here), server, user,
    // password, component.
    EXPECT_TRUE(sameText(u"\tthis.tarnObjects.t = new VXTarnObjectClass(\"t\", LIFETIME_PAGE, \"\", \"s\"" +
                             std::u16string(row.javaScriptArguments) + u", \"C\");\r\n",
                         js.text()));
  }
}

TEST(PageTarnObj, UnknownLifetimeIsWrittenAsBadLifetimeInBothTargets) {
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
  // The lifetime is compared exactly: "Page" is not recognised even though "page" gives
  // LIFETIME_PAGE elsewhere, and "x" is still written after it.
  ASSERT_EQ(objects->add(u"t", u"C", u"s", u"", u"Page", u"x", u"Constant", u"u", u"Constant", u"p", u""), S_OK);
  const auto& object = static_cast<const CPageTarnObj&>(objects->at(0));
  TextBuilder jsp;
  writeJspComponentClass(jsp, object);
  EXPECT_NE(jsp.text().find(u"\t\tsuper (host, \"t\", \"s\", \"C\", BAD LIFETIME, \"x\");\r\n"), std::u16string::npos)
      << testing::visibleText(jsp.text());
  TextBuilder js;
  writeJsComponentCreation(js, object);
  // Unlike in the JSP super call, the server "s" comes before the credentials here.
  EXPECT_TRUE(sameText(u"\tthis.tarnObjects.t = new VXTarnObjectClass(\"t\", BAD LIFETIME, \"x\", \"s\", \"u\", \"p\", "
                       u"\"C\");\r\n",
                       js.text()));
}

TEST(PageTarnObj, AddRefusesNameInUseAnywhereInPage) {
  NameRegistry registry;
  // Both collections share one registry, which is what makes the page's names common to every
  // kind.
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(&registry);
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>(&registry);
  ASSERT_EQ(vars->add(u"acct", u"", u"page", u"", u"NONE", u"int"), S_OK);
  // The refusal adds nothing, so the collection stays empty and "acct" still belongs to the
  // variable.
  EXPECT_EQ(objects->add(u"acct", u"C", u"", u"", u"page", u"", u"", u"", u"", u"", u""), E_FAIL);
  EXPECT_EQ(objects->length(), 0);
}

}  // namespace
}  // namespace vx
