#include "platform/Dispatch.h"

#include <algorithm>

#include "platform/TextCompare.h"

namespace vx {

HRESULT dispatchGetIDsOfNames(std::span<const DispMember> table, std::span<const std::u16string_view> names,
                              DISPID* ids) noexcept {
  if (!ids) return E_POINTER;
  if (names.empty()) return E_INVALIDARG;
  for (std::size_t i = 0; i < names.size(); ++i) ids[i] = DISPID_UNKNOWN;
  for (const DispMember& m : table) {
    if (equalsNoCase(m.name, names[0])) {
      ids[0] = m.id;
      // Named arguments are not supported: the member is found, its argument names are not.
      return names.size() == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT dispatchInvoke(std::span<const DispMember> table, void* self, DISPID id, InvokeKind kind,
                       std::span<Variant> args, Variant* result, ExcepInfo* excep) noexcept {
  auto accepts = [kind](DispKind k) {
    switch (k) {
      case DispKind::Method:
      case DispKind::MethodNoResult: return kind == InvokeKind::Method;
      // A property read may also be asked for as a method call, as automation allows.
      case DispKind::PropertyGet: return kind == InvokeKind::PropertyGet || kind == InvokeKind::Method;
      case DispKind::PropertyPut: return kind == InvokeKind::PropertyPut;
    }
    return false;
  };
  const auto row = std::find_if(table.begin(), table.end(),
                                [&](const DispMember& m) { return m.id == id && accepts(m.kind); });
  if (row == table.end()) return DISP_E_MEMBERNOTFOUND;

  // Error information left by an earlier call must not be mistaken for this call's.
  setErrorInfo(nullptr);
  HRESULT hr;
  try {
    Variant ignored;
    hr = row->call(self, args, result ? result : &ignored);
  } catch (...) {  // argument conversion that ran out of memory
    hr = statusFromCurrentException(GUID_NULL);
  }
  if (failed(hr)) {
    // A member that raised an error reaches the late-bound caller as an
    // automation exception carrying the status and the description.
    ComPtr<IErrorInfo> info;
    if (getErrorInfo(&info) == S_OK) {
      if (excep) {
        excep->scode = hr;
        info->GetSource(&excep->source);
        info->GetDescription(&excep->description);
        info->GetHelpFile(&excep->helpFile);
        info->GetHelpContext(&excep->helpContext);
      }
      setErrorInfo(info.get());  // leave it for the caller as well
      return DISP_E_EXCEPTION;
    }
  }
  return hr;
}

HRESULT invokeByName(IDispatch* target, std::u16string_view name, InvokeKind kind, std::span<Variant> args,
                     Variant* result, ExcepInfo* excep) noexcept {
  if (!target) return E_POINTER;
  DISPID id = DISPID_UNKNOWN;
  const std::u16string_view names[] = {name};
  if (HRESULT hr = target->GetIDsOfNames(names, &id); failed(hr)) return hr;
  return target->Invoke(id, kind, args, result, excep);
}

}  // namespace vx
