// Late binding answers what the typed call answers, for every kind of page
// object: each property reached by name and by its typed member meets the
// other, and the dispatch table holds nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "links/LinkArg.h"
#include "model/ModelTestSupport.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"
#include "model/ServerEvent.h"

namespace vx {
namespace {

using testing::TypedProperty;

// The object the collection holds first, through interface I.
template <class I, class Collection>
ComPtr<I> firstItem(Collection& collection) {
  // Index 0 goes in as a 32-bit integer Variant. The item comes back as IDispatch and is then
  // viewed through I, which each caller checks with ASSERT_TRUE before use.
  ComPtr<IDispatch> item;
  EXPECT_EQ(collection.item(Variant(std::int32_t{0}), item.put()), S_OK);
  return item.as<I>();
}

// Each row builds one kind of collection holding a single item. It hands that object, its static
// dispatch table and its text properties to the shared check. The ids listed must equal the
// DISPIDs the table gives each name.
TEST(LateBinding, AnswersWhatTheTypedCallAnswersForEveryKind) {
  struct Row {
    const char* kind;
    std::function<void(NameRegistry&)> check;
  };
  const Row rows[] = {
      {"parameter",
       [](NameRegistry& registry) {
         ComPtr<CPageParamCollection> params = make<CPageParamCollection>(&registry);
         ASSERT_EQ(params->add(u"p", u""), S_OK);
         ComPtr<IPageParam> param = firstItem<IPageParam>(*params);
         ASSERT_TRUE(param);
         using I = IPageParam;
         // Both parameter properties unescape: a put of "late&amp;name" by name is answered by the
         // typed getter as "late&name".
         const TypedProperty<I> properties[] = {
             {u"name", 1, &I::get_name, &I::put_name, true},
             {u"value", 2, &I::get_value, &I::put_value, true},
         };
         // The table must hold exactly four rows, a get and a put for each of the two properties.
         testing::expectLateBindingMatchesTyped<I>(param.get(), CPageParam::dispatchTable(nullptr), properties);
       }},
      {"variable",
       [](NameRegistry& registry) {
         ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(&registry);
         // The arguments are name, value, lifetime, session name, client access and type, in the
         // order the model text tests pass them.
         ASSERT_EQ(vars->add(u"v", u"", u"page", u"", u"NONE", u""), S_OK);
         ComPtr<IPageVar> variable = firstItem<IPageVar>(*vars);
         ASSERT_TRUE(variable);
         using I = IPageVar;
         // Only name and value decode character references; the other four answer the stored text.
         // Six properties mean the table must hold twelve rows.
         const TypedProperty<I> properties[] = {
             {u"name", 1, &I::get_name, &I::put_name, true},
             {u"value", 2, &I::get_value, &I::put_value, true},
             {u"lifeTime", 3, &I::get_lifeTime, &I::put_lifeTime, false},
             {u"sessionName", 4, &I::get_sessionName, &I::put_sessionName, false},
             {u"clientAccess", 5, &I::get_clientAccess, &I::put_clientAccess, false},
             {u"type", 6, &I::get_type, &I::put_type, false},
         };
         testing::expectLateBindingMatchesTyped<I>(variable.get(), CPageVar::dispatchTable(nullptr), properties);
       }},
      {"component object",
       [](NameRegistry& registry) {
         ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>(&registry);
         // Every field starts empty; the check overwrites each one, both by name and by typed
         // call.
         ASSERT_EQ(objects->add(u"t", u"", u"", u"", u"", u"", u"", u"", u"", u"", u""), S_OK);
         ComPtr<IPageTarnObj> object = firstItem<IPageTarnObj>(*objects);
         ASSERT_TRUE(object);
         using I = IPageTarnObj;
         // No property unescapes: every getter answers the stored text.
         const TypedProperty<I> properties[] = {
             {u"name", 1, &I::get_name, &I::put_name, false},
             {u"componentName", 2, &I::get_componentName, &I::put_componentName, false},
             {u"serverName", 3, &I::get_serverName, &I::put_serverName, false},
             {u"interfaceName", 4, &I::get_interfaceName, &I::put_interfaceName, false},
             {u"lifeTime", 5, &I::get_lifeTime, &I::put_lifeTime, false},
             {u"sessionName", 6, &I::get_sessionName, &I::put_sessionName, false},
             {u"userBinding", 7, &I::get_userBinding, &I::put_userBinding, false},
             {u"userName", 8, &I::get_userName, &I::put_userName, false},
             {u"passwordBinding", 9, &I::get_passwordBinding, &I::put_passwordBinding, false},
             {u"password", 10, &I::get_password, &I::put_password, false},
             {u"profileName", 11, &I::get_profileName, &I::put_profileName, false},
         };
         // Eleven properties, so the table must hold twenty-two rows.
         testing::expectLateBindingMatchesTyped<I>(object.get(), CPageTarnObj::dispatchTable(nullptr), properties);
       }},
      {"server event",
       [](NameRegistry& registry) {
         ComPtr<CServerEventsCollection> events = make<CServerEventsCollection>(&registry);
         ASSERT_EQ(events->add(u"Validate", u""), S_OK);
         ComPtr<IServerEvent> event = firstItem<IServerEvent>(*events);
         ASSERT_TRUE(event);
         using I = IServerEvent;
         const TypedProperty<I> properties[] = {
             {u"name", 1, &I::get_name, &I::put_name, false},
             {u"value", 2, &I::get_value, &I::put_value, false},
         };
         // Its two methods (Read, Write) follow the properties in the table.
         const std::span<const DispMember> table = CServerEvent::dispatchTable(nullptr);
         // Six rows: a get and a put for each of the two properties, followed by the two methods.
         // Passing only the first four keeps the helper's count of two rows per property true.
         ASSERT_EQ(table.size(), 6u);
         testing::expectLateBindingMatchesTyped<I>(event.get(), table.first(4), properties);
       }},
      {"link argument",
       [](NameRegistry&) {
         // Made without a registry, unlike the other kinds, since link argument names are stored
         // as given.
         ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
         ASSERT_EQ(links->AddLinkArg(BStr(u"a"), BStr(u"1"), BStr(u"Constant")), S_OK);
         ComPtr<ILinkArg> argument = firstItem<ILinkArg>(*links);
         ASSERT_TRUE(argument);
         using I = ILinkArg;
         // Stored as given: names are not registered anywhere, texts are not unescaped.
         const TypedProperty<I> properties[] = {
             {u"name", 1, &I::get_name, &I::put_name, false},
             {u"valueBinding", 2, &I::get_valueBinding, &I::put_valueBinding, false},
             {u"valueArg", 3, &I::get_valueArg, &I::put_valueArg, false},
         };
         // Three properties and six rows; none of them decodes character references.
         testing::expectLateBindingMatchesTyped<I>(argument.get(), CLinkArg::dispatchTable(nullptr), properties);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // A fresh registry for each row, so the names one check writes cannot collide with another
    // kind's.
    NameRegistry registry;
    row.check(registry);
  }
}

}  // namespace
}  // namespace vx
