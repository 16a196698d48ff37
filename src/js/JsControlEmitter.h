#pragma once
// What a form control contributes to a server JavaScript page, per kind: one
// emitter class per kind (JsControlEmitters.cpp), chosen by jsEmitterFor.
// Each section method appends the control's text for that section of the page
// and writes nothing unless the kind overrides it; rewriteTag runs the kind's
// step of tag rewriting once all text is written.
//
// The methods raise AutomationError for a status that ends the generation
// call, std::bad_alloc when a text for the editor cannot be made, and
// OutputExhausted when the generated text can grow no further.
#include "controls/GenerationContext.h"
#include "controls/TagRewriter.h"
#include "platform/TextBuilder.h"

namespace vx {

class JsControlEmitter : public TagRewritingStep {
 public:
  virtual ~JsControlEmitter() = default;

  // The control's variable, among the page's declarations.
  virtual void declarations(TextBuilder& out, const ControlSite& site) const {}
  // The creation of the control's runtime object and its binding, in
  // vxPage___CreateObjectModel().
  virtual void createObjectModel(TextBuilder& out, const ControlSite& site) const {}
  // The control's initialisation, in vxPage___InitializeVariables().
  virtual void initialize(TextBuilder& out, const ControlSite& site) const {}
  // In vxPage___SaveVariables().
  virtual void save(TextBuilder& out, const ControlSite& site) const {}
  // The control's event functions (and a link's or Tabula's creation
  // function), behind the page event handlers.
  virtual void events(TextBuilder& out, const ControlSite& site) const {}
};

// The emitter of a kind; the one place that chooses it.
const JsControlEmitter& jsEmitterFor(ControlKind kind) noexcept;

}  // namespace vx
