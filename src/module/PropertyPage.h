#pragma once
// The server page control's property page: an empty page. It shows nothing of
// the control and changes nothing; it exists so that an editor that asks for
// the control's property pages finds its class.
#include <span>
#include <string_view>

#include "platform/Unknown.h"

namespace vx {

inline constexpr CLSID CLSID_VXServerPagePropPage = GUID::parse("{AAAA45D0-D70B-11D2-85F3-00C04F7947C0}");
inline constexpr std::u16string_view kPropertyPageProgId = u"VXSERVERPAGE.VXServerPagePropPage.10";

// The platform's interface through which an object tells its class identifier.
struct IPersist : IUnknown {
  static constexpr IID iid = GUID::parse("{0000010C-0000-0000-C000-000000000046}");
  using Base = IUnknown;
  virtual HRESULT GetClassID(CLSID* clsid) noexcept = 0;

 protected:
  ~IPersist() = default;
};

// One control of a dialog, its place and size in dialog units.
struct DialogControl {
  std::u16string_view kind;  // "static": a text label
  int x, y, width, height;
  std::u16string_view text;
};

// A dialog resource: size in dialog units, font, caption and controls.
struct DialogTemplate {
  unsigned resourceId;
  int width, height;
  int fontPoints;
  std::u16string_view fontName;
  std::u16string_view caption;
  std::span<const DialogControl> controls;
};

// Dialog 200, the property page.
const DialogTemplate& propertyPageDialog() noexcept;

class CVXServerPagePropPage final : public Implements<CVXServerPagePropPage, IPersist> {
 public:
  static constexpr CLSID clsid = CLSID_VXServerPagePropPage;

  // Its own class identifier.
  HRESULT GetClassID(CLSID* out) noexcept override;

 private:
  friend class Implements<CVXServerPagePropPage, IPersist>;
  ~CVXServerPagePropPage() override = default;
};

}  // namespace vx
