#pragma once
// What registering and unregistering the module write into and remove from
// the registry (platform/Registry.h): the type library's keys and each
// class's keys, in one locked update of the file. These are the bodies of DllRegisterServer and
// DllUnregisterServer, with the registry, the module's path and the class
// list passed in.
#include <span>

#include "module/ModuleClasses.h"

namespace vx {

// Registers the type library and every class in one update of the registry:
// a reader, or a registration at the same time, sees all of it or none.
// SELFREG_E_TYPELIB when the type library's keys or the registry file fail,
// SELFREG_E_CLASS when a class's keys fail; either way nothing is written.
HRESULT registerModule(const RegistrationTarget& target, std::span<const ModuleClass> classes) noexcept;

// Removes the type library's version key and every class's keys in one update
// of the registry, with the same statuses; on failure nothing is removed.
// Other keys stay untouched.
HRESULT unregisterModule(const RegistrationTarget& target, std::span<const ModuleClass> classes) noexcept;

// Class registrations (ModuleClass::updateRegistry).
//
// An automation server class under its ProgID:
//   CLSID\{clsid}                 @=type name
//   CLSID\{clsid}\InprocServer32  @=module path, ThreadingModel=Apartment
//   CLSID\{clsid}\ProgID          @=ProgID
//   CLSID\{clsid}\TypeLib         @=type library identifier
//   CLSID\{clsid}\Version         @=type library version
//   PROGID                        @=type name
//   PROGID\CLSID                  @={clsid}
// Unregistering removes the class identifier's and the ProgID's keys.
HRESULT updateAutomationServerClass(RegistryKeys& keys, const ModuleClass& cls, const RegistrationTarget& target,
                                    bool registering);
// A property page class: CLSID\{clsid} with the type name and its
// InprocServer32 key; unregistering removes the class identifier's keys.
HRESULT updatePropertyPageClass(RegistryKeys& keys, const ModuleClass& cls, const RegistrationTarget& target,
                                bool registering);

// The module's own registration target: the registry of registryPath() and
// the absolute path of the file that holds this code (found with dladdr).
// False when the module's path cannot be found.
bool thisModuleTarget(RegistrationTarget* out);

}  // namespace vx
