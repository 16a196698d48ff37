/*
 * Builds the module's type library once, as function-local statics, so the returned reference
 * stays valid for the whole process. Each interface entry pairs an interface's name and
 * identifiers with the dispatch table that its implementing class answers late-bound calls from.
 * Each class entry names a creatable class, its CLSID, its ProgID and its default interface.
 */
#include "module/TypeLibrary.h"

#include <array>

#include "control/ServerPageCtrl.h"
#include "links/LinkArg.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"
#include "model/ServerEvent.h"
#include "module/PropertyPage.h"

namespace vx {
namespace {

// Interface I as class C serves it.
template <class C, class I>
TypeLibraryInterface describe() {
  return {I::kTypeName, I::iid, I::dispIid, C::dispatchTable(static_cast<I*>(nullptr))};
}

}  // namespace

const TypeLibrary& typeLibrary() noexcept {
  static const std::array interfaces = {
      describe<CVXServerPageCtrl, IVXServerPage>(),
      describe<CPageVarCollection, IPageVarCollection>(),
      describe<CPageVar, IPageVar>(),
      describe<CPageParamCollection, IPageParamCollection>(),
      describe<CPageParam, IPageParam>(),
      describe<CPageTarnObjCollection, IPageTarnObjCollection>(),
      describe<CPageTarnObj, IPageTarnObj>(),
      describe<CServerEventsCollection, IServerEventsCollection>(),
      describe<CServerEvent, IServerEvent>(),
      describe<CLinkArgCollection, ILinkArgCollection>(),
      describe<CLinkArg, ILinkArg>(),
  };
  // The property page has no automation interface, so its default interface is the empty name.
  static constexpr std::array classes = {
      TypeLibraryClass{u"CVXServerPageCtrl", CLSID_VXServerPageCtrl, kServerPageProgId, IVXServerPage::kTypeName},
      TypeLibraryClass{u"CLinkArgCollection", CLSID_VXLinkArgCollection, kLinkArgCollectionProgId,
                       ILinkArgCollection::kTypeName},
      TypeLibraryClass{u"CVXServerPagePropPage", CLSID_VXServerPagePropPage, kPropertyPageProgId, u""},
  };
  // The spans inside the library point into the two static arrays above, which live as long as it
  // does.
  static const TypeLibrary library{u"VXSERVERPAGELib",
                                   LIBID_VXSERVERPAGELib,
                                   kTypeLibMajor,
                                   kTypeLibMinor,
                                   u"VXServerPage module",
                                   interfaces,
                                   classes};
  return library;
}

}  // namespace vx
