#include "model/PageParam.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(PageParam, LateBoundPropertiesMatchTypedOnes) {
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

  Variant newValue(u"7");
  ASSERT_EQ(invokeByName(item.get(), u"value", InvokeKind::PropertyPut, {&newValue, 1}, nullptr), S_OK);
  ComPtr<IPageParam> typed = item.as<IPageParam>();
  ASSERT_TRUE(typed);
  BStr value;
  ASSERT_EQ(typed->get_value(&value), S_OK);
  EXPECT_EQ(value.str(), u"7");

  Variant length;
  ASSERT_EQ(invokeByName(params.get(), u"length", InvokeKind::PropertyGet, {}, &length), S_OK);
  EXPECT_EQ(length.i4(), 1);
  EXPECT_EQ(invokeByName(params.get(), u"nosuch", InvokeKind::Method, {}, nullptr), DISP_E_UNKNOWNNAME);
}

TEST(PageParam, RemovedObjectStaysAliveForItsHolder) {
  const auto before = LiveObjects::count();
  {
    ComPtr<CPageParamCollection> params = make<CPageParamCollection>();
    params->add(u"a", u"1");
    ComPtr<IDispatch> held;
    params->item(Variant(u"a"), held.put());
    ASSERT_EQ(params->remove(BStr(u"a")), S_OK);
    EXPECT_EQ(params->remove(BStr(u"a")), E_FAIL);
    Variant name;
    ASSERT_EQ(invokeByName(held.get(), u"name", InvokeKind::PropertyGet, {}, &name), S_OK);
    EXPECT_EQ(name.bstr().str(), u"a");
  }
  EXPECT_EQ(LiveObjects::count(), before);
}

}  // namespace
}  // namespace vx
