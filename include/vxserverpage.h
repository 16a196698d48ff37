#pragma once
// Public header of the VXServerPage module, libvxserverpage.so: what a host
// program includes to load the module and drive its objects.
//
// The module is an in-process automation server. A host loads it with dlopen
// (or lets the platform layer do it: createByProgId in platform/ModuleLoader.h
// reads the registry, loads the module named there and asks its class
// factory), calls its four entry points, and drives the objects it creates by
// late binding through IDispatch: GetIDsOfNames (names compared without
// regard to case) and Invoke.
//
//   vx::ComPtr<vx::IDispatch> control;
//   vx::createByProgId(VXSP_PROGID_SERVER_PAGE_CTRL, &control);
//   std::vector<vx::Variant> args = {vx::Variant(u"orderId"), vx::Variant(u"7")};
//   vx::invokeByName(control.get(), u"AddParameter", vx::InvokeKind::Method, args, nullptr);
//
// Binary layout (as on the platform):
// - A GUID is 16 bytes: a 32-bit, two 16-bit fields and 8 bytes (vx::GUID).
// - A status (HRESULT) is a 32-bit signed integer: 0 success, negative failure.
// - Every interface is a pointer to an object whose first word points to its
//   table of virtual functions. IUnknown's three members come first in every
//   table: QueryInterface(iid, out), AddRef(), Release().
// - IClassFactory continues with CreateInstance(outer, iid, out) and
//   LockServer(lock).
// - IDispatch continues with GetTypeInfoCount(count), GetTypeInfo(index,
//   locale, info), GetIDsOfNames(names, ids) and Invoke(id, kind, args,
//   result, exception). Unlike the platform's, the arguments of GetTypeInfo,
//   GetIDsOfNames and Invoke are this system's own C++ types (ITypeInfo,
//   std::span, vx::Variant, vx::BStr, vx::ExcepInfo of platform/Dispatch.h and
//   platform/TypeInfo.h), so a host is built with g++ and libstdc++ against the
//   platform headers of the same version as the module.
// - The members of the typed (dual) interfaces follow, in the order of their
//   dispatch tables (see `vxsp typelib`).
//
// Lifetime: every object of the module holds a lock on it, as does each
// LockServer(1); DllCanUnloadNow answers 0 only when none remains, and only
// then may the host dlclose the module (freeUnusedModules does this).
//
// The module exports nothing but the four entry points below and
// VxBuildDeployablePage.
#include "platform/ClassFactory.h"
#include "platform/Dispatch.h"
#include "platform/ModuleLoader.h"
#include "platform/TypeInfo.h"

// The module's classes.
#define VXSP_PROGID_SERVER_PAGE_CTRL u"VXSERVERPAGE.VXServerPageCtrl.10"
#define VXSP_PROGID_LINK_ARG_COLLECTION u"VXSERVERPAGE.VXLinkArgCollection.10"
#define VXSP_PROGID_PROPERTY_PAGE u"VXSERVERPAGE.VXServerPagePropPage.10"

namespace vxsp {
inline constexpr vx::CLSID CLSID_VXServerPageCtrl = vx::GUID::parse("{A5A50717-0000-43CE-B710-87D698556C44}");
inline constexpr vx::CLSID CLSID_VXLinkArgCollection = vx::GUID::parse("{A5A565F1-0000-4B6D-BDA9-C5C32E5D1845}");
inline constexpr vx::CLSID CLSID_VXServerPagePropPage = vx::GUID::parse("{AAAA45D0-D70B-11D2-85F3-00C04F7947C0}");
// The type library VXSERVERPAGELib, version 10.5.
inline constexpr vx::GUID LIBID_VXSERVERPAGELib = vx::GUID::parse("{3B9C45CC-D70B-11D2-85F3-00C04F7947C0}");
}  // namespace vxsp

extern "C" {

// Registers the type library and then the three classes in the registry
// ($VXSP_REGISTRY, else ~/.config/vxserverpage/registry; see
// platform/Registry.h), under the module's absolute path.
// 0, or 0x80040200 when the type library could not be registered (no class is
// then), or 0x80040201 when the classes could not be.
vx::HRESULT DllRegisterServer();

// Removes the type library's and the three classes' keys, and nothing else.
// 0, 0x80040200 or 0x80040201 as above.
vx::HRESULT DllUnregisterServer();

// The class factory of a class of the module, answered as `iid` (normally
// IClassFactory); 0x80040111 (class not available) for any other class.
vx::HRESULT DllGetClassObject(const vx::CLSID& clsid, const vx::IID& iid, void** out);

// 0 when no object of the module and no lock on it remains, 1 otherwise.
vx::HRESULT DllCanUnloadNow();

// The deployable page of a page held as text: what `vxsp build` writes for
// the page `html` with the object model text `modelText`, for `target` "jsp"
// or "js" (server JavaScript), read and written as UTF-8. `pageName` is the
// page's file name (null: "page.html"); the JSP page imports `importPackage`
// (empty: vxserverpage.runtime). 0 and the page; 0x80070057 for a null `page`
// or another target; the model reader's status when `modelText` does not
// read; the generator's status when generation fails (0x80004003 for a page
// without BODY). Look it up with dlsym in the module the registry names.
typedef vx::HRESULT (*VxBuildDeployablePageFn)(const vx::BStr& html, const vx::BStr& modelText, const vx::BStr& target,
                                               const vx::BStr& pageName, const vx::BStr& importPackage, vx::BStr* page);
vx::HRESULT VxBuildDeployablePage(const vx::BStr& html, const vx::BStr& modelText, const vx::BStr& target,
                                  const vx::BStr& pageName, const vx::BStr& importPackage, vx::BStr* page);

}  // extern "C"
