/*
 * Loads automation modules by path with dlopen and keeps each one, with its four resolved entry
 * points, in a process-wide list guarded by a mutex. The registry functions map a ProgID to a
 * CLSID through "<ProgID>\CLSID" and a CLSID to a module path through
 * "CLSID\{...}\InprocServer32". They then load that module and create the object through its class
 * factory. createInstanceByProgId chains these steps, and freeUnusedModules unloads the listed
 * modules whose DllCanUnloadNow answers S_OK.
 */
#include "platform/ModuleLoader.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/ClassFactory.h"
#include "platform/ErrorInfo.h"

namespace vx {
namespace {

// One list entry, recorded only after all four entry points resolved.
struct LoadedModule {
  std::string path;
  void* handle;
  ModuleEntryPoints entry;
};

// Modules loaded by this process through the registry or loadModule.
struct LoadedModules {
  std::mutex mutex;
  std::vector<LoadedModule> modules;
};

LoadedModules& loadedModules() {
  static LoadedModules* loaded = new LoadedModules;  // outlives every static destructor that may release objects
  return *loaded;
}

// Non-ASCII characters become '?', so u"Ü.App" gives "?.App"; callers that must reject such text
// check for it separately.
std::string asciiOf(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

template <class Fn>
Fn entryPoint(void* handle, const char* name) {
  // dlsym answers null for a missing symbol, and that null is what the caller tests.
  return reinterpret_cast<Fn>(::dlsym(handle, name));
}

}  // namespace

HRESULT loadModule(const std::string& path, ModuleEntryPoints* out, std::string* error) noexcept {
  if (!out) return E_POINTER;
  try {
    LoadedModules& loaded = loadedModules();
    std::lock_guard<std::mutex> hold(loaded.mutex);
    // Matching is on the exact path string, so a module already listed is not opened again.
    for (const LoadedModule& m : loaded.modules) {
      if (m.path == path) {
        *out = m.entry;
        return S_OK;
      }
    }
    // RTLD_NOW resolves the module's undefined symbols at load time, so a module that cannot be
    // resolved fails here rather than at its first call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      if (error) {
        const char* reason = ::dlerror();
        *error = reason ? reason : "cannot load " + path;
      }
      return CO_E_DLLNOTFOUND;
    }
    ModuleEntryPoints entry;
    entry.registerServer = entryPoint<DllRegisterServerFn>(handle, "DllRegisterServer");
    entry.unregisterServer = entryPoint<DllUnregisterServerFn>(handle, "DllUnregisterServer");
    entry.getClassObject = entryPoint<DllGetClassObjectFn>(handle, "DllGetClassObject");
    entry.canUnloadNow = entryPoint<DllCanUnloadNowFn>(handle, "DllCanUnloadNow");
    // All four entry points are required. The handle is closed before returning so that a rejected
    // module is not kept loaded or listed.
    if (!entry.registerServer || !entry.unregisterServer || !entry.getClassObject || !entry.canUnloadNow) {
      ::dlclose(handle);
      if (error) *error = path + " is not an automation module: an entry point is missing";
      return CO_E_ERRORINDLL;
    }
    loaded.modules.push_back(LoadedModule{path, handle, entry});
    *out = entry;
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

HRESULT clsidFromProgIdInRegistry(std::u16string_view progId, CLSID* out, const std::string& registry) noexcept {
  if (!out) return E_POINTER;
  try {
    RegistryKeys keys;
    if (const HRESULT hr = readRegistry(registry, &keys); failed(hr)) return hr;
    // ProgIDs are ASCII: anything else names no registered class.
    const bool ascii = std::all_of(progId.begin(), progId.end(), [](char16_t c) { return c < 0x80; });
    const std::string key = asciiOf(progId);
    // A backslash would make the lookup key reach a different key's values, so such ProgIDs and
    // bracketed ones are refused outright.
    if (!ascii || key.empty() || key.find_first_of("\\[]") != std::string::npos) return REGDB_E_CLASSNOTREG;
    // For example, ProgID "A.B" is looked up as the value "A.B\CLSID".
    const std::optional<std::string> clsid = keys.value(key + "\\CLSID");
    if (!clsid) return REGDB_E_CLASSNOTREG;
    return GUID::fromString(*clsid, out) ? S_OK : REGDB_E_CLASSNOTREG;
  } catch (...) {
    return statusOfCurrentException();
  }
}

HRESULT createInstanceFromRegistry(const CLSID& clsid, const IID& iid, void** out,
                                   const std::string& registry) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    RegistryKeys keys;
    if (const HRESULT hr = readRegistry(registry, &keys); failed(hr)) return hr;
    const std::optional<std::string> path = keys.value("CLSID\\" + clsid.toString() + "\\InprocServer32");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    ModuleEntryPoints entry;
    if (const HRESULT hr = loadModule(*path, &entry); failed(hr)) return hr;
    ComPtr<IClassFactory> factory;
    // Only a success status that also yields a null factory is treated as unexpected.
    if (const HRESULT hr = entry.getClassObject(clsid, IClassFactory::iid, factory.putVoid()); failed(hr)) return hr;
    if (!factory) return E_UNEXPECTED;
    // Passes no outer object, so the instance is created on its own.
    return factory->CreateInstance(nullptr, iid, out);
  } catch (...) {
    return statusOfCurrentException();
  }
}

HRESULT moduleEntryPointFromRegistry(const CLSID& clsid, const char* name, void** entry,
                                     const std::string& registry) noexcept {
  if (!entry || !name) return E_POINTER;
  *entry = nullptr;
  try {
    RegistryKeys keys;
    if (const HRESULT hr = readRegistry(registry, &keys); failed(hr)) return hr;
    const std::optional<std::string> path = keys.value("CLSID\\" + clsid.toString() + "\\InprocServer32");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    ModuleEntryPoints points;
    // loadModule takes the same non-recursive mutex, so the lock is acquired only after it
    // returns. On success the path is in the list.
    if (const HRESULT hr = loadModule(*path, &points); failed(hr)) return hr;
    LoadedModules& loaded = loadedModules();
    std::lock_guard<std::mutex> hold(loaded.mutex);
    for (const LoadedModule& m : loaded.modules) {
      if (m.path == *path) *entry = ::dlsym(m.handle, name);
    }
    return *entry ? S_OK : CO_E_ERRORINDLL;
  } catch (...) {
    return statusOfCurrentException();
  }
}

HRESULT createInstanceByProgId(std::u16string_view progIdOrClsid, const IID& iid, void** out,
                               const std::string& registry) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  CLSID clsid;
  // A leading '{' means CLSID text. If that text is malformed the answer is CO_E_CLASSSTRING, and
  // the registry is not consulted.
  if (!progIdOrClsid.empty() && progIdOrClsid.front() == u'{') {
    if (!GUID::fromString(asciiOf(progIdOrClsid), &clsid)) return CO_E_CLASSSTRING;
  } else if (const HRESULT hr = clsidFromProgIdInRegistry(progIdOrClsid, &clsid, registry); failed(hr)) {
    return hr;
  }
  return createInstanceFromRegistry(clsid, iid, out, registry);
}

// Each module's DllCanUnloadNow is called while the list mutex is held. A module that answers S_OK
// is closed and removed, and the count of such modules is returned.
std::size_t freeUnusedModules() noexcept {
  LoadedModules& loaded = loadedModules();
  std::lock_guard<std::mutex> hold(loaded.mutex);
  std::size_t unloaded = 0;
  std::erase_if(loaded.modules, [&](const LoadedModule& m) {
    if (m.entry.canUnloadNow() != S_OK) return false;
    ::dlclose(m.handle);
    ++unloaded;
    return true;
  });
  return unloaded;
}

}  // namespace vx
