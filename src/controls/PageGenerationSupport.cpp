/*
 * Gathers what one generation call needs of the editor: the tree expert, the first BODY node and
 * its element, and output room reserved for the controls' text before they write it.
 */
#include "controls/PageGenerationSupport.h"

#include "hostapi/HostDocument.h"
#include "platform/ErrorInfo.h"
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

void makeRoomForControls(TextBuilder& out, const CFormControlList& controls) noexcept {
  out.expectLength(controls.expectedTextLength());
  const std::u16string& text = out.text();
  // Advises over the capacity rather than the current length, so the whole reserved room is
  // covered, written or not.
  adviseHugePages(text.data(), text.capacity() * sizeof(char16_t));
}

}  // namespace vx
