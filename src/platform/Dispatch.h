#pragma once
// Late binding: IDispatch, and one shared implementation of it that serves any
// interface from a static table of its members.
//
// A class lists each automation interface's members once, as a table of
// `dispMember<&IFoo::Method>(u"Method", id, DispKind::...)` rows. The row's
// adapter is derived from the typed member itself, so the typed (dual) call and
// the late-bound call cannot drift apart. `DispatchImpl<IFoo, Table>` then
// answers GetIDsOfNames (names compared without regard to case, as automation
// does) and Invoke (arguments converted from variants, the result returned as
// a variant). The same table describes the interface to clients (ITypeInfo,
// and the module's type library): parameter types come from the typed
// member, parameter names from the row, so the description cannot drift.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/BStr.h"
#include "platform/ErrorInfo.h"
#include "platform/Unknown.h"
#include "platform/Variant.h"

namespace vx {

using DISPID = std::int32_t;
inline constexpr DISPID DISPID_UNKNOWN = -1;

// What a late-bound call asks of a member.
enum class InvokeKind : std::uint16_t { Method = 1, PropertyGet = 2, PropertyPut = 4 };

// What an automation exception tells the late-bound caller.
struct ExcepInfo {
  HRESULT scode = S_OK;
  BStr source;
  BStr description;
  BStr helpFile;
  std::uint32_t helpContext = 0;
};

struct ITypeInfo;

// The platform's late-binding interface. Its four members follow IUnknown's
// three in the platform's vtable order: GetTypeInfoCount, GetTypeInfo,
// GetIDsOfNames, Invoke.
struct IDispatch : IUnknown {
  static constexpr IID iid = GUID::parse("{00020400-0000-0000-C000-000000000046}");
  using Base = IUnknown;
  // 1 when the object describes its interface through GetTypeInfo, else 0.
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) noexcept = 0;
  // The description of the interface (index 0; locale ignored), one reference added.
  virtual HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t locale, ITypeInfo** info) noexcept = 0;
  // names[0] is the member's name; further names (named arguments) are not
  // supported and answer DISP_E_UNKNOWNNAME with DISPID_UNKNOWN.
  virtual HRESULT GetIDsOfNames(std::span<const std::u16string_view> names, DISPID* ids) noexcept = 0;
  // `args` are in call order (first argument first). Out-arguments are
  // by-reference variants. A member that raised an error answers
  // DISP_E_EXCEPTION and fills `excep` (when given) with its status and text.
  virtual HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result,
                         ExcepInfo* excep) noexcept = 0;

 protected:
  ~IDispatch() = default;
};

inline Variant::Variant(ComPtr<IDispatch> v) : value_(DispatchRef{ComPtr<IUnknown>(std::move(v))}) {}

// How a table row maps onto its typed member.
enum class DispKind : std::uint8_t {
  Method,          // a method; a last pointer parameter is its result
  MethodNoResult,  // a method whose pointer parameters are all by-reference out-arguments
  PropertyGet,     // a property read; the single pointer parameter is the value
  PropertyPut,     // a property write
};

// The automation type of a parameter, as a type description shows it.
enum class DispType : std::uint8_t {
  Text,      // a counted string (BSTR)
  Long,      // a 32-bit signed integer
  Variant,   // any variant
  Unknown,   // an object reference (IUnknown*)
  Dispatch,  // a dispatch interface (IDispatch*)
};

struct DispParam {
  DispType type;
  bool out;  // an out-argument (or the result), passed by reference
};

struct DispMember {
  std::u16string_view name;
  DISPID id;
  DispKind kind;
  // Calls the typed member on `self` (the interface pointer) with variant arguments.
  HRESULT (*call)(void* self, std::span<Variant> args, Variant* result);
  // Every parameter of the typed member, in order, the result (if any) last.
  std::span<const DispParam> params;
  // Names of the parameters a caller passes (all but a result and a property
  // put's value), separated by single spaces.
  std::u16string_view paramNames;

  // Whether the last typed parameter is the member's result rather than an argument.
  constexpr bool hasResult() const noexcept {
    return (kind == DispKind::Method || kind == DispKind::PropertyGet) && !params.empty() && params.back().out;
  }
  // The parameters a late-bound caller passes.
  constexpr std::span<const DispParam> arguments() const noexcept {
    return hasResult() ? params.first(params.size() - 1) : params;
  }
  // The name of argument `index` (from 0); empty for a property put's value.
  constexpr std::u16string_view paramName(std::size_t index) const noexcept {
    std::u16string_view rest = paramNames;
    for (std::size_t i = 0; i < index && !rest.empty(); ++i) {
      const std::size_t blank = rest.find(u' ');
      rest = blank == std::u16string_view::npos ? std::u16string_view() : rest.substr(blank + 1);
    }
    return rest.substr(0, rest.find(u' '));
  }
};

namespace detail {

// Conversion of one in-argument from a variant.
template <class P>
struct InArg;
template <>
struct InArg<const BStr&> {
  static HRESULT from(const Variant& v, BStr& out) {
    switch (v.type()) {
      case VarType::BStr: out = v.bstr(); return S_OK;
      case VarType::Empty: out = BStr(); return S_OK;
      default: return DISP_E_TYPEMISMATCH;
    }
  }
  using Stored = BStr;
};
template <>
struct InArg<const Variant&> {
  static HRESULT from(const Variant& v, Variant& out) {
    out = v;
    return S_OK;
  }
  using Stored = Variant;
};
template <>
struct InArg<IUnknown*> {
  static HRESULT from(const Variant& v, ComPtr<IUnknown>& out) {
    switch (v.type()) {
      case VarType::Unknown:
      case VarType::Dispatch: out = v.unknown(); return S_OK;
      case VarType::Empty: out = nullptr; return S_OK;
      default: return DISP_E_TYPEMISMATCH;
    }
  }
  using Stored = ComPtr<IUnknown>;
};
template <>
struct InArg<std::int32_t> {
  static HRESULT from(const Variant& v, std::int32_t& out) {
    switch (v.type()) {
      case VarType::I2: out = v.i2(); return S_OK;
      case VarType::I4: out = v.i4(); return S_OK;
      default: return DISP_E_TYPEMISMATCH;
    }
  }
  using Stored = std::int32_t;
};

template <class P>
decltype(auto) passIn(typename InArg<P>::Stored& stored) {
  if constexpr (std::is_same_v<P, IUnknown*>) {
    return stored.get();
  } else {
    return static_cast<P>(stored);
  }
}

// Conversion of one out-value to a variant.
template <class T>
struct OutArg;
template <>
struct OutArg<BStr> {
  static Variant to(BStr& v) { return Variant(std::move(v)); }
};
template <>
struct OutArg<std::int32_t> {
  static Variant to(std::int32_t& v) { return Variant(v); }
};
template <>
struct OutArg<IDispatch*> {
  static Variant to(IDispatch*& v) { return Variant(ComPtr<IDispatch>::adopt(std::exchange(v, nullptr))); }
};
template <>
struct OutArg<IUnknown*> {
  static Variant to(IUnknown*& v) { return Variant(ComPtr<IUnknown>::adopt(std::exchange(v, nullptr))); }
};

template <class P>
inline constexpr bool isOut = std::is_pointer_v<P> && !std::is_same_v<P, IUnknown*>;

template <class P, bool Out = isOut<P>>
struct StoredForImpl {
  using type = std::remove_pointer_t<P>;
};
template <class P>
struct StoredForImpl<P, false> {
  using type = typename InArg<P>::Stored;
};
template <class P>
using StoredFor = typename StoredForImpl<P>::type;

template <class Params, std::size_t N>
constexpr bool lastParamIsOut() {
  if constexpr (N == 0) {
    return false;
  } else {
    return isOut<std::tuple_element_t<N - 1, Params>>;
  }
}

template <auto Member>
struct MemberTraits;
template <class I, class... P, HRESULT (I::*M)(P...) noexcept>
struct MemberTraits<M> {
  using Interface = I;
  using Params = std::tuple<P...>;
  static constexpr std::size_t arity = sizeof...(P);
};

template <auto Member, DispKind Kind, class Self>
HRESULT callMember(void* self, std::span<Variant> args, Variant* result) {
  using Traits = MemberTraits<Member>;
  using I = Self;
  using Params = typename Traits::Params;
  constexpr std::size_t n = Traits::arity;
  constexpr bool lastIsResult =
      (Kind == DispKind::Method || Kind == DispKind::PropertyGet) && lastParamIsOut<Params, n>();
  constexpr std::size_t argCount = lastIsResult ? n - 1 : n;
  if (args.size() != argCount) return DISP_E_BADPARAMCOUNT;

  // Left as written: the formatter of this toolchain breaks a templated lambda called in place.
  // clang-format off
  return [&]<std::size_t... K>(std::index_sequence<K...>) -> HRESULT {
    std::tuple<StoredFor<std::tuple_element_t<K, Params>>...> stored{};
    HRESULT hr = S_OK;
    // Convert in-arguments, check that out-arguments are by reference.
    auto prepare = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
      if (failed(hr)) return;
      using P = std::tuple_element_t<J, Params>;
      if constexpr (isOut<P>) {
        if (J < argCount && !args[J].isByRef()) hr = DISP_E_TYPEMISMATCH;
      } else {
        hr = InArg<P>::from(args[J].target(), std::get<J>(stored));
      }
    };
    (prepare(std::integral_constant<std::size_t, K>{}), ...);
    if (failed(hr)) return hr;

    auto pass = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) -> decltype(auto) {
      using P = std::tuple_element_t<J, Params>;
      if constexpr (isOut<P>) {
        return &std::get<J>(stored);
      } else {
        return passIn<P>(std::get<J>(stored));
      }
    };
    hr = (static_cast<I*>(self)->*Member)(pass(std::integral_constant<std::size_t, K>{})...);

    // Hand back out-values, also after a failure (they are empty then).
    auto deliver = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
      using P = std::tuple_element_t<J, Params>;
      if constexpr (isOut<P>) {
        Variant v = OutArg<std::remove_pointer_t<P>>::to(std::get<J>(stored));
        if (J < argCount) {
          args[J].target() = std::move(v);
        } else if (result) {
          *result = std::move(v);
        }
      }
    };
    (deliver(std::integral_constant<std::size_t, K>{}), ...);
    (void)prepare, (void)pass, (void)deliver;  // members without parameters use none of them
    return hr;
  }(std::make_index_sequence<n>{});
  // clang-format on
}

// How each typed parameter appears in a type description.
template <class P>
struct ParamDescription;
template <>
struct ParamDescription<const BStr&> : std::integral_constant<DispType, DispType::Text> {};
template <>
struct ParamDescription<std::int32_t> : std::integral_constant<DispType, DispType::Long> {};
template <>
struct ParamDescription<const Variant&> : std::integral_constant<DispType, DispType::Variant> {};
template <>
struct ParamDescription<IUnknown*> : std::integral_constant<DispType, DispType::Unknown> {};
template <>
struct ParamDescription<BStr*> : std::integral_constant<DispType, DispType::Text> {};
template <>
struct ParamDescription<std::int32_t*> : std::integral_constant<DispType, DispType::Long> {};
template <>
struct ParamDescription<IDispatch**> : std::integral_constant<DispType, DispType::Dispatch> {};
template <>
struct ParamDescription<IUnknown**> : std::integral_constant<DispType, DispType::Unknown> {};

template <class Params>
struct ParamsOf;
template <class... P>
struct ParamsOf<std::tuple<P...>> {
  static constexpr std::array<DispParam, sizeof...(P)> value = {DispParam{ParamDescription<P>::value, isOut<P>}...};
};

constexpr std::size_t countNames(std::u16string_view names) {
  if (names.empty()) return 0;
  std::size_t count = 1;
  for (char16_t c : names) count += c == u' ' ? 1 : 0;
  return count;
}

}  // namespace detail

// One row of a dispatch table. `Self` is the interface the table serves (the
// pointer Invoke is called on); it defaults to the interface declaring Member.
// `paramNames` names the arguments a caller passes, separated by single
// spaces; a row whose names do not match the typed member's arguments in
// number fails to compile.
template <auto Member, class Self = typename detail::MemberTraits<Member>::Interface>
consteval DispMember dispMember(std::u16string_view name, DISPID id, DispKind kind,
                                std::u16string_view paramNames = {}) {
  using namespace detail;
  const std::span<const DispParam> params = ParamsOf<typename MemberTraits<Member>::Params>::value;
  DispMember row{name, id, kind, nullptr, params, paramNames};
  switch (kind) {
    case DispKind::Method: row.call = &callMember<Member, DispKind::Method, Self>; break;
    case DispKind::MethodNoResult: row.call = &callMember<Member, DispKind::MethodNoResult, Self>; break;
    case DispKind::PropertyGet: row.call = &callMember<Member, DispKind::PropertyGet, Self>; break;
    case DispKind::PropertyPut: row.call = &callMember<Member, DispKind::PropertyPut, Self>; break;
  }
  const std::size_t named = kind == DispKind::PropertyPut ? 0 : row.arguments().size();
  if (countNames(paramNames) != named) throw "dispMember: name every argument of the member, and nothing else";
  return row;
}

// Looks up the ids of names and invokes by id over one member table. Shared by
// every automation class.
HRESULT dispatchGetIDsOfNames(std::span<const DispMember> table, std::span<const std::u16string_view> names,
                              DISPID* ids) noexcept;
HRESULT dispatchInvoke(std::span<const DispMember> table, void* self, DISPID id, InvokeKind kind,
                       std::span<Variant> args, Variant* result, ExcepInfo* excep) noexcept;

// Describes an interface from its dispatch table: what GetTypeInfo answers and
// what the module's type library lists. `name` is the dual interface's name
// ("IPageVar"); the dispatch interface is named "_D" and the rest ("_DPageVar").
HRESULT makeTypeInfo(std::u16string_view name, const IID& iid, const IID& dispIid, std::span<const DispMember> table,
                     ITypeInfo** out) noexcept;

namespace detail {
template <class I>
constexpr IID dispIidOf() {
  if constexpr (HasDispIid<I>::value) {
    return I::dispIid;
  } else {
    return GUID_NULL;
  }
}
}  // namespace detail

// Base for a dual interface I: implements I's IDispatch members from
// Derived::dispatchTable(I*) — a static table of I's members — and I::kTypeName.
template <class Derived, class I>
struct DispatchImpl : I {
  HRESULT GetTypeInfoCount(std::uint32_t* count) noexcept override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t, ITypeInfo** info) noexcept override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return makeTypeInfo(I::kTypeName, I::iid, detail::dispIidOf<I>(), Derived::dispatchTable(static_cast<I*>(nullptr)),
                        info);
  }
  HRESULT GetIDsOfNames(std::span<const std::u16string_view> names, DISPID* ids) noexcept override {
    return dispatchGetIDsOfNames(Derived::dispatchTable(static_cast<I*>(nullptr)), names, ids);
  }
  HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result,
                 ExcepInfo* excep) noexcept override {
    return dispatchInvoke(Derived::dispatchTable(static_cast<I*>(nullptr)), static_cast<I*>(this), id, kind, args,
                          result, excep);
  }
};

// Convenience for late-bound callers: looks the name up and invokes it.
HRESULT invokeByName(IDispatch* target, std::u16string_view name, InvokeKind kind, std::span<Variant> args,
                     Variant* result, ExcepInfo* excep = nullptr) noexcept;

}  // namespace vx
