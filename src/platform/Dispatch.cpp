#include "platform/Dispatch.h"

#include <algorithm>

#include "platform/TextCompare.h"
#include "platform/TypeInfo.h"

namespace vx {
namespace {

class TableTypeInfo final : public Implements<TableTypeInfo, ITypeInfo> {
 public:
  TableTypeInfo(std::u16string_view name, const IID& iid, const IID& dispIid, std::span<const DispMember> table)
      : name_(name), iid_(iid), dispIid_(dispIid), table_(table) {}

  HRESULT GetInterface(BStr* name, IID* iid, BStr* dispName, IID* dispIid) noexcept override {
    try {
      if (name) *name = BStr(name_);
      if (iid) *iid = iid_;
      if (dispName) *dispName = BStr(dispatchInterfaceName(name_));
      if (dispIid) *dispIid = dispIid_;
      return S_OK;
    } catch (...) {
      return statusOfCurrentException();
    }
  }
  HRESULT GetMembers(std::span<const DispMember>* members) noexcept override {
    if (!members) return E_INVALIDARG;
    *members = table_;
    return S_OK;
  }

 private:
  friend class Implements<TableTypeInfo, ITypeInfo>;
  ~TableTypeInfo() override = default;

  std::u16string_view name_;  // names and tables are static data of the described class
  IID iid_, dispIid_;
  std::span<const DispMember> table_;
};

}  // namespace

HRESULT makeTypeInfo(std::u16string_view name, const IID& iid, const IID& dispIid, std::span<const DispMember> table,
                     ITypeInfo** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    *out = make<TableTypeInfo>(name, iid, dispIid, table).detach();
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

std::u16string dispatchInterfaceName(std::u16string_view dualName) {
  return u"_D" + std::u16string(dualName.substr(dualName.empty() ? 0 : 1));
}

std::u16string_view typeName(DispType type) noexcept {
  switch (type) {
    case DispType::Text: return u"BSTR";
    case DispType::Long: return u"long";
    case DispType::Variant: return u"VARIANT";
    case DispType::Unknown: return u"IUnknown*";
    case DispType::Dispatch: return u"IDispatch*";
  }
  return u"?";
}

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
  const auto row =
      std::find_if(table.begin(), table.end(), [&](const DispMember& m) { return m.id == id && accepts(m.kind); });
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
