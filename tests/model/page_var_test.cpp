#include "model/PageVar.h"

#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "model/PageParam.h"

namespace vx {
namespace {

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
      {u"a&b", u"int"},     {u"a&amp;b", u"unchanged"},  // the stored, escaped name is not what is compared
      {u"x", u"long"},                                   // the first match wins
      {u"X", u"unchanged"},                              // exact comparison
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
