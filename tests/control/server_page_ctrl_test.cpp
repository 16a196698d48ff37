/*
 * Checks CVXServerPageCtrl through its typed methods and through late-bound IDispatch calls: the
 * one name registry shared by parameters, variables and component objects, the naming of unnamed
 * entries, the Write/Read text format, the error guard and error information, interface answers,
 * per-interface safety options, class registration and object lifetimes. The helpers at the top
 * read names back in collection order and fill the long AddTarnObject argument list. Nearly every
 * test builds a fresh control with make<>, so the numbering counters start from zero. Tests that
 * inspect error information first clear it with setErrorInfo(nullptr), so getErrorInfo sees only
 * what the call under test raised.
 */
#include "control/ServerPageCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/EmbeddingInterfaceIds.h"
#include "module/ModuleClasses.h"

namespace vx {
namespace {

// Collects names by index, so a comparison checks insertion order as well as content; an empty
// collection gives an empty vector.
std::vector<std::u16string> namesOf(const CServerPageObjectsCollection& collection) {
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < collection.size(); ++i) names.push_back(collection.at(i).name());
  return names;
}

// The page's server events as a client reaches them: through the events property.
const CServerPageObjectsCollection& eventsOf(CVXServerPageCtrl& control) {
  // The local ComPtr drops its reference on return, so the returned reference is valid only while
  // the control lives.
  ComPtr<IDispatch> events;
  EXPECT_EQ(control.get_events(events.put()), S_OK);
  // A null cast result means the property answered some other kind of object; throwing fails the
  // test instead of dereferencing null.
  const auto* collection = dynamic_cast<const CServerPageObjectsCollection*>(events.get());
  if (!collection) throw std::runtime_error("the events property answers no collection");
  return *collection;  // the control keeps holding it
}

// A failed call is recorded by EXPECT_EQ, but whatever the BStr holds is still returned.
std::u16string uniqueName(CVXServerPageCtrl& control, const BStr& prefix) {
  BStr name;
  EXPECT_EQ(control.GetUniqueName(prefix, &name), S_OK);
  return name.str();
}

// Fixes every AddTarnObject argument except the object name and the component name, eleven
// arguments in all, so tests vary only the naming.
HRESULT addComponent(CVXServerPageCtrl& control, const BStr& name, const BStr& componentName) {
  return control.AddTarnObject(name, componentName, u"srv", {}, u"page", {}, u"Constant", {}, u"Constant", {}, {});
}

TEST(ServerPageCtrl, GetUniqueNameSkipsNamesInUseWithoutEnteringAny) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  // A null prefix and an empty prefix both fall back to the default prefix vx_id.
  EXPECT_EQ(uniqueName(*control, BStr()), u"vx_id_0");
  EXPECT_EQ(uniqueName(*control, u""), u"vx_id_0");
  EXPECT_EQ(uniqueName(*control, u"price"), u"price");
  EXPECT_EQ(uniqueName(*control, u"price"), u"price");  // nothing was entered
  ASSERT_EQ(control->AddVariable(u"price", u"1", u"page", {}, u"NONE"), S_OK);
  // Once "price" is taken, the first suffix tried is _0; the next line takes that, so the probe
  // moves on to _1.
  EXPECT_EQ(uniqueName(*control, u"price"), u"price_0");
  ASSERT_EQ(control->AddVariable(u"price_0", u"1", u"page", {}, u"NONE"), S_OK);
  EXPECT_EQ(uniqueName(*control, u"price"), u"price_1");
  // A parameter taking vx_id_0 moves the default probe too, which shows that one registry covers
  // parameters and variables alike.
  ASSERT_EQ(control->AddParameter(u"vx_id_0", {}), S_OK);
  EXPECT_EQ(uniqueName(*control, {}), u"vx_id_1");
}

TEST(ServerPageCtrl, UnnamedParametersAndVariablesAreAlwaysNumbered) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  // A null name and an empty name both count as unnamed.
  ASSERT_EQ(control->AddParameter({}, u"a"), S_OK);
  ASSERT_EQ(control->AddParameter(u"", u"b"), S_OK);
  ASSERT_EQ(control->AddVariable({}, u"1", u"page", {}, u"NONE"), S_OK);
  ASSERT_EQ(control->AddVariable2(u"", u"2", u"page", {}, u"NONE", u"int"), S_OK);
  // Parameters and variables keep separate counters, since both start at _0.
  EXPECT_EQ(namesOf(control->pageParameters()), (std::vector<std::u16string>{u"pageParam_0", u"pageParam_1"}));
  EXPECT_EQ(namesOf(control->pageVariables()), (std::vector<std::u16string>{u"pageVar_0", u"pageVar_1"}));

  // The untyped add stores an empty type, the typed one its data type.
  std::u16string type = u"unchanged";
  // typeOf writes its out-argument only when the name is found.
  control->pageVariables().typeOf(u"pageVar_0", type);
  EXPECT_EQ(type, u"");
  control->pageVariables().typeOf(u"pageVar_1", type);
  EXPECT_EQ(type, u"int");
  control->pageVariables().typeOf(u"nosuch", type);
  EXPECT_EQ(type, u"int");  // no such variable: left as it was
}

TEST(ServerPageCtrl, UnnamedComponentObjectsAreNamedAfterTheirComponent) {
  struct Row {
    const char16_t* componentName;
    std::u16string first, second;
  };
  // Each row traces the naming: "Store/Cart" keeps the text after the last slash, "Cart", and the
  // second unnamed object then gets "Cart_0"; an empty component name falls back to
  // "tarnComponent".
  const Row rows[] = {
      {u"Store/Cart", u"Cart", u"Cart_0"},
      {u"Cart", u"Cart", u"Cart_0"},  // no slash: the whole component name
      {u"a/b/Cart", u"Cart", u"Cart_0"},
      {u"", u"tarnComponent", u"tarnComponent_0"},
      {u"Store/", u"", u"_0"},  // ends in "/": starts from the empty text
  };
  // A fresh control per row, so each row's naming starts without earlier names in the registry.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(row.componentName)));
    ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
    ASSERT_EQ(addComponent(*control, u"", row.componentName), S_OK);
    // The second add is unnamed too, this time through a null name, and is suffixed because the
    // first one took the bare name.
    ASSERT_EQ(addComponent(*control, BStr(), row.componentName), S_OK);
    EXPECT_EQ(namesOf(control->componentObjects()), (std::vector<std::u16string>{row.first, row.second}));
  }
}

TEST(ServerPageCtrl, NamesAreUniqueAcrossAllCollections) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  ASSERT_EQ(control->AddParameter(u"x", u"1"), S_OK);
  // E_FAIL means taken and S_OK means free, the reverse of a plain yes/no boolean.
  EXPECT_EQ(control->IsUniqueName(u"x"), E_FAIL);
  EXPECT_EQ(control->IsUniqueName(u"X"), S_OK);  // names compare case-sensitively
  // Each add under a taken name fails with E_FAIL and stores nothing, as the sizes below confirm.
  EXPECT_EQ(control->AddParameter(u"x", u"2"), E_FAIL);
  EXPECT_EQ(control->AddVariable(u"x", u"1", u"page", {}, u"NONE"), E_FAIL);
  EXPECT_EQ(control->AddVariable2(u"x", u"1", u"page", {}, u"NONE", u"int"), E_FAIL);
  EXPECT_EQ(addComponent(*control, u"x", u"Store/Cart"), E_FAIL);
  EXPECT_EQ(control->pageParameters().size(), 1u);
  EXPECT_EQ(control->pageVariables().size(), 0u);
  EXPECT_EQ(control->componentObjects().size(), 0u);

  // Once the parameter is removed through its collection, the name is free again.
  ComPtr<IDispatch> params;
  ASSERT_EQ(control->get_parameters(params.put()), S_OK);
  // Removing through the collection frees the name in the control's registry, so the collection
  // and the control share that registry.
  ASSERT_EQ(params.as<IPageParamCollection>()->remove(u"x"), S_OK);
  EXPECT_EQ(control->IsUniqueName(u"x"), S_OK);
  EXPECT_EQ(control->AddVariable(u"x", u"1", u"page", {}, u"NONE"), S_OK);
}

TEST(ServerPageCtrl, EventsTakeAnyNameAndDoNotCountForIsEmpty) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  // A new control is empty; IsEmpty answers S_OK for empty and E_FAIL otherwise.
  EXPECT_EQ(control->IsEmpty(), S_OK);
  ASSERT_EQ(control->AddEvent(u"Validate", u"check()"), S_OK);
  // Events accept duplicate, empty and null names, unlike the other three kinds.
  ASSERT_EQ(control->AddEvent(u"Validate", u"again()"), S_OK);  // in use
  ASSERT_EQ(control->AddEvent(u"", u"x"), S_OK);
  ASSERT_EQ(control->AddEvent(BStr(), u"y"), S_OK);
  EXPECT_EQ(namesOf(eventsOf(*control)), (std::vector<std::u16string>{u"Validate", u"Validate", u"", u""}));
  // Four events still leave the page empty: IsEmpty looks only at parameters, variables and
  // component objects.
  EXPECT_EQ(control->IsEmpty(), S_OK);
  EXPECT_EQ(control->IsUniqueName(u"Validate"), E_FAIL);  // appending still entered the name

  struct Row {
    const char* what;
    std::function<HRESULT(CVXServerPageCtrl&)> add;
  };
  // Each kind added alone to a fresh page makes it non-empty.
  const Row rows[] = {
      {"parameter", [](CVXServerPageCtrl& c) { return c.AddParameter(u"p", {}); }},
      {"variable", [](CVXServerPageCtrl& c) { return c.AddVariable(u"v", {}, u"page", {}, u"NONE"); }},
      {"component object", [](CVXServerPageCtrl& c) { return addComponent(c, u"t", u"A/B"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ComPtr<CVXServerPageCtrl> page = make<CVXServerPageCtrl>();
    ASSERT_EQ(row.add(*page), S_OK);
    EXPECT_EQ(page->IsEmpty(), E_FAIL);
  }
}

// The model of the object model text's worked example, added out of order to
// show that Write puts parameters, then variables, then component objects.
void addExampleModel(CVXServerPageCtrl& control) {
  // ASSERT_EQ inside a void helper returns only from the helper, so the caller keeps running after
  // a failed add. The last argument, "profile", has no field in the expected text.
  ASSERT_EQ(control.AddTarnObject(u"acct", u"Bank/Account", u"srv1", u"", u"page", u"", u"Constant", u"guest",
                                  u"Session Variable", u"pwdVar", u"profile"),
            S_OK);
  // Written as var('count''5''S''cnt''RW''int'): scope "session" becomes S and access "Read/
  // Write" becomes RW.
  ASSERT_EQ(control.AddVariable2(u"count", u"5", u"session", u"cnt", u"Read/ Write", u"int"), S_OK);
  ASSERT_EQ(control.AddParameter(u"id", u"7"), S_OK);
  ASSERT_EQ(control.AddEvent(u"Validate", u"check()"), S_OK);  // events are not written
}

// Fields are quoted and placed side by side with no separator, so '''' is an empty field between
// two others; the scope "page" becomes P and "Constant" becomes C.
constexpr std::u16string_view kExampleText =
    u"param('id''7')var('count''5''S''cnt''RW''int')"
    u"tarn('acct''Bank/Account''srv1''''P''''C''guest''S''pwdVar')";

TEST(ServerPageCtrl, WriteAndReadRoundTripTheModel) {
  ComPtr<CVXServerPageCtrl> source = make<CVXServerPageCtrl>();
  addExampleModel(*source);
  BStr text;
  ASSERT_EQ(source->Write(&text), S_OK);
  EXPECT_EQ(text.view(), kExampleText);

  ComPtr<CVXServerPageCtrl> target = make<CVXServerPageCtrl>();
  // The target starts with a parameter and an event, so the checks below show that Read clears
  // everything before reading.
  ASSERT_EQ(target->AddParameter(u"old", {}), S_OK);
  ASSERT_EQ(target->AddEvent(u"Validate", u"x"), S_OK);
  ASSERT_EQ(target->Read(text), S_OK);
  // After a full read, the position equals the text's length in UTF-16 units.
  EXPECT_EQ(target->lastReadPosition(), text.length());
  EXPECT_EQ(namesOf(target->pageParameters()), std::vector<std::u16string>{u"id"});
  EXPECT_EQ(namesOf(target->pageVariables()), std::vector<std::u16string>{u"count"});
  EXPECT_EQ(namesOf(target->componentObjects()), std::vector<std::u16string>{u"acct"});
  EXPECT_EQ(eventsOf(*target).size(), 0u);  // cleared with the rest
  EXPECT_EQ(target->IsUniqueName(u"old"), S_OK);
  EXPECT_EQ(target->IsUniqueName(u"acct"), E_FAIL);  // read names enter the registry
  BStr again;
  ASSERT_EQ(target->Write(&again), S_OK);
  // Writing the model that was read gives exactly the same text again.
  EXPECT_EQ(again.view(), kExampleText);
}

TEST(ServerPageCtrl, EmptyModelWritesAndReadsTheEmptyText) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  BStr text;
  ASSERT_EQ(control->Write(&text), S_OK);
  // An empty model writes a non-null, empty BStr rather than a null one.
  EXPECT_FALSE(text.isNull());
  EXPECT_EQ(text.view(), u"");

  // Both the written empty text and a null BStr are read; the model is filled again before each
  // read, so each read has something to clear.
  for (const BStr& empty : {text, BStr()}) {
    addExampleModel(*control);
    ASSERT_EQ(control->Read(empty), S_OK);
    EXPECT_EQ(control->IsEmpty(), S_OK);
    EXPECT_EQ(eventsOf(*control).size(), 0u);
    EXPECT_EQ(control->IsUniqueName(u"acct"), S_OK);
  }
}

TEST(ServerPageCtrl, ReadStopsAtTheFirstFaultAndKeepsWhatWasRead) {
  struct Row {
    std::u16string_view text;
    HRESULT status;
    std::size_t params, variables;
    std::size_t position;  // where the reader stopped
  };
  // Positions count UTF-16 units. For example, "param('a''1')" is 13 units and "foo(" adds 4,
  // giving 17; in "param('a" the reader stops at 6, the apostrophe of the unclosed field.
  const Row rows[] = {
      // The quote behind an unknown keyword's "(" starts no keyword.
      {u"foo('a')", E_FAIL, 0, 0, 4},
      {u"param('a''1')foo('b')", E_FAIL, 1, 0, 17},
      // An unknown keyword with an empty record fails at its ")".
      {u"foo()", E_FAIL, 0, 0, 4},
      // An unknown keyword is skipped; reading goes on behind its "(".
      {u"bar(param('a''1')", S_OK, 1, 0, 17},
      {u" \r\n\t param ('a' '1' ) \n var('x''''P''''N')  ", S_OK, 1, 1, 44},
      // A record without its ")" is discarded.
      {u"param('a''1')var('x''''P''''N'", E_FAIL, 1, 0, 30},
      // A field without its closing apostrophe.
      {u"param('a", E_FAIL, 0, 0, 6},
      // Text after the last record that is no keyword.
      {u"param('a''1'))", E_FAIL, 1, 0, 13},
      {u"   ", S_OK, 0, 0, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(row.text)));
    ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
    // A variable is added first so every row can show the model was cleared, whether the read
    // fails or not.
    ASSERT_EQ(control->AddVariable(u"old", {}, u"page", {}, u"NONE"), S_OK);
    EXPECT_EQ(control->Read(BStr(row.text)), row.status);
    // Records read before a fault stay in the model, so a failed Read can leave a partial model.
    EXPECT_EQ(control->pageParameters().size(), row.params);
    EXPECT_EQ(control->pageVariables().size(), row.variables);
    EXPECT_EQ(control->lastReadPosition(), row.position);
    EXPECT_EQ(control->IsUniqueName(u"old"), S_OK);  // the model was cleared first
  }
}

TEST(ServerPageCtrl, NullOutArgumentsAreRejected) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  // Every out-pointer is checked, including each of the two out-arguments of
  // GetInterfaceSafetyOptions.
  EXPECT_EQ(control->Write(nullptr), E_INVALIDARG);
  EXPECT_EQ(control->GetUniqueName(u"a", nullptr), E_INVALIDARG);
  EXPECT_EQ(control->get_variables(nullptr), E_INVALIDARG);
  EXPECT_EQ(control->get_parameters(nullptr), E_INVALIDARG);
  EXPECT_EQ(control->get_tarnObjects(nullptr), E_INVALIDARG);
  EXPECT_EQ(control->get_events(nullptr), E_INVALIDARG);
  std::uint32_t options = 0;
  EXPECT_EQ(control->GetInterfaceSafetyOptions(IDispatch::iid, nullptr, &options), E_INVALIDARG);
  EXPECT_EQ(control->GetInterfaceSafetyOptions(IDispatch::iid, &options, nullptr), E_INVALIDARG);
}

TEST(ServerPageCtrl, WriteThatRunsOutOfMemoryReportsIt) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  addExampleModel(*control);
  // A cap one unit below the exact text length makes Write fail.
  control->limitWrittenText(kExampleText.size() - 1);

  // Clears the thread's error information so getErrorInfo reports only what Write raises.
  setErrorInfo(nullptr);
  BStr text;
  EXPECT_EQ(control->Write(&text), E_OUTOFMEMORY);
  // On failure the out-argument is left null, not partly filled.
  EXPECT_TRUE(text.isNull());
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(getErrorInfo(&info), S_OK);
  GUID raisedBy;
  BStr description, source;
  info->GetGUID(&raisedBy);
  info->GetDescription(&description);
  info->GetSource(&source);
  // The error names the control's typed interface as its source interface, and the module name as
  // its source text.
  EXPECT_EQ(raisedBy, IVXServerPage::iid);
  EXPECT_EQ(description.view(), kOutOfMemoryText);
  EXPECT_EQ(source.view(), kModuleName);

  // Late-bound callers see an automation exception with the same status and text.
  ExcepInfo excep;
  Variant result;
  // Through Invoke the same failure becomes DISP_E_EXCEPTION, with the status carried in scode.
  EXPECT_EQ(invokeByName(control.get(), u"Write", InvokeKind::Method, {}, &result, &excep), DISP_E_EXCEPTION);
  EXPECT_EQ(excep.scode, E_OUTOFMEMORY);
  EXPECT_EQ(excep.description.view(), kOutOfMemoryText);

  // A cap equal to the exact length is enough, so the limit is inclusive.
  control->limitWrittenText(kExampleText.size());
  EXPECT_EQ(control->Write(&text), S_OK);
  EXPECT_EQ(text.view(), kExampleText);
}

// Walks the whole dispatch table: every member is reached by name, under its
// id, with the arguments of its typed twin, and does what the typed call does.
TEST(ServerPageCtrl, EveryMemberAnswersByName) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  ComPtr<IDispatch> late = control.as<IDispatch>();
  ASSERT_TRUE(late);
  Variant outA, outB;  // targets of by-reference out-arguments
  BStr typedA, typedB;
  // The typed generator statuses are taken first on the empty control, and the late-bound rows
  // must match them whatever they are.
  const HRESULT typedJsp = control->GenerateJSP(nullptr, nullptr, u"page", &typedA, &typedB);
  const HRESULT typedJs = control->GenerateJavaScript(nullptr, nullptr, &typedA);

  // Compares object identity: the property must hand out the very collection the typed accessor
  // returns, not a copy. It captures by reference, which is fine because the control outlives the
  // rows.
  auto collectionIs = [&](const CServerPageObjectsCollection& expected) {
    return [&expected](CVXServerPageCtrl&, const Variant& result) {
      ASSERT_EQ(result.type(), VarType::Dispatch);
      EXPECT_EQ(dynamic_cast<const CServerPageObjectsCollection*>(result.dispatch().get()), &expected);
    };
  };
  auto nothingElse = [](CVXServerPageCtrl&, const Variant&) {};
  struct Row {
    std::u16string_view name;
    DISPID id;
    InvokeKind kind;
    std::vector<Variant> args;
    HRESULT status;
    std::function<void(CVXServerPageCtrl&, const Variant&)> check;
  };
  // Rows run in order on one control, so later rows see earlier effects. "p" is taken before
  // IsUniqueName("p") fails; AddEvent still accepts "p"; GetUniqueName("p") then yields p_0;
  // IsEmpty fails on the filled model; Read clears it all. The lower-case and upper-case spellings
  // show that GetIDsOfNames ignores case.
  const std::vector<Row> rows = {
      {u"AddParameter",
       103,
       InvokeKind::Method,
       {Variant(u"p"), Variant(u"1")},
       S_OK,
       [](CVXServerPageCtrl& c, const Variant&) {
         EXPECT_EQ(namesOf(c.pageParameters()), std::vector<std::u16string>{u"p"});
       }},
      {u"AddVariable",
       101,
       InvokeKind::Method,
       {Variant(u""), Variant(u"1"), Variant(u"page"), Variant(), Variant(u"NONE")},
       S_OK,
       [](CVXServerPageCtrl& c, const Variant&) {
         // An empty name through Invoke is numbered just as in the typed call.
         EXPECT_EQ(namesOf(c.pageVariables()), std::vector<std::u16string>{u"pageVar_0"});
       }},
      {u"addvariable2",
       111,
       InvokeKind::Method,
       {Variant(u"w"), Variant(u"1"), Variant(u"page"), Variant(), Variant(u"NONE"), Variant(u"long")},
       S_OK,
       [](CVXServerPageCtrl& c, const Variant&) {
         std::u16string type;
         c.pageVariables().typeOf(u"w", type);
         EXPECT_EQ(type, u"long");
       }},
      {u"AddTarnObject",
       102,
       InvokeKind::Method,
       {Variant(), Variant(u"Store/Cart"), Variant(u"srv"), Variant(), Variant(u"page"), Variant(),
        Variant(u"Constant"), Variant(u"u"), Variant(u"Constant"), Variant(u"pw"), Variant(u"prof")},
       S_OK,
       [](CVXServerPageCtrl& c, const Variant&) {
         // A null name through Invoke gives the object the text after the slash in its component
         // name.
         EXPECT_EQ(namesOf(c.componentObjects()), std::vector<std::u16string>{u"Cart"});
       }},
      {u"AddEvent",
       104,
       InvokeKind::Method,
       {Variant(u"p"), Variant(u"go()")},
       S_OK,
       [](CVXServerPageCtrl& c, const Variant&) { EXPECT_EQ(eventsOf(c).size(), 1u); }},
      {u"IsUniqueName", 100, InvokeKind::Method, {Variant(u"p")}, E_FAIL, nothingElse},
      {u"ISUNIQUENAME", 100, InvokeKind::Method, {Variant(u"q")}, S_OK, nothingElse},
      {u"GetUniqueName",
       107,
       InvokeKind::Method,
       {Variant(u"p")},
       S_OK,
       [](CVXServerPageCtrl&, const Variant& r) { EXPECT_EQ(r.bstr().view(), u"p_0"); }},
      {u"variables", 1, InvokeKind::PropertyGet, {}, S_OK, collectionIs(control->pageVariables())},
      {u"parameters", 2, InvokeKind::PropertyGet, {}, S_OK, collectionIs(control->pageParameters())},
      {u"tarnObjects", 3, InvokeKind::PropertyGet, {}, S_OK, collectionIs(control->componentObjects())},
      {u"events", 4, InvokeKind::PropertyGet, {}, S_OK, collectionIs(eventsOf(*control))},
      {u"IsEmpty", 110, InvokeKind::Method, {}, E_FAIL, nothingElse},
      {u"Write",
       105,
       InvokeKind::Method,
       {},
       S_OK,
       [](CVXServerPageCtrl&, const Variant& r) {
         // The untyped variable is written with an empty sixth field, ''; the last AddTarnObject
         // argument, "prof", does not appear.
         EXPECT_EQ(r.bstr().view(),
                   u"param('p''1')var('pageVar_0''1''P''''N''')var('w''1''P''''N''long')"
                   u"tarn('Cart''Store/Cart''srv''''P''''C''u''C''pw')");
       }},
      {u"Read",
       106,
       InvokeKind::Method,
       {Variant(u"var('r''''P''''N')")},
       S_OK,
       [](CVXServerPageCtrl& c, const Variant&) {
         // Read replaced all variables, and cleared the event added by the AddEvent row.
         EXPECT_EQ(namesOf(c.pageVariables()), std::vector<std::u16string>{u"r"});
         EXPECT_EQ(eventsOf(c).size(), 0u);
       }},
      // The generators are reached with their in- and out-arguments.
      {u"GenerateJSP",
       108,
       InvokeKind::Method,
       {Variant(), Variant(), Variant(u"page"), Variant::byRef(outA), Variant::byRef(outB)},
       typedJsp,
       nothingElse},
      {u"GenerateJavaScript", 109, InvokeKind::Method, {Variant(), Variant()}, typedJs, nothingElse},
  };

  std::set<DISPID> reached;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(row.name)));
    DISPID id = DISPID_UNKNOWN;
    const std::u16string_view names[] = {row.name};
    ASSERT_EQ(late->GetIDsOfNames(names, &id), S_OK);
    EXPECT_EQ(id, row.id);
    // A fresh copy per call, so the row's arguments stay as written.
    std::vector<Variant> args = row.args;
    Variant result;
    EXPECT_EQ(late->Invoke(id, row.kind, args, &result, nullptr), row.status);
    row.check(*control, result);
    reached.insert(id);
  }
  std::set<DISPID> table;
  for (const DispMember& m : CVXServerPageCtrl::dispatchTable(nullptr)) table.insert(m.id);
  // Set equality proves that every id in the dispatch table was reached and that no row used an id
  // outside it.
  EXPECT_EQ(reached, table);

  // Arguments that do not fit the member are refused before it runs.
  std::vector<Variant> tooFew = {Variant(u"only")};
  // One argument where AddParameter takes two is refused by count.
  EXPECT_EQ(late->Invoke(103, InvokeKind::Method, tooFew, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
  std::vector<Variant> notByRef = {Variant(), Variant(), Variant(u"p"), Variant(), Variant()};
  // GenerateJSP's last two arguments must be by-reference out-arguments; plain values are refused
  // as a type mismatch.
  EXPECT_EQ(late->Invoke(108, InvokeKind::Method, notByRef, nullptr, nullptr), DISP_E_TYPEMISMATCH);
  // The variables property has no setter, so a put on its id is not found.
  EXPECT_EQ(late->Invoke(1, InvokeKind::PropertyPut, tooFew, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
}

// A test-only automation member that raises whatever the test asks for inside
// the shared guard, so that every row of the guard's error table can be raised.
struct IRaiser : IDispatch {
  // An identifier of its own, so that error information raised by Raise can be told apart from the
  // control's.
  static constexpr IID iid = GUID::parse("{A5A5FFFF-0000-4000-8000-000000000001}");
  static constexpr std::u16string_view kTypeName = u"IRaiser";
  using Base = IDispatch;
  virtual HRESULT Raise() noexcept = 0;

 protected:
  // A protected destructor prevents deleting through an interface pointer; lifetime goes through
  // reference counting.
  ~IRaiser() = default;
};

class Raiser final : public Implements<Raiser, DispatchImpl<Raiser, IRaiser>> {
 public:
  // Set per row before Raise runs; it is called inside the guard.
  std::function<void()> raise;
  HRESULT Raise() noexcept override {
    // The iid passed to guarded becomes the GUID recorded in any error information.
    return guarded(IRaiser::iid, [&] {
      raise();
      return S_OK;
    });
  }
  // A single member, Raise, under id 1, so invokeByName can reach it late-bound.
  static std::span<const DispMember> dispatchTable(IRaiser*) noexcept {
    static constexpr std::array table = {dispMember<&IRaiser::Raise>(u"Raise", 1, DispKind::Method)};
    return table;
  }

 private:
  ~Raiser() override = default;
};

TEST(ServerPageCtrl, GuardTurnsRaisedErrorsIntoStatusesAndErrorInformation) {
  struct Row {
    const char* what;
    std::function<void()> raise;
    HRESULT status;
    bool hasInfo;
    std::u16string description, source, helpFile;
    std::uint32_t helpContext;
  };
  // Statuses trace from the code a DispatchError carries: 5 gives 0x80040205, 0x10 gives
  // 0x80040210 and 1 gives 0x80040201. An AutomationError yields only its status, and with no
  // error information a late-bound call returns that status directly.
  const Row rows[] = {
      {"automation error: its status, no error information", [] { throw AutomationError(E_POINTER); }, E_POINTER, false,
       u"", u"", u"", 0},
      {"dispatch error with help file", [] { throw DispatchError(5, u"Bad value", u"VXSource", u"own.hlp", 42); },
       static_cast<HRESULT>(0x80040205u), true, u"Bad value", u"VXSource", u"own.hlp", 42},
      {"dispatch error with help context only: the module's help file",
       [] { throw DispatchError(0x10, u"No file", u"Src", u"", 9); }, static_cast<HRESULT>(0x80040210u), true,
       u"No file", u"Src", std::u16string(kModuleHelpFile), 9},
      {"dispatch error without help", [] { throw DispatchError(1, u"Plain"); }, static_cast<HRESULT>(0x80040201u), true,
       u"Plain", u"", u"", 0},
      {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, true, std::u16string(kOutOfMemoryText),
       std::u16string(kModuleName), u"", 0},
      {"any other exception", [] { throw std::runtime_error("boom"); }, E_UNEXPECTED, true,
       std::u16string(kInternalFailureText), std::u16string(kModuleName), u"", 0},
      {"not even an exception", [] { throw 42; }, E_UNEXPECTED, true, std::u16string(kInternalFailureText),
       std::u16string(kModuleName), u"", 0},
  };
  // One Raiser serves every row; only its raise function is swapped.
  ComPtr<Raiser> raiser = make<Raiser>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    raiser->raise = row.raise;

    // Cleared per row so one row's error information cannot leak into the next.
    setErrorInfo(nullptr);
    EXPECT_EQ(raiser->Raise(), row.status);
    ComPtr<IErrorInfo> info;
    // getErrorInfo answers S_FALSE when no error information is set.
    ASSERT_EQ(getErrorInfo(&info), row.hasInfo ? S_OK : S_FALSE);
    if (row.hasInfo) {
      GUID raisedBy;
      BStr description, source, helpFile;
      // Preset to a value no row expects, so a getter that failed to write would show.
      std::uint32_t helpContext = 7777;
      info->GetGUID(&raisedBy);
      info->GetDescription(&description);
      info->GetSource(&source);
      info->GetHelpFile(&helpFile);
      info->GetHelpContext(&helpContext);
      EXPECT_EQ(raisedBy, IRaiser::iid);
      EXPECT_EQ(description.str(), row.description);
      EXPECT_EQ(source.str(), row.source);
      EXPECT_EQ(helpFile.str(), row.helpFile);
      EXPECT_EQ(helpContext, row.helpContext);
    }

    ExcepInfo excep;
    const HRESULT lateStatus = invokeByName(raiser.get(), u"Raise", InvokeKind::Method, {}, nullptr, &excep);
    if (row.hasInfo) {
      EXPECT_EQ(lateStatus, DISP_E_EXCEPTION);
      EXPECT_EQ(excep.scode, row.status);
      EXPECT_EQ(excep.description.str(), row.description);
      EXPECT_EQ(excep.helpContext, row.helpContext);
    } else {
      EXPECT_EQ(lateStatus, row.status);
    }
  }
  // Cleared so later tests start without this test's error information.
  setErrorInfo(nullptr);
}

TEST(ServerPageCtrl, AnswersItsInterfacesAndSupportsErrorInfoForTheDualOne) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  IUnknown* identity = control->identity();
  // Every answered interface must lead back to the same identity IUnknown.
  for (const IID& iid : {IUnknown::iid, IDispatch::iid, IVXServerPage::iid, IVXServerPage::dispIid, IObjectSafety::iid,
                         ISupportErrorInfo::iid}) {
    SCOPED_TRACE(iid.toString());
    ComPtr<IUnknown> answered;
    ASSERT_EQ(control->QueryInterface(iid, answered.putVoid()), S_OK);
    EXPECT_EQ(answered.as<IUnknown>().get(), identity);
  }
  ComPtr<IUnknown> none;
  // IPersist is refused here, although the safety options below still report on it.
  EXPECT_EQ(control->QueryInterface(embedding::IID_IPersist, none.putVoid()), E_NOINTERFACE);

  ComPtr<ISupportErrorInfo> support = control.as<ISupportErrorInfo>();
  // Only the typed interface supports error information; its dispinterface identifier does not.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IVXServerPage::iid), S_OK);
  for (const IID& other : {IVXServerPage::dispIid, IDispatch::iid, IObjectSafety::iid, IUnknown::iid}) {
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(other), S_FALSE) << other.toString();
  }
}

TEST(ServerPageCtrl, ReportsSafetyOptionsPerInterface) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  ComPtr<IObjectSafety> safety = control.as<IObjectSafety>();
  ASSERT_TRUE(safety);
  struct GetRow {
    const char* name;
    IID iid;
    HRESULT status;
    std::uint32_t supported, enabled;
  };
  // Every embedding interface reports the same supported and enabled values, IPersist reports its
  // own, and the control's own interface and IUnknown are not answered.
  const GetRow gets[] = {
      {"IDispatch", IDispatch::iid, S_OK, 15, 6},
      {"IPersistStorage", embedding::IID_IPersistStorage, S_OK, 15, 6},
      {"IPersistMemory", embedding::IID_IPersistMemory, S_OK, 15, 6},
      {"IPersistStreamInit", embedding::IID_IPersistStreamInit, S_OK, 15, 6},
      {"IPersistPropertyBag", embedding::IID_IPersistPropertyBag, S_OK, 15, 6},
      {"IOleObject", embedding::IID_IOleObject, S_OK, 15, 6},
      {"IViewObjectEx", embedding::IID_IViewObjectEx, S_OK, 15, 6},
      {"IDataObject", embedding::IID_IDataObject, S_OK, 15, 6},
      {"IOleInPlaceObjectWindowless", embedding::IID_IOleInPlaceObjectWindowless, S_OK, 15, 6},
      {"IOleInPlaceActiveObject", embedding::IID_IOleInPlaceActiveObject, S_OK, 15, 6},
      {"IOleCache", embedding::IID_IOleCache, S_OK, 15, 6},
      {"IOleControl", embedding::IID_IOleControl, S_OK, 15, 6},
      {"IProvideClassInfo2", embedding::IID_IProvideClassInfo2, S_OK, 15, 6},
      {"ISpecifyPropertyPages", embedding::IID_ISpecifyPropertyPages, S_OK, 15, 6},
      {"IPropertyNotifySink", embedding::IID_IPropertyNotifySink, S_OK, 15, 6},
      {"IQuickActivate", embedding::IID_IQuickActivate, S_OK, 15, 6},
      {"IPointerInactive", embedding::IID_IPointerInactive, S_OK, 15, 6},
      {"IPersist", embedding::IID_IPersist, S_OK, 3, 0},
      {"IVXServerPage: not an embedding interface", IVXServerPage::iid, E_NOINTERFACE, 0, 0},
      {"IUnknown", IUnknown::iid, E_NOINTERFACE, 0, 0},
  };
  for (const GetRow& row : gets) {
    SCOPED_TRACE(row.name);
    // Preset so a call that wrote nothing would show; the values are checked only on S_OK.
    std::uint32_t supported = 99, enabled = 99;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(row.iid, &supported, &enabled), row.status);
    if (row.status == S_OK) {
      EXPECT_EQ(supported, row.supported);
      EXPECT_EQ(enabled, row.enabled);
    }
  }

  // Applied in order to one control; `after` is the enabled options then.
  struct SetRow {
    const char* why;
    IID iid;
    std::uint32_t mask, enabled;
    HRESULT status;
    std::uint32_t after;
  };
  // One enabled value is shared by all interfaces: 0x1 set through IDispatch plus 0x6 through
  // IPersistStorage gives 0x7. Refused rows leave it at 0x7. Bit 0x10 fails with E_FAIL before the
  // interface is looked at, and the last row replaces all masked bits, 0x7 becoming 0x8.
  const SetRow sets[] = {
      {"nothing both masked and enabled: success, no change", IDispatch::iid, 0, 0xF, S_OK, 0},
      {"enable the untrusted-caller bit", IDispatch::iid, 0x3, 0x1, S_OK, 0x1},
      {"other bits keep their state", embedding::IID_IPersistStorage, 0x6, 0x6, S_OK, 0x7},
      {"clearing alone is a no-op, since only masked enabled bits count", IDispatch::iid, 0x1, 0x0, S_OK, 0x7},
      {"a bit above the four safety bits", IDispatch::iid, 0x12, 0x12, E_FAIL, 0x7},
      {"the unknown bit is tested before the interface", IUnknown::iid, 0x10, 0x10, E_FAIL, 0x7},
      {"IPersist refuses", embedding::IID_IPersist, 0x1, 0x1, E_FAIL, 0x7},
      {"an interface the control knows nothing of", IUnknown::iid, 0x1, 0x1, E_NOINTERFACE, 0x7},
      {"masked bits are replaced by the enabled ones", embedding::IID_IOleObject, 0xF, 0x8, S_OK, 0x8},
  };
  for (const SetRow& row : sets) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(row.iid, row.mask, row.enabled), row.status);
    EXPECT_EQ(control->safetyOptions(), row.after);
  }
}

TEST(ServerPageCtrl, IsCreatedThroughTheRegistryAndHoldsTheModule) {
  // Registering twice must not add a second class under the same identifier.
  registerServerPageClasses();
  registerServerPageClasses();  // again: still one class under that identifier

  CLSID clsid;
  // The ProgID resolves to the control's class identifier.
  ASSERT_EQ(ClassRegistry::instance().clsidFromProgId(u"VXSERVERPAGE.VXServerPageCtrl.10", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VXServerPageCtrl);

  const long locksBefore = Module::lockCount();
  const auto objectsBefore = LiveObjects::count();
  {
    ComPtr<IVXServerPage> byClsid;
    ASSERT_EQ(ClassRegistry::instance().create(CLSID_VXServerPageCtrl, &byClsid), S_OK);
    ComPtr<IDispatch> byProgId;
    ASSERT_EQ(ClassRegistry::instance().create(clsid, &byProgId), S_OK);
    // Each create gives a distinct object, even for the same class.
    EXPECT_NE(byClsid.as<IUnknown>().get(), byProgId.as<IUnknown>().get());  // a new object per request
    // Each control holds the module, and so do the collections it owns.
    EXPECT_GE(Module::lockCount(), locksBefore + 2);
    EXPECT_EQ(Module::canUnloadNow(), S_FALSE);
    ASSERT_EQ(byClsid->AddParameter(u"p", u"1"), S_OK);
  }
  // Once both controls are released, the lock count and the live-object count return to their
  // earlier values.
  EXPECT_EQ(Module::lockCount(), locksBefore);
  EXPECT_EQ(LiveObjects::count(), objectsBefore);
}

TEST(ServerPageCtrl, CollectionsAndObjectsHeldByAClientOutliveTheControl) {
  const auto before = LiveObjects::count();
  {
    // The collection and a removed item are held by the client beyond the control's scope.
    ComPtr<IPageVarCollection> variables;
    ComPtr<IPageVar> removed;
    {
      ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
      addExampleModel(*control);
      ASSERT_EQ(control->AddVariable(u"a", u"1", u"page", {}, u"NONE"), S_OK);
      ComPtr<IDispatch> collection;
      ASSERT_EQ(control->get_variables(collection.put()), S_OK);
      variables = collection.as<IPageVarCollection>();
      ASSERT_TRUE(variables);

      ComPtr<IDispatch> item;
      ASSERT_EQ(variables->item(Variant(u"a"), item.put()), S_OK);
      removed = item.as<IPageVar>();
      ASSERT_EQ(variables->remove(u"a"), S_OK);
      // Removing through the collection frees the name in the control's registry while the control
      // still lives.
      EXPECT_EQ(control->IsUniqueName(u"a"), S_OK);
    }
    // The removed variable still answers, and renaming it reaches no registry.
    BStr name;
    ASSERT_EQ(removed->get_name(&name), S_OK);
    EXPECT_EQ(name.view(), u"a");
    // Renaming a removed variable succeeds and enters nothing in any registry.
    EXPECT_EQ(removed->put_name(u"b"), S_OK);

    // The collection lives on without the control's registry.
    std::int32_t length = 0;
    ASSERT_EQ(variables->get_length(&length), S_OK);
    // Only "count" from the example model is left after "a" was removed.
    EXPECT_EQ(length, 1);
    ComPtr<IDispatch> count;
    ASSERT_EQ(variables->item(Variant(u"count"), count.put()), S_OK);
    ASSERT_TRUE(count);
    // Renaming and removing still succeed with the control gone.
    EXPECT_EQ(count.as<IPageVar>()->put_name(u"renamed"), S_OK);
    EXPECT_EQ(variables->remove(u"count"), S_OK);
    EXPECT_EQ(variables->removeAll(), S_OK);
  }
  // Releasing the client's last references brings the live-object count back to where it was.
  EXPECT_EQ(LiveObjects::count(), before);
}

TEST(ServerPageCtrl, FreedNumberedNameIsTakenAgain) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  // Ten unnamed variables take pageVar_0 through pageVar_9.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(control->AddVariable({}, {}, u"page", {}, u"NONE"), S_OK);
  ComPtr<IDispatch> variables;
  ASSERT_EQ(control->get_variables(variables.put()), S_OK);
  // Frees number 5 and shifts the later variables down one index.
  ASSERT_EQ(variables.as<IPageVarCollection>()->remove(u"pageVar_5"), S_OK);
  ASSERT_EQ(control->AddVariable({}, {}, u"page", {}, u"NONE"), S_OK);
  ASSERT_EQ(control->AddVariable({}, {}, u"page", {}, u"NONE"), S_OK);
  const std::vector<std::u16string> names = namesOf(control->pageVariables());
  ASSERT_EQ(names.size(), 11u);
  // The next unnamed variable fills the gap, pageVar_5, at index 9 because removal shifted the
  // rest; the one after it gets pageVar_10.
  EXPECT_EQ(names[9], u"pageVar_5");
  EXPECT_EQ(names[10], u"pageVar_10");
}

}  // namespace
}  // namespace vx
