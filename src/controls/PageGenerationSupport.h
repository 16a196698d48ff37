#pragma once
// What the page generators of both targets (jsp/, js/) share: the editor's
// objects one generation call holds, what a generator reads of the page's
// object model, and room for the controls' text.
#include "controls/FormControlList.h"
#include "hostapi/HostInterfaces.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"
#include "platform/TextBuilder.h"

namespace vx {

// The editor's services and objects one generation call holds.
struct PageAccess {
  ComPtr<IHTMLTreeExpert> treeExpert;
  ComPtr<IHTMLNode> bodyNode;  // the page's first BODY tag
  ComPtr<IHTMLElement> body;   // its element
};

// Fills `page` from the editor's tree expert. E_POINTER when the service, the
// BODY tag or its element is missing (an interface that is merely not
// offered counts as missing); the failing status of any other interface request.
HRESULT obtainPageAccess(IUnknown* htmlTreeExpert, PageAccess* page) noexcept;

// The page's object model as a page generator reads it, and the version of
// the object model (the control's type library) the page is generated for.
struct PageSource {
  const CPageParamCollection& parameters;
  const CPageVarCollection& variables;
  const CPageTarnObjCollection& componentObjects;
  int versionMajor;
  int versionMinor;
};

// Makes room in `out` at once for the text the controls are expected to
// write, backed by huge pages where that text runs to megabytes.
void makeRoomForControls(TextBuilder& out, const CFormControlList& controls) noexcept;

}  // namespace vx
