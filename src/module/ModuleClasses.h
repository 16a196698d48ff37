#pragma once
// The module's creatable classes and their class factories.
#include <span>
#include <string_view>

#include "control/ServerPageCtrl.h"
#include "platform/ClassRegistry.h"
#include "platform/Registry.h"

namespace vx {

struct ModuleClass;

// Where registration writes: the registry file and the module's own file.
struct RegistrationTarget {
  std::string registry;
  std::string modulePath;
};

// Writes (`registering`) or removes the registry keys of one class. Fails only
// when the keys cannot be expressed (RegistryKeys::setValue answers false).
using UpdateClassRegistryFn = HRESULT (*)(RegistryKeys& keys, const ModuleClass& cls, const RegistrationTarget& target,
                                          bool registering);

// One creatable class of the module: what its class factory creates and how
// the class is registered.
struct ModuleClass {
  CLSID clsid;
  std::u16string_view progId;
  std::u16string_view typeName;  // the class key's default value
  CreateInstanceFn create;
  UpdateClassRegistryFn updateRegistry;
};

// The three classes, in registration order: the server page control, the link
// argument collection and the control's property page.
std::span<const ModuleClass> moduleClasses() noexcept;

// The class factory of one of the module's classes, answered as `iid`
// (normally IClassFactory); CLASS_E_CLASSNOTAVAILABLE for any other class
// identifier. Each call hands out a new factory of the class.
HRESULT getModuleClassObject(const CLSID& clsid, const IID& iid, void** out) noexcept;

// Makes the module's classes creatable in this process through the class
// registry, by class identifier and ProgID; each creation goes through the
// class's factory, as a host's creation does. Calling it again changes nothing.
void registerServerPageClasses();

// Creates a server page control through its class factory. Answers the object
// itself: vxsp also asks it where its last Read stopped, which no automation
// interface tells.
HRESULT createServerPageControl(ComPtr<CVXServerPageCtrl>* out) noexcept;

}  // namespace vx
