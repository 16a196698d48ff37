// The server JavaScript emitters of the form control kinds. No kind writes text of its own
// yet: every section is still the base's "nothing", and a control contributes
// only the collection's headings. Each class below is where its kinds' text
// goes, section by section (see JsControlEmitter.h for where each lands).
#include "controls/js/JsControlEmitter.h"

namespace vx {

namespace {

template <void (TagRewriter::*Step)()>
using Rewriting = RewritingEmitter<JsControlEmitter, Step>;

// INPUT text, hidden, password, file and of any other TYPE. They share the tag
// rewriting; their creation expressions differ by the kind table's jsClass
// (none for file and other TYPEs) and by whether READONLY is passed.
class JsInputEmitter final : public Rewriting<&TagRewriter::inputValue> {};
// INPUT button, submit and reset; the click handler that presses the server
// button is set by the control's event emission.
class JsInputButtonEmitter final : public Rewriting<&TagRewriter::inputButton> {};
class JsCheckBoxEmitter final : public Rewriting<&TagRewriter::checkBox> {};
class JsRadioGroupEmitter final : public Rewriting<&TagRewriter::radioGroup> {};
class JsImageEmitter final : public Rewriting<&TagRewriter::image> {};
// The BUTTON tag.
class JsButtonEmitter final : public Rewriting<&TagRewriter::disabledOnly> {};
class JsTextAreaEmitter final : public Rewriting<&TagRewriter::textArea> {};
class JsSelectEmitter final : public Rewriting<&TagRewriter::select> {};
class JsLinkEmitter final : public Rewriting<&TagRewriter::link> {};
class JsStaticTextEmitter final : public Rewriting<&TagRewriter::staticText> {};

}  // namespace

const JsControlEmitter& jsEmitterFor(ControlKind kind) noexcept {
  static const JsInputEmitter input;
  static const JsInputButtonEmitter inputButton;
  static const JsCheckBoxEmitter checkBox;
  static const JsRadioGroupEmitter radioGroup;
  static const JsImageEmitter image;
  static const JsButtonEmitter button;
  static const JsTextAreaEmitter textArea;
  static const JsSelectEmitter select;
  static const JsLinkEmitter link;
  static const JsStaticTextEmitter staticText;
  // Tabula objects and unknown controls have no step of tag rewriting, and
  // neither writes text yet.
  static const JsControlEmitter nothing;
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
