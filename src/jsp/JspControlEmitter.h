#pragma once
// What a form control contributes to a JSP page, per kind: one emitter class
// per kind (JspControlEmitters.cpp), chosen by jspEmitterFor. Each section
// method appends the control's text for that section of the page and writes
// nothing unless the kind overrides it; rewriteTag runs the kind's step of tag
// rewriting once all text is written.
//
// The methods raise AutomationError for a status that ends the generation
// call, std::bad_alloc when a text for the editor cannot be made, and
// OutputExhausted when the generated text can grow no further.
#include "controls/GenerationContext.h"
#include "controls/TagRewriter.h"
#include "platform/TextBuilder.h"

namespace vx {

class JspControlEmitter : public TagRewritingStep {
 public:
  virtual ~JspControlEmitter() = default;

  // The control subclass (class NAME_class extends ...), at page scope ahead
  // of the page class.
  virtual void pageScope(TextBuilder& out, const ControlSite& site) const {}
  // The control's field of the page class.
  virtual void fields(TextBuilder& out, const ControlSite& site) const {}
  // The control's entry of _controls, in __CreateObjectModel().
  virtual void createObjectModel(TextBuilder& out, const ControlSite& site) const {}
  // The cast and initialisation of the control, in __InitializeVariables().
  virtual void initialize(TextBuilder& out, const ControlSite& site) const {}
  // In __SaveVariables().
  virtual void save(TextBuilder& out, const ControlSite& site) const {}
  // The Tabula's factory method of the page class.
  virtual void tabulaFactories(TextBuilder& out, const ControlSite& site) const {}
  // The link's factory method of the page class.
  virtual void linkFactories(TextBuilder& out, const ControlSite& site) const {}
};

// The emitter of a kind; the one place that chooses it.
const JspControlEmitter& jspEmitterFor(ControlKind kind) noexcept;

}  // namespace vx
