#pragma once
// Creatable classes by class identifier and ProgID, and the module's count of
// live objects and locks that decides whether the module may be unloaded.
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorInfo.h"
#include "platform/Unknown.h"

namespace vx {

// Creates a new object and answers it as `iid` through `out`.
using CreateInstanceFn = HRESULT (*)(const IID& iid, void** out) noexcept;

// Safe to use from several threads at once: adding takes the registry alone,
// looking up shares it, and an object is created outside the lock.
class ClassRegistry {
 public:
  static ClassRegistry& instance() noexcept;

  // Makes a class creatable; adding a class identifier again replaces its entry.
  void add(const CLSID& clsid, std::u16string_view progId, CreateInstanceFn create);
  // Makes a class of this module creatable under its own class identifier
  // (T::clsid), created by make<T>(); its objects hold the module lock.
  template <CreatableClass T>
  void add(std::u16string_view progId);
  bool contains(const CLSID& clsid) const noexcept;

  // Creates an instance of a registered class. REGDB_E_CLASSNOTREG for an unknown class.
  HRESULT createInstance(const CLSID& clsid, const IID& iid, void** out) const noexcept;
  HRESULT clsidFromProgId(std::u16string_view progId, CLSID* out) const noexcept;

  template <class I>
  HRESULT create(const CLSID& clsid, ComPtr<I>* out) const noexcept {
    if (!out) return E_POINTER;
    return createInstance(clsid, I::iid, out->putVoid());
  }

 private:
  struct Entry {
    CLSID clsid;
    std::u16string progId;
    CreateInstanceFn create;
  };
  mutable std::shared_mutex mutex_;
  std::vector<Entry> entries_;
};

// Creates an object of any class by identifier, as the platform's object creation does.
HRESULT createInstance(const CLSID& clsid, const IID& iid, void** out) noexcept;
// Puts a created object into its running state. Objects of this system need no
// such step, so this only checks the pointer.
HRESULT runObject(IUnknown* object) noexcept;

// Generic creation function for a class made by make<T>() with no arguments.
template <class T>
HRESULT createObject(const IID& iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    ComPtr<T> object = make<T>();
    return object->QueryInterface(iid, out);
  } catch (...) {
    return statusOfCurrentException();
  }
}

template <CreatableClass T>
void ClassRegistry::add(std::u16string_view progId) {
  add(T::clsid, progId, &createObject<T>);
}

}  // namespace vx
