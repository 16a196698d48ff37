#include "control/PageGeneration.h"

#include "control/PageGenerationSupport.h"
#include "control/ServerPageCtrl.h"
#include "hostapi/HostDocument.h"

namespace vx {

HRESULT obtainPageAccess(IUnknown* htmlTreeExpert, PageAccess* page) noexcept {
  if (const HRESULT hr = requireInterface(htmlTreeExpert, &page->treeExpert); failed(hr)) return hr;
  try {
    // The host answers a failure status when the page has no BODY tag.
    if (failed(page->treeExpert->FindNode(BStr(u"BODY"), 0, page->bodyNode.put())) || !page->bodyNode) {
      return E_POINTER;
    }
    page->body = requiredElementOf(*page->bodyNode);
  } catch (...) {
    // An element that is merely not offered counts as missing.
    const HRESULT hr = statusOfCurrentException();
    return hr == E_NOINTERFACE ? E_POINTER : hr;
  }
  return S_OK;
}

void emitJspPhase(TextBuilder& out, int phase, unsigned contributors, const CVXServerPageCtrl& control,
                  CFormControlList& controls) {
  if (contributors & kAskParameters) control.pageParameters().emitJsp(out, phase);
  if (contributors & kAskVariables) control.pageVariables().emitJsp(out, phase);
  if (contributors & kAskComponentObjects) control.componentObjects().emitJsp(out, phase);
  if (contributors & kAskControls) controls.EmitControlsJSP(out, phase);
}

void emitJavaScriptPhase(TextBuilder& out, int phase, const CVXServerPageCtrl& control,
                         CFormControlList& controls) {
  control.pageParameters().emitJavaScript(out, phase);
  control.pageVariables().emitJavaScript(out, phase);
  control.componentObjects().emitJavaScript(out, phase);
  controls.EmitControlsJS(out, phase);
}

}  // namespace vx
