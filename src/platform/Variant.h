#pragma once
// The automation variant: the value type of late-bound arguments and results.
#include <cstdint>
#include <variant>

#include "platform/BStr.h"
#include "platform/Unknown.h"

namespace vx {

struct IDispatch;

// Type tags with the platform's numbers, so that callers can switch on them.
enum class VarType : std::uint16_t {
  Empty = 0,
  I2 = 2,
  I4 = 3,
  BStr = 8,
  Dispatch = 9,
  Bool = 11,
  Unknown = 13,
};

class Variant {
 public:
  Variant() = default;
  Variant(std::int16_t v) : value_(v) {}
  Variant(std::int32_t v) : value_(v) {}
  Variant(bool v) : value_(v) {}
  Variant(BStr v) : value_(std::move(v)) {}
  Variant(const char16_t* v) : value_(BStr(v)) {}
  Variant(std::u16string v) : value_(BStr(std::move(v))) {}
  Variant(ComPtr<IDispatch> v);
  Variant(ComPtr<IUnknown> v) : value_(UnknownRef{std::move(v)}) {}

  // A by-reference variant that reads and writes `target`; used for
  // out-arguments of late-bound calls.
  static Variant byRef(Variant& target) {
    Variant v;
    v.value_ = &target;
    return v;
  }

  VarType type() const noexcept;
  bool isByRef() const noexcept { return std::holds_alternative<Variant*>(value_); }
  // The variant a by-reference variant points at; the variant itself otherwise.
  Variant& target() noexcept { return isByRef() ? *std::get<Variant*>(value_) : *this; }
  const Variant& target() const noexcept { return isByRef() ? *std::get<Variant*>(value_) : *this; }

  // Accessors for a variant of exactly that type (not by reference).
  std::int16_t i2() const { return std::get<std::int16_t>(value_); }
  std::int32_t i4() const { return std::get<std::int32_t>(value_); }
  bool boolean() const { return std::get<bool>(value_); }
  const BStr& bstr() const { return std::get<BStr>(value_); }
  ComPtr<IDispatch> dispatch() const;
  ComPtr<IUnknown> unknown() const;  // for Unknown and Dispatch variants

 private:
  struct DispatchRef {
    ComPtr<IUnknown> p;  // holds an IDispatch* seen as IUnknown*
  };
  struct UnknownRef {
    ComPtr<IUnknown> p;
  };
  std::variant<std::monostate, std::int16_t, std::int32_t, bool, BStr, DispatchRef, UnknownRef, Variant*> value_;
};

}  // namespace vx
