/*
 * Checks how a component object derives its Java type, and that adding one refuses a name that
 * another collection of the page already holds. The type is the interface name when that is not
 * empty, else the component name. In either case only the first separator ("::" or "/") becomes a
 * dot.
 */
#include "model/PageTarnObj.h"

#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "model/PageVar.h"

namespace vx {
namespace {

TEST(ComponentObject, JavaTypeComesFromInterfaceElseComponent) {
  struct Row {
    std::u16string_view componentName;
    std::u16string_view interfaceName;
    std::u16string_view javaType;
  };
  const Row rows[] = {
      {u"Bank/Account", u"", u"Bank.Account"},
      {u"Bank/Account", u"Bank::IAccount", u"Bank.IAccount"},  // the interface wins
      {u"a/b/c", u"", u"a.b/c"},                               // only the first separator
      {u"", u"a::b::c", u"a.b::c"},
      {u"Account", u"", u"Account"},
      {u"Bank/Account", u"IAccount", u"IAccount"},
      {u"", u"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(std::u16string(row.componentName) + u" | " + std::u16string(row.interfaceName)));
    ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>();
    // The second and fourth arguments are the component and interface names, so the row "a/b/c"
    // comes out as "a.b/c".
    ASSERT_EQ(objects->add(u"t", row.componentName, u"", row.interfaceName, u"page", u"", u"Constant", u"", u"Constant",
                           u"", u""),
              S_OK);
    EXPECT_EQ(static_cast<CPageTarnObj&>(objects->at(0)).javaType(), row.javaType);
  }
}

TEST(ComponentObject, AddRefusesNameInUseAnywhereInPage) {
  NameRegistry registry;
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(&registry);
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>(&registry);
  // Both collections share one registry, so "acct" taken by the variable blocks the component
  // object.
  ASSERT_EQ(vars->add(u"acct", u"", u"page", u"", u"NONE", u"int"), S_OK);
  EXPECT_EQ(objects->add(u"acct", u"C", u"", u"", u"page", u"", u"", u"", u"", u"", u""), E_FAIL);
  EXPECT_EQ(objects->length(), 0);
}

}  // namespace
}  // namespace vx
