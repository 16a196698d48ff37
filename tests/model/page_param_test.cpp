#include "model/PageParam.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Late binding finds names in any case; the collection answers its shared
// members by name too (what the typed calls answer: late_binding_test.cpp).
TEST(PageParam, LateBoundNamesInAnyCaseAndCollectionMembers) {
  ComPtr<CPageParamCollection> params = make<CPageParamCollection>();
  ASSERT_EQ(params->add(u"id", u"a&amp;b"), S_OK);
  ComPtr<IDispatch> item;
  Variant key(std::int32_t{0});
  ASSERT_EQ(params->item(key, item.put()), S_OK);
  ASSERT_TRUE(item);

  Variant result;
  ASSERT_EQ(invokeByName(item.get(), u"VALUE", InvokeKind::PropertyGet, {}, &result), S_OK);
  ASSERT_EQ(result.type(), VarType::BStr);
  EXPECT_EQ(result.bstr().str(), u"a&b");  // unescaped for the caller

  Variant length;
  ASSERT_EQ(invokeByName(params.get(), u"length", InvokeKind::PropertyGet, {}, &length), S_OK);
  EXPECT_EQ(length.i4(), 1);
  EXPECT_EQ(invokeByName(params.get(), u"nosuch", InvokeKind::Method, {}, nullptr), DISP_E_UNKNOWNNAME);
}

}  // namespace
}  // namespace vx
