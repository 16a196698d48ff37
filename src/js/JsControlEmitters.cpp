// The server JavaScript emitters of the form control kinds: what each kind
// writes into the sections of the page (JsControlEmitter.h says where each
// lands) and which step of tag rewriting it takes.
//
// Every named control is declared, created (with its binding) and initialised
// by the one frame of JsNamedControlEmitter; a kind only says how its runtime
// object is created and which event functions it has. Kinds that differ only
// by runtime class share an emitter and take the class from the kind table.
#include "js/JsControlEmitter.h"

#include <string>
#include <string_view>

#include "controls/ScriptStringLiteral.h"
#include "hostapi/HostDocument.h"
#include "links/LinkArgCode.h"
#include "platform/TextCompare.h"

namespace vx {

namespace {

constexpr std::u16string_view kServerActionEvent = u"ServerAction";

// The control name; empty for a control without one (whose kind is Unknown,
// so that only the frame sees it, and the frame writes nothing for it).
std::u16string_view nameOf(const ControlSite& site) noexcept {
  return site.control.name ? std::u16string_view(*site.control.name) : std::u16string_view();
}

std::u16string_view jsClassOf(const ControlSite& site) noexcept {
  return controlKindInfo(site.control.kind).jsClass.value_or(u"");
}

// The starting value as it goes between the double quotes of a creation
// expression: escaped, empty when the attribute is absent.
std::u16string escapedValue(const ControlSite& site) {
  const auto& value = site.control.attributes.value;
  return value ? escapeStringLiteral(*value) : std::u16string();
}

// One event function, when the tag has the event's attribute: the handler's
// script (as the scan read it) as it stands, inside a function named after
// the control; the attribute is then removed from the tag.
void writeEventFunction(TextBuilder& out, const ControlSite& site, const ControlEvent& event) {
  const std::u16string* script = site.control.attributes.event(event.attribute);
  if (!script) return;
  const std::u16string_view name = nameOf(site);
  out.format(u"function %s_%s { // {{ EVENT(\"%s\",\"%s\")\r\n", name, event.signature, name, event.attribute);
  out.append(*script);
  out.append(u"\r\n} // }}\r\n");
  site.control.element->RemoveAttribute(BStr(event.attribute));
}

// The event functions of every event of the control's kind, in table order.
void writeEventFunctions(TextBuilder& out, const ControlSite& site) {
  for (const ControlEvent& event : controlKindInfo(site.control.kind).jsEvents) writeEventFunction(out, site, event);
}

// Statements that write the button's client click script into the page as a
// client function NAME_OnClick when the server runs the page, one WriteLn per
// line of the script. CR LF, a lone CR and a lone LF each end a line, so a
// script with N line breaks gives N + 1 lines. Each line goes between single
// quotes, so its apostrophes and backslashes are escaped: the client then gets
// the script exactly as the author wrote it, and a script such as
// confirm('Sure?') does not break the server script.
void writeClientScript(TextBuilder& out, std::u16string_view name, std::u16string_view script) {
  out.format(u"vxDocument.WriteLn('<SCRIPT language=JavaScript>function %s_OnClick() { ');\r\n", name);
  out.append(u"vxDocument.WriteLn('");
  std::size_t run = 0;  // start of the characters not yet copied
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char16_t c = script[i];
    if (c != u'\r' && c != u'\n' && c != u'\'' && c != u'\\') continue;
    out.append(script.substr(run, i - run));
    if (c == u'\'' || c == u'\\') {
      out.append(u'\\').append(c);
    } else {
      if (c == u'\r' && i + 1 < script.size() && script[i + 1] == u'\n') ++i;
      out.append(u"');\r\nvxDocument.WriteLn('");
    }
    run = i + 1;
  }
  out.append(script.substr(run));
  out.append(u"');\r\n");
  out.append(u"vxDocument.WriteLn('} </SCRIPT>');\r\n");
}

// Click handling of an INPUT that presses the server button: its onclick
// script moves into the client function of writeClientScript, and its OnClick
// calls that function (stopping when it answers false) and then presses the
// server button.
void writeClickHandling(TextBuilder& out, const ControlSite& site) {
  IHTMLElement& tag = *site.control.element;
  const std::u16string_view name = nameOf(site);
  const std::optional<std::u16string> onclick = readAttribute(tag, u"onclick");
  const std::optional<std::u16string> language = readAttribute(tag, u"language");
  std::u16string click;
  if (onclick) {
    writeClientScript(out, name, *onclick);
    tag.RemoveAttribute(BStr(u"onclick"));
    click.append(u"if (").append(name).append(u"_OnClick()").append(u" == false) return false;\r\n");
  }
  if (language && equalsNoCase(*language, u"VBScript")) {
    click.append(u"\r\nvxPage.ButtonPress('").append(name).append(u"')");
  } else {
    click.append(u"\r\nvxPage.ButtonPress(this.name);");
  }
  tag.SetAttribute(BStr(u"OnClick"), BStr(click));
}

// A text formatted from a template, for the attributes whose names are texts
// of the page.
template <class... Args>
std::u16string formatted(FormatString<std::type_identity_t<Args>...> templ, const Args&... args) {
  TextBuilder text;
  text.format(templ, args...);
  return text.release();
}

// The frame of every control with a name: its variable, its creation and
// binding, its initialisation. A control without NAME and ID writes nothing.
// Kinds without a creation expression (INPUT file and unlisted TYPEs, BUTTON,
// unknown OBJECTs and tags, a tag whose name cannot be read) create null: the
// statement still stands, and the binding line still follows.
class JsNamedControlEmitter : public JsControlEmitter {
 public:
  void declarations(TextBuilder& out, const ControlSite& site) const final {
    if (!site.control.name) return;
    out.format(u"\tvar %s;\r\n", nameOf(site));
  }

  void createObjectModel(TextBuilder& out, const ControlSite& site) const final {
    if (!site.control.name) return;
    const std::u16string_view name = nameOf(site);
    out.format(u"\tthis.controls.%s = ", name);
    creation(out, site);
    out.append(u";\r\n");
    if (const auto& binding = site.control.attributes.binding) {
      // The values go in as they stand, the page markers such as "<Page Variable>" included.
      out.format(u"\tthis.controls.%s.SetBinding(\"%s\",\"%s\");\r\n", name, binding->component, binding->attribute);
    }
  }

  void initialize(TextBuilder& out, const ControlSite& site) const final {
    if (!site.control.name) return;
    out.format(u"\t%s = this.controls.%s.Initialize(this);\r\n", nameOf(site), nameOf(site));
  }

 protected:
  // The creation expression of the control's runtime object.
  virtual void creation(TextBuilder& out, const ControlSite& site) const { out.append(u"null"); }
};

// Every INPUT: Validate, ValidationError and ItemChanged; then, for a submit
// button or an INPUT with a ServerAction handler, the click handling; then
// ServerAction.
class JsInputEmitter : public JsNamedControlEmitter {
 public:
  void events(TextBuilder& out, const ControlSite& site) const final {
    const bool submits = site.control.inputType.submits;
    for (const ControlEvent& event : controlKindInfo(site.control.kind).jsEvents) {
      if (event.attribute == kServerActionEvent && (submits || site.control.attributes.event(event.attribute))) {
        writeClickHandling(out, site);
      }
      writeEventFunction(out, site, event);
    }
  }
};

// INPUT text and hidden (both VXTextClass): the value and whether it is read-only.
class JsTextEmitter final : public RewritingEmitter<JsInputEmitter, &TagRewriter::inputValue> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"new %s(\"%s\", \"%s\", %s)", jsClassOf(site), nameOf(site), escapedValue(site),
               site.control.attributes.readOnly ? u"true" : u"false");
  }
};

// INPUT password, the button types (button, submit, reset) and image: the
// class and the starting value (VALUE; SRC for the image).
template <void (TagRewriter::*Step)()>
class JsValueInputEmitter final : public RewritingEmitter<JsInputEmitter, Step> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"new %s(\"%s\", \"%s\")", jsClassOf(site), nameOf(site), escapedValue(site));
  }
};

class JsCheckBoxEmitter final : public RewritingEmitter<JsInputEmitter, &TagRewriter::checkBox> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"new %s(\"%s\", %s)", jsClassOf(site), nameOf(site),
               site.control.attributes.checked ? u"true" : u"false");
  }
};

// The group's value (its first checked button's VALUE) is escaped like every
// other value: unescaped, a VALUE such as 5" screen would end the literal.
class JsRadioGroupEmitter final : public RewritingEmitter<JsInputEmitter, &TagRewriter::radioGroup> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"new %s(\"%s\", \"%s\")", jsClassOf(site), nameOf(site),
               escapeStringLiteral(site.control.radioGroupValue()));
  }
};

// INPUT file and of any unlisted TYPE: no runtime object, the events of an INPUT.
class JsObjectlessInputEmitter final : public RewritingEmitter<JsInputEmitter, &TagRewriter::inputValue> {};

// The BUTTON tag: no runtime object and no events.
class JsButtonEmitter final : public RewritingEmitter<JsNamedControlEmitter, &TagRewriter::disabledOnly> {};

// TEXTAREA: its text is that of its direct text children, joined.
class JsTextAreaEmitter final : public RewritingEmitter<JsNamedControlEmitter, &TagRewriter::textArea> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"new %s(\"%s\", \"%s\", %s)", jsClassOf(site), nameOf(site),
               escapeStringLiteral(textOfTextChildren(*site.control.node)),
               site.control.attributes.readOnly ? u"true" : u"false");
  }
  void events(TextBuilder& out, const ControlSite& site) const override { writeEventFunctions(out, site); }
};

// SELECT: the VALUE of its last selected option (every direct child is
// looked at; the JSP page takes the first); empty when none is selected or
// the last selected one has no VALUE.
class JsSelectEmitter final : public RewritingEmitter<JsNamedControlEmitter, &TagRewriter::select> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    const std::optional<std::u16string> value = selectedOptionValue(*site.control.node, SelectedOption::Last);
    out.format(u"new %s(\"%s\", \"%s\")", jsClassOf(site), nameOf(site), escapeStringLiteral(value.value_or(u"")));
  }
  void events(TextBuilder& out, const ControlSite& site) const override { writeEventFunctions(out, site); }
};

// A: created by its factory NAME___Create, which builds the link object with
// its destination (HREF, escaped; empty without HREF, since the creation
// still calls the factory) and its arguments (the VXLINKARGS text's code).
class JsLinkEmitter final : public RewritingEmitter<JsNamedControlEmitter, &TagRewriter::link> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"%s___Create(\"%s\")", nameOf(site), nameOf(site));
  }
  void events(TextBuilder& out, const ControlSite& site) const override {
    IHTMLElement& tag = *site.control.element;
    const std::u16string_view name = nameOf(site);
    out.format(u"function %s___Create(name) {\r\n", name);
    out.format(u"\tvar linkObj = new VXLinkClass(\"%s\",\"%s\");\r\n", name,
               escapeStringLiteral(readAttribute(tag, u"HREF").value_or(u"")));
    if (const std::optional<std::u16string> linkArgs = readAttribute(tag, u"VXLINKARGS")) {
      // A text that does not read gives the link no arguments.
      std::u16string code;
      if (succeeded(linkArgumentCode(*linkArgs, ScriptTarget::JavaScript, code))) out.append(code);
    }
    out.append(u"\treturn linkObj;\r\n");
    out.append(u"}\r\n");
    tag.RemoveAttribute(BStr(u"VXLINKARGS"));
  }
};

// The static text object: its text from VXTEXT; the tag greys the text while
// the control is disabled and, with a ServerAction handler, presses the
// server button when clicked while it is enabled.
class JsStaticTextEmitter final : public RewritingEmitter<JsNamedControlEmitter, &TagRewriter::staticText> {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"new %s(\"%s\", \"%s\")", jsClassOf(site), nameOf(site), escapedValue(site));
  }
  void events(TextBuilder& out, const ControlSite& site) const override {
    IHTMLElement& tag = *site.control.element;
    const std::u16string_view name = nameOf(site);
    tag.SetAttribute(BStr(u"Language"), BStr(u"JavaScript"));
    tag.SetAttribute(BStr(formatted(u"<!--IF EXPR=\"!%s.enabled\" -->style=\"COLOR: gray\"<!--ENDIF-->", name)),
                     BStr());
    const ControlEvent& serverAction = controlKindInfo(site.control.kind).jsEvents.front();
    if (site.control.attributes.event(serverAction.attribute)) {
      tag.SetAttribute(
          BStr(formatted(u"<!--IF EXPR=\"%s.enabled\" -->OnClick=\"vxPage.ButtonPress('%s');\"<!--ENDIF-->", name,
                         name)),
          BStr());
    }
    writeEventFunction(out, site, serverAction);
  }
};

// The Tabula object: created by its factory NAME___Create, which is its
// Create event's function; then its other event functions.
// It has no step of tag rewriting.
class JsTabulaEmitter final : public JsNamedControlEmitter {
  void creation(TextBuilder& out, const ControlSite& site) const override {
    out.format(u"%s___Create(\"%s\")", nameOf(site), nameOf(site));
  }
  void events(TextBuilder& out, const ControlSite& site) const override { writeEventFunctions(out, site); }
};

// An OBJECT of a class no kind knows, any other tag, and a control without
// name (which writes nothing).
class JsUnknownEmitter final : public JsNamedControlEmitter {};

}  // namespace

const JsControlEmitter& jsEmitterFor(ControlKind kind) noexcept {
  static const JsTextEmitter text;
  static const JsValueInputEmitter<&TagRewriter::inputValue> password;
  static const JsValueInputEmitter<&TagRewriter::inputButton> inputButton;
  static const JsValueInputEmitter<&TagRewriter::image> image;
  static const JsCheckBoxEmitter checkBox;
  static const JsRadioGroupEmitter radioGroup;
  static const JsObjectlessInputEmitter objectlessInput;
  static const JsButtonEmitter button;
  static const JsTextAreaEmitter textArea;
  static const JsSelectEmitter select;
  static const JsLinkEmitter link;
  static const JsStaticTextEmitter staticText;
  static const JsTabulaEmitter tabula;
  static const JsUnknownEmitter unknown;
  switch (kind) {
    case ControlKind::Text:
    case ControlKind::Hidden: return text;
    case ControlKind::Password: return password;
    case ControlKind::InputButton: return inputButton;
    case ControlKind::Image: return image;
    case ControlKind::CheckBox: return checkBox;
    case ControlKind::RadioGroup: return radioGroup;
    case ControlKind::File:
    case ControlKind::OtherInput: return objectlessInput;
    case ControlKind::Button: return button;
    case ControlKind::TextArea: return textArea;
    case ControlKind::Select: return select;
    case ControlKind::Link: return link;
    case ControlKind::StaticText: return staticText;
    case ControlKind::Tabula: return tabula;
    case ControlKind::UnknownObject:
    case ControlKind::Unknown: return unknown;
  }
  return unknown;
}

}  // namespace vx
