#pragma once
// The one shape of an automation text property of interface I. A read answers
// E_INVALIDARG for a null out-pointer (as every member of the automation
// interfaces does) and otherwise the text that `read` gives;
// a write runs `write` and answers S_OK. Anything either raises becomes the
// member's status, with error information naming I (see guarded).
//
//   HRESULT CPageVar::get_type(BStr* v) noexcept { return readProperty<IPageVar>(v, [&] { return type_; }); }
//   HRESULT CPageVar::put_type(const BStr& v) noexcept {
//     return writeProperty<IPageVar>([&] { type_ = v.str(); });
//   }
#include "platform/BStr.h"
#include "platform/ErrorInfo.h"

namespace vx {

template <class I, class Read>
HRESULT readProperty(BStr* out, Read&& read) noexcept {
  return guarded(I::iid, [&] {
    if (!out) return E_INVALIDARG;
    *out = BStr(read());
    return S_OK;
  });
}

template <class I, class Write>
HRESULT writeProperty(Write&& write) noexcept {
  return guarded(I::iid, [&] {
    write();
    return S_OK;
  });
}

}  // namespace vx
