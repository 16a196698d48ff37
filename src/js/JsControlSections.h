#pragma once
// The controls' part of each section of the server JavaScript page: a
// heading, then every control's text from its kind's emitter, controls before
// Tabula objects. The methods raise AutomationError for a status that ends
// the generation call, and OutputExhausted when the text can grow no further.
#include "controls/FormControlList.h"
#include "js/JsControlEmitter.h"
#include "js/JsSections.h"

namespace vx {

class JsControlSections final : public JavaScriptSections {
 public:
  explicit JsControlSections(const CFormControlList& controls) : controls_(controls) {}

  void jsDeclarations(TextBuilder& out) override;
  void jsCreateObjectModel(TextBuilder& out) override;
  void jsInitialize(TextBuilder& out) override;
  void jsSave(TextBuilder& out) override;
  void jsControlEvents(TextBuilder& out) override;

 private:
  using Section = void (JsControlEmitter::*)(TextBuilder&, const ControlSite&) const;
  void askEmitters(TextBuilder& out, Section section) const;

  const CFormControlList& controls_;
};

}  // namespace vx
