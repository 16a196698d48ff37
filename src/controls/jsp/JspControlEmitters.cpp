// The JSP emitters of the form control kinds. No kind writes text of its own
// yet: every section is still the base's "nothing", and a control contributes
// only the collection's headings. Each class below is where its kinds' text
// goes, section by section (see JspControlEmitter.h for where each lands).
#include "controls/jsp/JspControlEmitter.h"

namespace vx {

namespace {

template <void (TagRewriter::*Step)()>
using Rewriting = RewritingEmitter<JspControlEmitter, Step>;

// INPUT text, hidden, password, file and of any other TYPE: they differ only
// by their runtime class (the kind table's jspClass).
class JspInputEmitter final : public Rewriting<&TagRewriter::inputValue> {};
// INPUT button, submit and reset.
class JspInputButtonEmitter final : public Rewriting<&TagRewriter::jspInputButton> {};
class JspCheckBoxEmitter final : public Rewriting<&TagRewriter::checkBox> {};
class JspRadioGroupEmitter final : public Rewriting<&TagRewriter::radioGroup> {};
class JspImageEmitter final : public Rewriting<&TagRewriter::jspImage> {};
// The BUTTON tag.
class JspButtonEmitter final : public Rewriting<&TagRewriter::disabledOnly> {};
class JspTextAreaEmitter final : public Rewriting<&TagRewriter::textArea> {};
class JspSelectEmitter final : public Rewriting<&TagRewriter::select> {};
class JspLinkEmitter final : public Rewriting<&TagRewriter::link> {};
class JspStaticTextEmitter final : public Rewriting<&TagRewriter::staticText> {};

}  // namespace

const JspControlEmitter& jspEmitterFor(ControlKind kind) noexcept {
  static const JspInputEmitter input;
  static const JspInputButtonEmitter inputButton;
  static const JspCheckBoxEmitter checkBox;
  static const JspRadioGroupEmitter radioGroup;
  static const JspImageEmitter image;
  static const JspButtonEmitter button;
  static const JspTextAreaEmitter textArea;
  static const JspSelectEmitter select;
  static const JspLinkEmitter link;
  static const JspStaticTextEmitter staticText;
  // Tabula objects and unknown controls have no step of tag rewriting, and
  // neither writes text yet.
  static const JspControlEmitter nothing;
  switch (kind) {
    case ControlKind::Text:
    case ControlKind::Hidden:
    case ControlKind::Password:
    case ControlKind::File:
    case ControlKind::OtherInput: return input;
    case ControlKind::InputButton: return inputButton;
    case ControlKind::CheckBox: return checkBox;
    case ControlKind::RadioGroup: return radioGroup;
    case ControlKind::Image: return image;
    case ControlKind::Button: return button;
    case ControlKind::TextArea: return textArea;
    case ControlKind::Select: return select;
    case ControlKind::Link: return link;
    case ControlKind::StaticText: return staticText;
    case ControlKind::Tabula:
    case ControlKind::Unknown: return nothing;
  }
  return nothing;
}

}  // namespace vx
