#pragma once
// What the two page generators share: obtaining the page's services, asking
// the model's collections and the controls collection for one section, and
// turning what a generation raises into its status.
#include <array>
#include <memory>

#include "control/ServerPageInterfaces.h"
#include "control/ServerPageCtrl.h"
#include "controls/FormControlList.h"
#include "hostapi/HostInterfaces.h"
#include "platform/ErrorInfo.h"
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

// The contributors of every section, in the order each section asks them:
// parameters, variables, component objects, controls. Asking one for a
// section it takes no part in writes nothing.
template <class Sections>
class SectionContributors {
 public:
  SectionContributors(const CVXServerPageCtrl& control, CFormControlList& controls);

  // Appends every contributor's text for `section`, in order.
  void ask(void (Sections::*section)(TextBuilder&), TextBuilder& out) const {
    for (Sections* contributor : contributors_) (contributor->*section)(out);
  }

 private:
  std::array<Sections*, 4> contributors_;
};

template <class Sections>
SectionContributors<Sections>::SectionContributors(const CVXServerPageCtrl& control, CFormControlList& controls)
    : contributors_{&control.pageParameters(), &control.pageVariables(), &control.componentObjects(), &controls} {}

// The controls collection of one generation call, for `target`, over the
// control's model.
HRESULT createControlsCollection(const CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList,
                                 ScriptTarget target, std::unique_ptr<CFormControlList>* out) noexcept;

// Makes room in `out` at once for the text the controls are expected to
// write, backed by huge pages where that text runs to megabytes.
void makeRoomForControls(TextBuilder& out, const CFormControlList& controls) noexcept;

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
