#pragma once
// What the two page generators share: obtaining the page's services, asking
// the model's collections and the controls collection for one phase, and
// turning what a generation raises into its status.
#include <memory>

#include "control/ServerPageInterfaces.h"
#include "controls/FormControlList.h"
#include "hostapi/HostInterfaces.h"
#include "platform/ErrorInfo.h"
#include "platform/TextBuilder.h"

namespace vx {

class CVXServerPageCtrl;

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

// Who is asked for a phase's text. Within a phase the order is always
// parameters, variables, component objects, controls.
enum PhaseContributor : unsigned {
  kAskParameters = 1u << 0,
  kAskVariables = 1u << 1,
  kAskComponentObjects = 1u << 2,
  kAskControls = 1u << 3,
  kAskEveryone = kAskParameters | kAskVariables | kAskComponentObjects | kAskControls,
};

void emitJspPhase(TextBuilder& out, int phase, unsigned contributors, const CVXServerPageCtrl& control,
                  CFormControlList& controls);
void emitJavaScriptPhase(TextBuilder& out, int phase, const CVXServerPageCtrl& control,
                         CFormControlList& controls);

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

}  // namespace vx
