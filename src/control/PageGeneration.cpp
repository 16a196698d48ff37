#include "control/PageGeneration.h"

#include <memory>

#include "control/ServerPageCtrl.h"
#include "controls/PageGenerationSupport.h"
#include "js/JsPageGenerator.h"
#include "jsp/JspPageGenerator.h"
#include "platform/ErrorInfo.h"

namespace vx {

namespace {

PageSource pageSourceOf(const CVXServerPageCtrl& control) noexcept {
  return PageSource{control.pageParameters(), control.pageVariables(), control.componentObjects(), kTypeLibMajor,
                    kTypeLibMinor};
}

// Leaves error information for the caller of the control's generation member
// that says the page has no BODY. A failure to make it leaves none.
void reportPageWithoutBody() noexcept {
  try {
    ComPtr<ICreateErrorInfo> info;
    if (failed(createErrorInfo(&info))) return;
    info->SetGUID(IVXServerPage::iid);
    info->SetSource(BStr(kModuleName));
    info->SetDescription(BStr(kPageWithoutBodyText));
    setErrorInfo(info.as<IErrorInfo>().get());
  } catch (...) {
  }
}

// The editor's objects and the controls collection of one generation call,
// for `target`, over the control's model.
HRESULT preparePage(const CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList, ScriptTarget target,
                    PageAccess* page, std::unique_ptr<CFormControlList>* controls) noexcept {
  if (const HRESULT hr = obtainPageAccess(htmlTreeExpert, page); failed(hr)) {
    if (hr == E_POINTER && page->treeExpert && !page->bodyNode) reportPageWithoutBody();
    return hr;
  }
  return CFormControlList::create(htmlTreeExpert, tagList, target, PageModelView(control.pageVariables()), controls);
}

// Runs one generation body (returning a status). A text that cannot grow ends
// it early with S_OK, keeping what was built; anything else raised becomes its
// status as at the automation boundary.
template <class Body>
HRESULT runGeneration(Body&& body) noexcept {
  try {
    return body();
  } catch (const OutputExhausted&) {
    return S_OK;
  } catch (...) {
    return statusFromCurrentException(IVXServerPage::iid);
  }
}

}  // namespace

HRESULT generateJspPage(CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList, const BStr& pageName,
                        BStr* declaration, BStr* script, std::size_t textLimit) noexcept {
  if (!declaration || !script) return E_INVALIDARG;
  *declaration = BStr();
  *script = BStr();

  PageAccess page;
  std::unique_ptr<CFormControlList> controls;
  if (const HRESULT hr = preparePage(control, htmlTreeExpert, tagList, ScriptTarget::Jsp, &page, &controls);
      failed(hr)) {
    return hr;
  }

  TextBuilder declarationText;
  TextBuilder scriptText;
  declarationText.setLimit(textLimit);
  scriptText.setLimit(textLimit);
  makeRoomForControls(declarationText, *controls);
  const PageSource source = pageSourceOf(control);
  const HRESULT hr =
      runGeneration([&] { return writeJspPage(source, page, *controls, pageName, declarationText, scriptText); });
  if (failed(hr)) return hr;
  // Moving the built texts out allocates nothing, so handing them out cannot fail.
  *declaration = BStr(declarationText.release());
  *script = BStr(scriptText.release());
  return S_OK;
}

HRESULT generateJavaScriptPage(CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList, BStr* text,
                               std::size_t textLimit) noexcept {
  if (!text) return E_INVALIDARG;
  *text = BStr();

  PageAccess page;
  std::unique_ptr<CFormControlList> controls;
  if (const HRESULT hr = preparePage(control, htmlTreeExpert, tagList, ScriptTarget::JavaScript, &page, &controls);
      failed(hr)) {
    return hr;
  }

  TextBuilder out;
  out.setLimit(textLimit);
  makeRoomForControls(out, *controls);
  const PageSource source = pageSourceOf(control);
  const HRESULT hr = runGeneration([&] { return writeJavaScriptPage(source, page, *controls, out); });
  if (failed(hr)) return hr;
  // Moving the built text out allocates nothing, so handing it out cannot fail.
  *text = BStr(out.release());
  return S_OK;
}

}  // namespace vx
