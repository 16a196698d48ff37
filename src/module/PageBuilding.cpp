/*
 * Turns page text plus model text into a deployable page. It checks the target, reads the model
 * into a new control, encodes the HTML as UTF-8 for the page services, builds the page and decodes
 * the result back to text.
 */
#include "module/PageBuilding.h"

#include "control/DeployablePage.h"
#include "host/PageServices.h"
#include "host/TextCodec.h"
#include "module/ModuleClasses.h"
#include "platform/ErrorInfo.h"

namespace vx {

HRESULT buildDeployablePageText(const BStr& html, const BStr& modelText, const BStr& target, const BStr& pageName,
                                const BStr& importPackage, BStr* page) noexcept {
  if (!page) return E_INVALIDARG;
  *page = BStr::null();
  ScriptTarget scriptTarget = ScriptTarget::Jsp;
  // Only the exact texts "jsp" and "js" are accepted; "JSP", for example, gives E_INVALIDARG.
  if (target.view() == u"js") {
    scriptTarget = ScriptTarget::JavaScript;
  } else if (target.view() != u"jsp") {
    return E_INVALIDARG;
  }
  try {
    // The editor's element and node classes, which generation creates
    // through the class registry, are this module's own page tree's.
    registerHostClasses();
    ComPtr<CVXServerPageCtrl> control;
    if (const HRESULT hr = createServerPageControl(&control); failed(hr)) return hr;
    // Model text that does not read stops here, before the HTML is touched.
    if (const HRESULT hr = control->Read(modelText); failed(hr)) return hr;

    TextCodec utf8(TextEncoding::Utf8);
    const PageServices services = makePageServices(utf8.encode(html.view(), Unmappable::CharacterReference),
                                                   pageName.isNull() ? u"page.html" : pageName.str());
    DeployablePageOptions options;
    options.importPackage = importPackage.str();
    const DeployablePage built = buildDeployablePage(services, *control, scriptTarget, options);
    if (failed(built.status)) return built.status;
    *page = BStr(utf8.decode(built.bytes()));
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

}  // namespace vx
