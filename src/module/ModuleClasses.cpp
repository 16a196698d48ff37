/*
 * Lists the module's three creatable classes and hands them out in two ways: getModuleClassObject
 * builds a new class factory for a matching class identifier, and registerServerPageClasses puts
 * each class into the process-wide class registry. Each creator it registers asks
 * getModuleClassObject for the factory. createServerPageControl takes the same path to get a
 * control and then holds it as its concrete class. The table is built on first use and kept; two
 * of its names come from loadString.
 */
#include "module/ModuleClasses.h"

#include <array>

#include "links/LinkArg.h"
#include "module/PropertyPage.h"
#include "module/Registration.h"
#include "platform/ClassFactory.h"
#include "platform/Resources.h"

namespace vx {
namespace {

const std::array<ModuleClass, 3>& classTable() noexcept {
  static const std::array<ModuleClass, 3> classes = {
      ModuleClass{CLSID_VXServerPageCtrl, kServerPageProgId, loadString(IDS_CONTROL_NAME),
                  &createObject<CVXServerPageCtrl>, &updateAutomationServerClass},
      ModuleClass{CLSID_VXLinkArgCollection, kLinkArgCollectionProgId, u"VXLinkArgCollection",
                  &createObject<CLinkArgCollection>, &updateAutomationServerClass},
      ModuleClass{CLSID_VXServerPagePropPage, kPropertyPageProgId, loadString(IDS_PROPPAGE_NAME),
                  &createObject<CVXServerPagePropPage>, &updatePropertyPageClass},
  };
  return classes;
}

// Creates an object of class T through the module's class factory of T.
template <CreatableClass T>
HRESULT createThroughFactory(const IID& iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  ComPtr<IClassFactory> factory;
  // Going through getModuleClassObject means that creation in this process takes the same factory
  // path a host's creation does.
  if (const HRESULT hr = getModuleClassObject(T::clsid, IClassFactory::iid, factory.putVoid()); failed(hr)) return hr;
  return factory->CreateInstance(nullptr, iid, out);
}

}  // namespace

std::span<const ModuleClass> moduleClasses() noexcept { return classTable(); }

HRESULT getModuleClassObject(const CLSID& clsid, const IID& iid, void** out) noexcept {
  // After the pointer check, out is cleared, so every failure below, an unknown class included,
  // leaves it null.
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ModuleClass& cls : classTable()) {
    if (cls.clsid != clsid) continue;
    try {
      // Each call makes a new ClassFactory. A throw from making it or from the query turns into a
      // status rather than leaving this noexcept function.
      return make<ClassFactory>(cls.create)->QueryInterface(iid, out);
    } catch (...) {
      return statusOfCurrentException();
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

void registerServerPageClasses() {
  // Adding a class identifier again replaces its entry, so repeated calls are harmless.
  ClassRegistry& registry = ClassRegistry::instance();
  registry.add(CLSID_VXServerPageCtrl, kServerPageProgId, &createThroughFactory<CVXServerPageCtrl>);
  registry.add(CLSID_VXLinkArgCollection, kLinkArgCollectionProgId, &createThroughFactory<CLinkArgCollection>);
  registry.add(CLSID_VXServerPagePropPage, kPropertyPageProgId, &createThroughFactory<CVXServerPagePropPage>);
}

HRESULT createServerPageControl(ComPtr<CVXServerPageCtrl>* out) noexcept {
  if (!out) return E_POINTER;
  ComPtr<IVXServerPage> control;
  if (const HRESULT hr = createThroughFactory<CVXServerPageCtrl>(IVXServerPage::iid, control.putVoid()); failed(hr)) {
    return hr;
  }
  // The factory of this module made it, so it is this module's class.
  *out = ComPtr<CVXServerPageCtrl>(static_cast<CVXServerPageCtrl*>(control.get()));
  return S_OK;
}

}  // namespace vx
