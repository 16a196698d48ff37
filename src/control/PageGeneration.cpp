#include "control/PageGeneration.h"

#include "control/PageGenerationSupport.h"
#include "control/ServerPageCtrl.h"
#include "hostapi/HostDocument.h"
#include "platform/HugePages.h"

namespace vx {

HRESULT obtainPageAccess(IUnknown* htmlTreeExpert, PageAccess* page) noexcept {
  if (const HRESULT hr = requireInterface(htmlTreeExpert, &page->treeExpert); failed(hr)) return hr;
  try {
    page->bodyNode = findBodyNode(*page->treeExpert);
    if (!page->bodyNode) return E_POINTER;
    page->body = requiredElementOf(*page->bodyNode);
  } catch (...) {
    // An element that is merely not offered counts as missing.
    const HRESULT hr = statusOfCurrentException();
    return hr == E_NOINTERFACE ? E_POINTER : hr;
  }
  return S_OK;
}

HRESULT createControlsCollection(const CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList,
                                 ScriptTarget target, std::unique_ptr<CFormControlList>* out) noexcept {
  return CFormControlList::create(htmlTreeExpert, tagList, target, PageModelView(control.pageVariables()), out);
}

void makeRoomForControls(TextBuilder& out, const CFormControlList& controls) noexcept {
  out.expectLength(controls.expectedTextLength());
  const std::u16string& text = out.text();
  adviseHugePages(text.data(), text.capacity() * sizeof(char16_t));
}

}  // namespace vx
