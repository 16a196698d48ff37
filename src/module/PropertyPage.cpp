/*
 * Supplies the property page's dialog template, built once on first use, and the class identifier
 * it answers through IPersist.
 */
#include "module/PropertyPage.h"

#include <array>

#include "platform/Resources.h"

namespace vx {

const DialogTemplate& propertyPageDialog() noexcept {
  static constexpr std::array controls = {
      DialogControl{u"static", 7, 25, 229, 16,
                    u"TODO: Place controls to manipulate properties of VXServerPage Control on this dialog."},
  };
  static const DialogTemplate dialog{200, 250, 62, 8, u"MS Sans Serif", loadString(IDS_PROPPAGE_CAPTION), controls};
  return dialog;
}

HRESULT CVXServerPagePropPage::GetClassID(CLSID* out) noexcept {
  // A null pointer gets E_POINTER, and nothing is written.
  if (!out) return E_POINTER;
  *out = clsid;
  return S_OK;
}

}  // namespace vx
