#pragma once
// Loading in-process automation modules and creating their objects through
// the registry, as the platform's object creation does: the class's key names
// the module file (InprocServer32), the module is loaded once, its class
// factory comes from its DllGetClassObject, and modules that answer
// DllCanUnloadNow with 0 can be unloaded again.
#include <string>
#include <string_view>

#include "platform/Registry.h"
#include "platform/Unknown.h"

namespace vx {

// The four entry points of a module, with C linkage and these signatures.
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();

struct ModuleEntryPoints {
  DllRegisterServerFn registerServer = nullptr;
  DllUnregisterServerFn unregisterServer = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Loads the module file at `path` (once per path; later calls answer the
// module already loaded) and finds its entry points. CO_E_DLLNOTFOUND when the
// file cannot be loaded, CO_E_ERRORINDLL when an entry point is missing; then
// `error`, when given, says why.
HRESULT loadModule(const std::string& path, ModuleEntryPoints* out, std::string* error = nullptr) noexcept;

// The class identifier registered for a ProgID (the ProgID key's CLSID value,
// the ProgID compared without regard to case). REGDB_E_CLASSNOTREG when the
// ProgID is not registered, REGDB_E_READREGDB when the registry cannot be read.
HRESULT clsidFromProgIdInRegistry(std::u16string_view progId, CLSID* out,
                                  const std::string& registry = registryPath()) noexcept;

// Creates an object of the class registered under `clsid`, answered as `iid`:
// reads the class's InprocServer32 path, loads that module and asks its class
// factory. REGDB_E_CLASSNOTREG when the class has no module in the registry;
// the statuses of loadModule, DllGetClassObject and CreateInstance otherwise.
HRESULT createInstanceFromRegistry(const CLSID& clsid, const IID& iid, void** out,
                                   const std::string& registry = registryPath()) noexcept;

// The same by ProgID, or by a class identifier in its registry form.
HRESULT createInstanceByProgId(std::u16string_view progIdOrClsid, const IID& iid, void** out,
                               const std::string& registry = registryPath()) noexcept;

template <class I>
HRESULT createByProgId(std::u16string_view progIdOrClsid, ComPtr<I>* out,
                       const std::string& registry = registryPath()) noexcept {
  if (!out) return E_POINTER;
  return createInstanceByProgId(progIdOrClsid, I::iid, out->putVoid(), registry);
}

// An entry point besides the four (`name`, looked up with dlsym) of the
// module registered for `clsid`, which is loaded as createInstanceFromRegistry
// loads it. REGDB_E_CLASSNOTREG when the class has no module in the
// registry, the statuses of loadModule, CO_E_ERRORINDLL when the module has
// no such entry point. The address stays valid while the module is loaded:
// hold an object of it while calling.
HRESULT moduleEntryPointFromRegistry(const CLSID& clsid, const char* name, void** entry,
                                     const std::string& registry = registryPath()) noexcept;

// Unloads every module loaded here whose DllCanUnloadNow answers 0 (no object
// and no lock of it remains). Answers how many were unloaded.
std::size_t freeUnusedModules() noexcept;

}  // namespace vx
