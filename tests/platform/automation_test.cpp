// The automation layer: QueryInterface and reference counting from the one
// template, late binding through a member table, variants and the class registry.
#include <gtest/gtest.h>

#include <array>

#include "platform/ClassRegistry.h"
#include "platform/CodePage.h"
#include "platform/Dispatch.h"
#include "platform/Resources.h"

namespace vx {
namespace {

// A test interface on IDispatch; iid and dispIid are the identifiers QueryInterface answers for
// it, and Base names the parent that IDispatch and IUnknown queries go through.
struct ICounter : IDispatch {
  static constexpr IID iid = GUID::parse("{11111111-2222-3333-4444-555555555555}");
  static constexpr std::u16string_view kTypeName = u"ICounter";
  // A second identifier that QueryInterface answers with the same IDispatch pointer, as the first
  // test checks.
  static constexpr IID dispIid = GUID::parse("{11111111-2222-3333-4444-666666666666}");
  using Base = IDispatch;
  virtual HRESULT get_total(std::int32_t* total) noexcept = 0;
  virtual HRESULT put_label(const BStr& label) noexcept = 0;
  virtual HRESULT Add(std::int32_t amount, const BStr& note, std::int32_t* total) noexcept = 0;
  virtual HRESULT Split(const BStr& text, BStr* head, BStr* tail) noexcept = 0;

 protected:
  // A protected destructor forbids deleting through an interface pointer; objects go only through
  // Release.
  ~ICounter() = default;
};

struct IOther : IUnknown {
  static constexpr IID iid = GUID::parse("{11111111-2222-3333-4444-777777777777}");
  using Base = IUnknown;

 protected:
  ~IOther() = default;
};

// Implements supplies QueryInterface and reference counting for both listed interfaces, and
// DispatchImpl answers ICounter's late-bound calls from dispatchTable.
class Counter final : public Implements<Counter, DispatchImpl<Counter, ICounter>, IOther> {
 public:
  // The comma expression stores the total, then yields S_OK; a null pointer gets E_POINTER.
  HRESULT get_total(std::int32_t* total) noexcept override { return total ? (*total = total_, S_OK) : E_POINTER; }
  HRESULT put_label(const BStr& label) noexcept override { return label_ = label, S_OK; }
  HRESULT Add(std::int32_t amount, const BStr& note, std::int32_t* total) noexcept override {
    total_ += amount;
    lastNote_ = note;
    // The amount is added even when `total` is null; only the status then becomes E_POINTER.
    return get_total(total);
  }
  // Splits at half the length, rounded down: "abcd" gives "ab" and "cd", and "abc" would give "a"
  // and "bc".
  HRESULT Split(const BStr& text, BStr* head, BStr* tail) noexcept override {
    if (!head || !tail) return E_POINTER;
    const auto& s = text.str();
    *head = BStr(s.substr(0, s.size() / 2));
    *tail = BStr(s.substr(s.size() / 2));
    return S_OK;
  }
  static std::span<const DispMember> dispatchTable(ICounter*) noexcept {
    // Each entry gives a name that calls match without regard to case, a dispatch id, a kind and
    // the parameter names separated by blanks; "total" has only a PropertyGet, so writing it fails
    // with DISP_E_MEMBERNOTFOUND.
    static constexpr std::array table = {
        dispMember<&ICounter::get_total>(u"total", 1, DispKind::PropertyGet),
        dispMember<&ICounter::put_label>(u"label", 2, DispKind::PropertyPut),
        dispMember<&ICounter::Add>(u"Add", 3, DispKind::Method, u"amount note"),
        dispMember<&ICounter::Split>(u"Split", 4, DispKind::MethodNoResult, u"text head tail"),
    };
    return table;
  }
  // Public so that the tests can see what late-bound calls stored.
  BStr label_, lastNote_;

 private:
  // The private destructor means only the final Release destroys a Counter.
  ~Counter() override = default;
  std::int32_t total_ = 0;
};

TEST(Automation, QueryInterfaceAnswersEveryListedInterfaceWithOneIdentity) {
  // Counted against a baseline, so the test checks only that its own object comes and goes.
  const auto before = LiveObjects::count();
  {
    ComPtr<Counter> counter = make<Counter>();
    // Both paths must lead to the same IUnknown pointer, the one identity all of the object's
    // interfaces share.
    ComPtr<IUnknown> viaCounter = counter.as<ICounter>().as<IUnknown>();
    ComPtr<IUnknown> viaOther = counter.as<IOther>().as<IUnknown>();
    EXPECT_EQ(viaCounter.get(), viaOther.get());
    EXPECT_TRUE(counter.as<IDispatch>());

    void* alias = nullptr;
    ASSERT_EQ(counter->QueryInterface(ICounter::dispIid, &alias), S_OK);  // the dispatch interface
    EXPECT_EQ(alias, static_cast<IDispatch*>(counter.as<ICounter>().get()));
    // QueryInterface added a reference to the raw pointer, which has to be released by hand.
    static_cast<IUnknown*>(alias)->Release();

    // A non-null starting value shows that a failed QueryInterface clears the out pointer.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(counter->QueryInterface(GUID::parse("{99999999-0000-0000-0000-000000000000}"), &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(counter->QueryInterface(IUnknown::iid, nullptr), E_POINTER);
    EXPECT_EQ(LiveObjects::count(), before + 1);
  }
  EXPECT_EQ(LiveObjects::count(), before);
}

TEST(Automation, LateBoundCallsConvertArgumentsAndResults) {
  ComPtr<Counter> counter = make<Counter>();
  IDispatch* d = counter.as<ICounter>().get();

  // The 16-bit argument is widened to Add's 32-bit amount.
  std::array<Variant, 2> args = {Variant(std::int16_t{5}), Variant(u"first")};
  Variant result;
  ASSERT_EQ(invokeByName(d, u"add", InvokeKind::Method, args, &result), S_OK);  // names ignore case
  EXPECT_EQ(result.i4(), 5);
  EXPECT_EQ(counter->lastNote_.str(), u"first");

  ASSERT_EQ(invokeByName(d, u"TOTAL", InvokeKind::PropertyGet, {}, &result), S_OK);
  EXPECT_EQ(result.i4(), 5);

  Variant label;  // an empty variant passes the null string
  ASSERT_EQ(invokeByName(d, u"label", InvokeKind::PropertyPut, {&label, 1}, nullptr), S_OK);
  EXPECT_TRUE(counter->label_.isNull());

  // By-reference out-arguments receive the values.
  Variant head, tail;
  // byRef variants point at `head` and `tail`, so Split's outputs land in them.
  std::array<Variant, 3> split = {Variant(u"abcd"), Variant::byRef(head), Variant::byRef(tail)};
  ASSERT_EQ(invokeByName(d, u"Split", InvokeKind::Method, split, nullptr), S_OK);
  EXPECT_EQ(head.bstr().str(), u"ab");
  EXPECT_EQ(tail.bstr().str(), u"cd");
}

TEST(Automation, LateBoundCallsRejectBadCalls) {
  ComPtr<Counter> counter = make<Counter>();
  IDispatch* d = counter.as<ICounter>().get();
  Variant result;
  struct Row {
    const char* why;
    std::u16string_view name;
    InvokeKind kind;
    std::vector<Variant> args;
    HRESULT expected;
  };
  const Row rows[] = {
      {"unknown member", u"Multiply", InvokeKind::Method, {}, DISP_E_UNKNOWNNAME},
      {"too few arguments", u"Add", InvokeKind::Method, {Variant(std::int32_t{1})}, DISP_E_BADPARAMCOUNT},
      {"text where an integer is expected",
       u"Add",
       InvokeKind::Method,
       {Variant(u"x"), Variant(u"y")},
       DISP_E_TYPEMISMATCH},
      {"out-argument not by reference",
       u"Split",
       InvokeKind::Method,
       {Variant(u"a"), Variant(), Variant()},
       DISP_E_TYPEMISMATCH},
      {"read-only property written",
       u"total",
       InvokeKind::PropertyPut,
       {Variant(std::int32_t{1})},
       DISP_E_MEMBERNOTFOUND},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::vector<Variant> args = row.args;
    EXPECT_EQ(invokeByName(d, row.name, row.kind, args, &result), row.expected);
  }
}

// Classes a client creates through the registry: one holds the module while it
// lives, like every object, one opts out of that explicitly.
class CreatableThing final : public Implements<CreatableThing, IOther> {
 public:
  static constexpr CLSID clsid = GUID::parse("{11111111-2222-3333-4444-999999999991}");

 private:
  ~CreatableThing() override = default;
  // Friendship gives the template access to the private destructor.
  friend class Implements<CreatableThing, IOther>;
};
class LockFreeThing final : public Implements<LockFreeThing, IOther> {
 public:
  static constexpr CLSID clsid = GUID::parse("{11111111-2222-3333-4444-999999999992}");
  // Opting out: objects of this class leave the module's lock count alone.
  static constexpr bool kHoldsModuleLock = false;

 private:
  ~LockFreeThing() override = default;
  friend class Implements<LockFreeThing, IOther>;
};

TEST(Automation, ClassRegistryCreatesByClassAndProgIdAndCountsModuleLocks) {
  static constexpr CLSID kClsid = GUID::parse("{11111111-2222-3333-4444-888888888888}");
  // Registers Counter under a class identifier and a ProgID, with createObject<Counter> as its
  // maker.
  ClassRegistry::instance().add(kClsid, u"Test.Counter.1", &createObject<Counter>);
  CLSID found;
  ASSERT_EQ(ClassRegistry::instance().clsidFromProgId(u"Test.Counter.1", &found), S_OK);
  EXPECT_EQ(found, kClsid);
  ComPtr<ICounter> created;
  ASSERT_EQ(ClassRegistry::instance().create(kClsid, &created), S_OK);
  EXPECT_TRUE(created);
  ComPtr<ICounter> missing;
  EXPECT_EQ(ClassRegistry::instance().create(GUID::parse("{00000000-0000-0000-0000-000000000001}"), &missing),
            REGDB_E_CLASSNOTREG);

  // Counts are compared with this baseline, since other objects can already hold the module.
  const long locks = Module::lockCount();
  {
    // A ModuleLock raises the count for its scope, and while any lock is held canUnloadNow answers
    // S_FALSE.
    ModuleLock lock;
    EXPECT_EQ(Module::canUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(Module::lockCount(), locks);

  // Every object holds the module while it lives, however it is made and
  // whether or not its class is creatable (Counter is not); one whose class
  // opts out does not.
  ClassRegistry::instance().add<CreatableThing>(u"Test.Creatable.1");
  ClassRegistry::instance().add<LockFreeThing>(u"Test.LockFree.1");
  {
    ComPtr<IOther> first;
    ASSERT_EQ(ClassRegistry::instance().create(CreatableThing::clsid, &first), S_OK);
    const ComPtr<CreatableThing> second = make<CreatableThing>();
    // One object from the registry and one from make each add one: baseline plus two.
    EXPECT_EQ(Module::lockCount(), locks + 2);
    ComPtr<IOther> free;
    ASSERT_EQ(ClassRegistry::instance().create(LockFreeThing::clsid, &free), S_OK);
    EXPECT_EQ(Module::lockCount(), locks + 2);
    const ComPtr<Counter> counter = make<Counter>();
    // The LockFreeThing added nothing; the Counter adds the third.
    EXPECT_EQ(Module::lockCount(), locks + 3);
  }
  // All four are released at the end of the scope, and the count returns to the baseline.
  EXPECT_EQ(Module::lockCount(), locks);
}

TEST(Automation, GuidsParseAndPrintInRegistryForm) {
  // Lower-case hex digits are read; toString prints them in upper case.
  constexpr GUID g = GUID::parse("{A5A50717-0000-43ce-B710-87D698556C44}");
  EXPECT_EQ(g.toString(), "{A5A50717-0000-43CE-B710-87D698556C44}");

  // The run-time reader reads what the compile-time one reads, and leaves its
  // output alone for anything else.
  const GUID unchanged = GUID::parse("{11111111-2222-3333-4444-555555555555}");
  const struct {
    std::string_view text;
    bool reads;
  } rows[] = {
      {"{A5A50717-0000-43ce-B710-87D698556C44}", true},
      {"{a5a50717-0000-43CE-b710-87d698556c44}", true},
      {"A5A50717-0000-43CE-B710-87D698556C44", false},     // no braces
      {"{A5A50717-0000-43CE-B710-87D698556C44}x", false},  // a character after it
      {"{A5A50717-0000-43CE-B710-87D698556C4}", false},    // a digit short
      {"{A5A50717-0000-43CE-B710-87D698556C4G}", false},   // not a hex digit
      {"{A5A50717-0000-43CE+B710-87D698556C44}", false},   // a dash missing
      {"", false},
  };
  for (const auto& row : rows) {
    // Starting from a known value shows that a failed read leaves `out` untouched.
    GUID out = unchanged;
    EXPECT_EQ(GUID::fromString(row.text, &out), row.reads) << row.text;
    EXPECT_EQ(out, row.reads ? g : unchanged) << row.text;
  }
}

TEST(Automation, CountedStringsTellNullFromEmpty) {
  EXPECT_TRUE(BStr().isNull());
  EXPECT_FALSE(BStr(u"").isNull());
  EXPECT_TRUE(BStr(u"").empty());
  const BStr null;
  EXPECT_EQ(null.str(), u"");
  // The null string and the empty string compare unequal, although both give an empty str().
  EXPECT_FALSE(BStr() == BStr(u""));
  const char16_t* none = nullptr;
  EXPECT_TRUE(BStr(none).isNull());
}

TEST(Automation, StringResourcesAndLeadBytes) {
  EXPECT_EQ(loadString(IDS_UNIQUE_NAME_PREFIX), u"vx_id");
  EXPECT_EQ(loadString(IDS_PARAM_PREFIX), u"pageParam");
  // An identifier with no string gives the empty string.
  EXPECT_EQ(loadString(999), u"");
  EXPECT_FALSE(isDbcsLeadByte(0x81));  // the default code page has no lead bytes
  {
    // Shift-JIS has lead bytes, 0x81 among them, while 0x41 stays a single byte; the code page
    // applies only inside this scope.
    ScopedCodePage sjis(CodePage::kShiftJis);
    EXPECT_TRUE(isDbcsLeadByte(0x81));
    EXPECT_FALSE(isDbcsLeadByte(0x41));
  }
  // With the scope left, the default code page is back.
  EXPECT_FALSE(isDbcsLeadByte(0x81));
}

}  // namespace
}  // namespace vx
