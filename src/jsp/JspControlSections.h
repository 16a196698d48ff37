#pragma once
// The controls' part of each section of the JSP page: a heading (none for the
// factories), the array of the controls in __CreateObjectModel, then every
// control's text from its kind's emitter, controls before Tabula objects. A
// control without name or tag name writes nothing but keeps its place in
// _controls. The methods raise AutomationError for a status that ends the
// generation call, and OutputExhausted when the text can grow no further.
#include "controls/FormControlList.h"
#include "jsp/JspControlEmitter.h"
#include "jsp/JspSections.h"

namespace vx {

class JspControlSections final : public JspSections {
 public:
  explicit JspControlSections(const CFormControlList& controls) : controls_(controls) {}

  void jspPageScope(TextBuilder& out) override;
  void jspFields(TextBuilder& out) override;
  void jspCreateObjectModel(TextBuilder& out) override;
  void jspInitialize(TextBuilder& out) override;
  void jspSave(TextBuilder& out) override;
  void jspTabulaFactories(TextBuilder& out) override;
  void jspLinkFactories(TextBuilder& out) override;

 private:
  using Section = void (JspControlEmitter::*)(TextBuilder&, const ControlSite&) const;
  void askEmitters(TextBuilder& out, Section section) const;

  const CFormControlList& controls_;
};

}  // namespace vx
