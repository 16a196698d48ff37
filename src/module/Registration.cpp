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

namespace {

// Writes or removes the type library's keys and every class's keys in one
// locked update of the registry, so that no reader and no registration at the
// same time ever sees one part without the other. When any part fails, the
// file stays as it was: SELFREG_E_CLASS when a class's keys failed,
// SELFREG_E_TYPELIB for the type library's keys or the registry file itself.
HRESULT updateModule(const RegistrationTarget& target, std::span<const ModuleClass> classes, bool registering) {
  bool classFailed = false;  // told apart from the type library's failure, to name what failed
  const HRESULT hr = updateRegistry(target.registry, [&](RegistryKeys& keys) {
    const std::string key = typeLibraryKey();
    if (registering) {
      // The type library is carried by the module file itself.
      KeyWriter out{keys};
      out.set(key, "@", ascii(typeLibrary().helpString));
      out.set(key + "\\0\\linux", "@", target.modulePath);
      out.set(key + "\\FLAGS", "@", "0");
      if (const HRESULT library = out.status(); failed(library)) return library;
    } else {
      keys.removeTree(key);
      // The library's own key goes with its last version.
      const std::string libraryKey = "TypeLib\\" + typeLibrary().libid.toString();
      if (!keys.hasSubkeys(libraryKey)) keys.removeTree(libraryKey);
    }
    for (const ModuleClass& cls : classes) {
      if (const HRESULT failure = cls.updateRegistry(keys, cls, target, registering); failed(failure)) {
        classFailed = true;
        return failure;
      }
    }
    return S_OK;
  });
  if (succeeded(hr)) return S_OK;
  return classFailed ? SELFREG_E_CLASS : SELFREG_E_TYPELIB;
}

}  // namespace

HRESULT registerModule(const RegistrationTarget& target, std::span<const ModuleClass> classes) noexcept {
  return updateModule(target, classes, true);
}

HRESULT unregisterModule(const RegistrationTarget& target, std::span<const ModuleClass> classes) noexcept {
  return updateModule(target, classes, false);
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
