#pragma once
// Rewriting a control's tag in the page tree so that the served page shows the
// server's state: values become server expressions, the state attributes
// CHECKED, SELECTED and DISABLED become bare attributes whose names are server
// expressions, and the tag is wrapped in a visibility condition. Server
// JavaScript pages get comment directives that the script server evaluates,
// JSP pages get JSP expressions on the page object vxPage; the texts of both
// stand side by side in TagRewriter.cpp.
//
// The frame is the same for every control (run); between its two ends each
// kind's emitter (jsp/, js/) calls the one step of its kind. Every step raises
// AutomationError(E_POINTER) for a missing node, parent, element or created
// object; edits already made stay in the tree.
#include <string>
#include <string_view>

#include "controls/FormControl.h"
#include "controls/GenerationContext.h"

namespace vx {

class TagRewriter {
 public:
  TagRewriter(const CFormControl& control, const GenerationContext& context) : control_(control), context_(context) {}

  // Wraps the tag in its visibility condition, runs `kindStep()`, then removes
  // the marker and, in JSP, the attributes only the generator reads. A control
  // without name or tag name only loses those attributes.
  template <class KindStep>
  void run(KindStep&& kindStep) {
    if (control_.name && control_.tagName) {
      wrapInVisibility(control_);
      kindStep();
    }
    removeServerOnlyAttributes();
  }

  // The steps of the kinds. An INPUT whose TYPE cannot be read keeps its
  // attributes (the INPUT steps then do nothing). The JSP page presses the
  // server button from the tag's click handler; server JavaScript sets that
  // handler in its event emission instead.
  void inputValue();      // INPUT text, hidden, password, file, other TYPEs: DISABLED, VALUE
  void inputButton();     // INPUT button, submit, reset: DISABLED, VALUE; button and submit get type "button"
  void jspInputButton();  // as inputButton, button and submit with the click handler first
  void checkBox();        // DISABLED, VALUE, CHECKED
  void radioGroup();      // DISABLED and CHECKED of every button of the group
  void image();           // INPUT image: DISABLED, SRC
  void jspImage();        // DISABLED, the click handler, SRC
  void disabledOnly();    // BUTTON: DISABLED
  void textArea();        // DISABLED, the content
  void select();          // DISABLED, the options' SELECTED
  void link();            // HREF
  void staticText();      // the OBJECT becomes a SPAN holding the text expression

 private:
  void inputButton(bool withClickHandler);
  void image(bool withClickHandler);
  bool inputTypeReadable() const;
  void disabled(IHTMLElement& element);
  void value();
  void radioChecked(const CFormControl& button);
  void addClickHandler();
  void wrapInVisibility(const CFormControl& control);
  void removeServerOnlyAttributes();
  void insert(IHTMLNode& parent, IHTMLNode* after, const ComPtr<IHTMLNode>& node);
  std::u16string_view name() const noexcept { return *control_.name; }
  bool jsp() const noexcept { return context_.target == ScriptTarget::Jsp; }

  const CFormControl& control_;
  const GenerationContext& context_;
};

// A kind's step of tag rewriting as a target names it: the target's emitter
// base derives from it, and each kind's emitter overrides rewriteTag.
class TagRewritingStep {
 public:
  // The kind's step between the two ends of TagRewriter::run; none by default.
  virtual void rewriteTag(TagRewriter& rewriter) const {}

 protected:
  ~TagRewritingStep() = default;
};

// The step of each kind in one target (its emitter, through jspEmitterFor or
// jsEmitterFor), as the target's page generator hands it to the controls
// collection.
using TagRewritingSteps = const TagRewritingStep& (*)(ControlKind kind) noexcept;

// A kind's emitter (Emitter: a target's emitter base) whose step of tag
// rewriting is Step.
template <class Emitter, void (TagRewriter::*Step)()>
class RewritingEmitter : public Emitter {
 public:
  void rewriteTag(TagRewriter& rewriter) const override { (rewriter.*Step)(); }
};

}  // namespace vx
