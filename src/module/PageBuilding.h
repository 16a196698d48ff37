#pragma once
// The deployable page for a host that holds a page as text rather than as a
// page tree of its own (scripts, the Python client): the module reads the
// page into its own tree and builds it with a control of its own
// (control/DeployablePage.h). Exported as VxBuildDeployablePage.
#include "platform/BStr.h"
#include "platform/Status.h"

namespace vx {

// Builds the deployable page of `html` (the page's text) with the object
// model text `modelText` for `target` ("jsp", or "js" for server
// JavaScript). The page is read and written as UTF-8; the JSP page imports
// `importPackage` (empty: the runtime's package); `pageName` is the page's
// file name, which the JSP page is named by (null: "page.html"). Answers S_OK and the page; E_INVALIDARG for
// a null `page` or an unknown target; the model reader's status when the
// model text does not read; the generator's status when generation fails
// (E_POINTER for a page without BODY). `page` is left null on failure.
HRESULT buildDeployablePageText(const BStr& html, const BStr& modelText, const BStr& target, const BStr& pageName,
                                const BStr& importPackage, BStr* page) noexcept;

}  // namespace vx
