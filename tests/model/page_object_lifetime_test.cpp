// Page objects that a client still holds after their collection let go of
// them, and the count of live objects, for every kind.
#include <gtest/gtest.h>

#include <functional>

#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"
#include "model/ServerEvent.h"

namespace vx {
namespace {

// Adds objects named "a" and "b", removes "a" while holding it, then clears
// the collection and drops it while holding "b". The held objects keep
// answering, no longer touch the page's names, and all go with their last
// reference.
template <class Collection>
void expectHeldObjectsOutliveRemoval(HRESULT (*add)(Collection&, std::u16string_view)) {
  const auto baseline = LiveObjects::count();
  {
    NameRegistry registry;
    ComPtr<IDispatch> heldA, heldB;
    {
      ComPtr<Collection> collection = make<Collection>(&registry);
      ASSERT_EQ(add(*collection, u"a"), S_OK);
      ASSERT_EQ(add(*collection, u"b"), S_OK);
      ASSERT_EQ(collection->item(Variant(u"a"), heldA.put()), S_OK);
      ASSERT_EQ(collection->item(Variant(u"b"), heldB.put()), S_OK);
      ASSERT_TRUE(heldA && heldB);

      ASSERT_EQ(collection->remove(BStr(u"a")), S_OK);
      EXPECT_EQ(collection->remove(BStr(u"a")), E_FAIL);
      EXPECT_TRUE(registry.isFree(u"a"));
      // Renaming a removed object changes neither it nor the page's names.
      Variant newName(u"renamed");
      ASSERT_EQ(invokeByName(heldA.get(), u"name", InvokeKind::PropertyPut, {&newName, 1}, nullptr), S_OK);
      EXPECT_TRUE(registry.isFree(u"renamed"));
      ASSERT_EQ(collection->removeAll(), S_OK);
      EXPECT_EQ(registry.size(), 0u);
    }
    // The collection is gone; both objects still answer.
    for (auto& [held, name] : {std::pair{heldA.get(), u"a"}, std::pair{heldB.get(), u"b"}}) {
      Variant result;
      ASSERT_EQ(invokeByName(held, u"name", InvokeKind::PropertyGet, {}, &result), S_OK);
      EXPECT_EQ(result.bstr().str(), name);
    }
  }
  EXPECT_EQ(LiveObjects::count(), baseline);
}

TEST(PageObjectLifetime, HeldObjectsOutliveRemovalForEveryKind) {
  struct Row {
    const char* kind;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"parameters",
       [] {
         expectHeldObjectsOutliveRemoval<CPageParamCollection>(
             [](CPageParamCollection& c, std::u16string_view name) { return c.add(name, u"1"); });
       }},
      {"variables",
       [] {
         expectHeldObjectsOutliveRemoval<CPageVarCollection>([](CPageVarCollection& c, std::u16string_view name) {
           return c.add(name, u"1", u"page", u"", u"NONE", u"int");
         });
       }},
      {"component objects",
       [] {
         expectHeldObjectsOutliveRemoval<CPageTarnObjCollection>(
             [](CPageTarnObjCollection& c, std::u16string_view name) {
               return c.add(name, u"C", u"s", u"", u"page", u"", u"Constant", u"u", u"Constant", u"p", u"");
             });
       }},
      {"server events",
       [] {
         expectHeldObjectsOutliveRemoval<CServerEventsCollection>(
             [](CServerEventsCollection& c, std::u16string_view name) { return c.add(name, u"x()"); });
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    row.check();
  }
}

}  // namespace
}  // namespace vx
