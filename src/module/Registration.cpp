#include "module/Registration.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "control/ServerPageInterfaces.h"
#include "module/TypeLibrary.h"
#include "platform/ErrorInfo.h"

namespace vx {
namespace {

// Identifiers and names of the module are ASCII.
std::string ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
  return out;
}

std::string classKey(const ModuleClass& cls) { return "CLSID\\" + cls.clsid.toString(); }

std::string typeLibraryVersion() {
  const TypeLibrary& library = typeLibrary();
  return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

std::string typeLibraryKey() { return "TypeLib\\" + typeLibrary().libid.toString() + "\\" + typeLibraryVersion(); }

// Sets values and remembers whether any could not be held by the registry.
struct KeyWriter {
  RegistryKeys& keys;
  bool ok = true;
  void set(const std::string& key, std::string_view name, std::string_view data) {
    ok = keys.setValue(key, name, data) && ok;
  }
  HRESULT status() const { return ok ? S_OK : E_INVALIDARG; }
};

void writeInprocServer(KeyWriter& out, const std::string& key, const RegistrationTarget& target) {
  out.set(key + "\\InprocServer32", "@", target.modulePath);
  out.set(key + "\\InprocServer32", "ThreadingModel", "Apartment");
}

}  // namespace

HRESULT updateAutomationServerClass(RegistryKeys& keys, const ModuleClass& cls, const RegistrationTarget& target,
                                    bool registering) {
  const std::string key = classKey(cls);
  const std::string progId = ascii(cls.progId);
  if (!registering) {
    keys.removeTree(key);
    keys.removeTree(progId);
    return S_OK;
  }
  KeyWriter out{keys};
  const std::string typeName = ascii(cls.typeName);
  out.set(key, "@", typeName);
  writeInprocServer(out, key, target);
  out.set(key + "\\ProgID", "@", progId);
  out.set(key + "\\TypeLib", "@", typeLibrary().libid.toString());
  out.set(key + "\\Version", "@", typeLibraryVersion());
  out.set(progId, "@", typeName);
  out.set(progId + "\\CLSID", "@", cls.clsid.toString());
  return out.status();
}

HRESULT updatePropertyPageClass(RegistryKeys& keys, const ModuleClass& cls, const RegistrationTarget& target,
                                bool registering) {
  const std::string key = classKey(cls);
  if (!registering) {
    keys.removeTree(key);
    return S_OK;
  }
  KeyWriter out{keys};
  out.set(key, "@", ascii(cls.typeName));
  writeInprocServer(out, key, target);
  return out.status();
}

HRESULT registerModule(const RegistrationTarget& target, std::span<const ModuleClass> classes) noexcept {
  const HRESULT library = updateRegistry(target.registry, [&](RegistryKeys& keys) {
    // The type library is carried by the module file itself.
    KeyWriter out{keys};
    const std::string key = typeLibraryKey();
    out.set(key, "@", ascii(typeLibrary().helpString));
    out.set(key + "\\0\\linux", "@", target.modulePath);
    out.set(key + "\\FLAGS", "@", "0");
    return out.status();
  });
  if (failed(library)) return SELFREG_E_TYPELIB;
  const HRESULT registered = updateRegistry(target.registry, [&](RegistryKeys& keys) {
    for (const ModuleClass& cls : classes) {
      if (const HRESULT hr = cls.updateRegistry(keys, cls, target, true); failed(hr)) return hr;
    }
    return S_OK;
  });
  return failed(registered) ? SELFREG_E_CLASS : S_OK;
}

HRESULT unregisterModule(const RegistrationTarget& target, std::span<const ModuleClass> classes) noexcept {
  const HRESULT library = updateRegistry(target.registry, [&](RegistryKeys& keys) {
    keys.removeTree(typeLibraryKey());
    // The library's own key goes with its last version.
    const std::string libraryKey = "TypeLib\\" + typeLibrary().libid.toString();
    if (!keys.hasSubkeys(libraryKey)) keys.removeTree(libraryKey);
    return S_OK;
  });
  if (failed(library)) return SELFREG_E_TYPELIB;
  const HRESULT removed = updateRegistry(target.registry, [&](RegistryKeys& keys) {
    for (const ModuleClass& cls : classes) {
      if (const HRESULT hr = cls.updateRegistry(keys, cls, target, false); failed(hr)) return hr;
    }
    return S_OK;
  });
  return failed(removed) ? SELFREG_E_CLASS : S_OK;
}

bool thisModuleTarget(RegistrationTarget* out) {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&thisModuleTarget), &info) == 0 || !info.dli_fname) return false;
  char resolved[PATH_MAX];
  if (!::realpath(info.dli_fname, resolved)) return false;
  out->registry = registryPath();
  out->modulePath = resolved;
  return true;
}

}  // namespace vx
