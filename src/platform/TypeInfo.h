#pragma once
// The description of one automation interface, as an object hands it out
// through IDispatch::GetTypeInfo: the interface's names and identifiers and
// its members as its dispatch table lists them.
#include <span>
#include <string>

#include "platform/BStr.h"
#include "platform/Dispatch.h"

namespace vx {

// This system's own, small type description interface. It is not the
// platform's ITypeInfo (whose vtable is much larger): it answers the names,
// ids, kinds and parameters of the members, which is what late-bound clients
// and the type library listing need.
struct ITypeInfo : IUnknown {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000031}");
  using Base = IUnknown;
  // The dual interface's name ("IPageVar") and identifier, and the dispatch
  // interface's name ("_DPageVar") and identifier. Null pointers are skipped.
  virtual HRESULT GetInterface(BStr* name, IID* iid, BStr* dispName, IID* dispIid) noexcept = 0;
  // The interface's members, one row per property read, property write and
  // method. The rows stay valid while the type description is held.
  // E_INVALIDARG for a null `members`.
  virtual HRESULT GetMembers(std::span<const DispMember>* members) noexcept = 0;

 protected:
  ~ITypeInfo() = default;
};

// The dispatch interface's name of a dual interface: "IPageVar" gives "_DPageVar".
std::u16string dispatchInterfaceName(std::u16string_view dualName);

// The name of a parameter type as a type description prints it: "BSTR",
// "long", "VARIANT", "IUnknown*", "IDispatch*".
std::u16string_view typeName(DispType type) noexcept;

}  // namespace vx
