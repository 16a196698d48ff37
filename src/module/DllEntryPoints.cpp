// The entry points of libvxserverpage.so, the only symbols it exports (see
// vxserverpage.map): the four of every automation module, and the deployable
// page for hosts that hold a page as text.
#include <vxserverpage.h>

#include "module/ModuleClasses.h"
#include "module/PageBuilding.h"
#include "module/Registration.h"

#define VX_EXPORT __attribute__((visibility("default")))

extern "C" {

VX_EXPORT vx::HRESULT DllRegisterServer() {
  vx::RegistrationTarget target;
  if (!vx::thisModuleTarget(&target)) return vx::SELFREG_E_TYPELIB;
  return vx::registerModule(target, vx::moduleClasses());
}

VX_EXPORT vx::HRESULT DllUnregisterServer() {
  vx::RegistrationTarget target;
  if (!vx::thisModuleTarget(&target)) return vx::SELFREG_E_TYPELIB;
  return vx::unregisterModule(target, vx::moduleClasses());
}

VX_EXPORT vx::HRESULT DllGetClassObject(const vx::CLSID& clsid, const vx::IID& iid, void** out) {
  return vx::getModuleClassObject(clsid, iid, out);
}

VX_EXPORT vx::HRESULT DllCanUnloadNow() { return vx::Module::canUnloadNow(); }

VX_EXPORT vx::HRESULT VxBuildDeployablePage(const vx::BStr& html, const vx::BStr& modelText, const vx::BStr& target,
                                            const vx::BStr& pageName, const vx::BStr& importPackage, vx::BStr* page) {
  return vx::buildDeployablePageText(html, modelText, target, pageName, importPackage, page);
}

}  // extern "C"
