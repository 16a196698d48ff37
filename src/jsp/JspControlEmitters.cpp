// The JSP emitters of the form control kinds. Every control gets a field of
// the page class, an entry of _controls and its cast and initialisation; a
// control with server behaviour also gets a class of its own (the control
// class: constructor, event methods, binding methods). Links and Tabula
// objects are made by factory methods of the page class. See
// JspControlEmitter.h for where each section lands.
//
// The collection asks an emitter only for controls with a name and a tag
// name. Names, classes and attribute values go into the templates as they
// are, except where a comment says that a value is escaped.
#include "jsp/JspControlEmitter.h"

#include "controls/ScriptStringLiteral.h"
#include "hostapi/HostDocument.h"
#include "hostapi/MarkupEscaping.h"
#include "links/LinkArgCode.h"
#include "model/JavaTypes.h"

namespace vx {

namespace {

using namespace std::string_view_literals;

// ---------------------------------------------------------------------------
// The control class, at page scope:
//   class NAME_class extends CLASS {, the page field, the constructor (three
//   heads), the event methods, the binding methods, } // end of NAME_Class

using ClassText = NamedFormatString<u"name", u"class">;
constexpr ClassText kClassHead =
    u"class %{name}_class extends %{class} {\r\n"
    u"\tVXServerPageJSPClass vxPage;\r\n";
// Constructor heads and super calls: every control but the check box and the
// Tabula object, the check box, the Tabula object (whose head takes the
// OBJECT's "name" attribute).
constexpr ClassText kTextConstructor =
    u"\tpublic %{name}_class(IPageHost host, String name, String initialValue) {\r\n"
    u"\t\tsuper(host, name, initialValue);\r\n";
constexpr ClassText kCheckBoxConstructor =
    u"\tpublic %{name}_class(IPageHost host, String name, boolean initialValue) {\r\n"
    u"\t\tsuper(host, name, initialValue);\r\n";
constexpr ClassText kTabulaConstructor =
    u"\tpublic %{name}_class(IPageHost host, String name, boolean bServerSideState, VXTarnConnection tarnConnection, VXTabulaSourceClass sourceLocation, VXConnectionParmsClass dbParms, int pageSize){\r\n"
    u"\t\tsuper(host, name, bServerSideState, tarnConnection, sourceLocation, dbParms, pageSize);\r\n";
constexpr std::u16string_view kConstructorPage = u"\t\tvxPage = (VXServerPageJSPClass)host;\r\n";
constexpr std::u16string_view kConstructorBound = u"\t\tbIsBound = true;\r\n";
constexpr std::u16string_view kConstructorEnd = u"\t}\r\n";
// Capital C here, lower-case c in the class head.
constexpr FormatString<std::u16string_view> kClassEnd = u"} // end of %s_Class\r\n";

// Event methods: a header joined from pieces (no formatting of the script's
// neighbours), the processed script, then the end.
constexpr std::u16string_view kEventHeadOpen = u"\tpublic ";
constexpr std::u16string_view kEventHeadName = u" { // {{ EVENT(\"";
constexpr std::u16string_view kEventHeadSeparator = u"\",\"";
constexpr std::u16string_view kEventHeadClose = u"\")\r\n";
constexpr std::u16string_view kEventEnd = u"\r\n\t} // }}\r\n";

// The static text object's tag edits ahead of its event method: JSP
// conditionals standing in the tag as bare attributes.
constexpr FormatString<std::u16string_view> kStaticTextGrey =
    u"<%% if (!vxPage.%s.enabled) { %%>style=\"COLOR: gray\"<%% } /* endif */ %%>";
constexpr FormatString<std::u16string_view, std::u16string_view> kStaticTextClick =
    u"<%% if (vxPage.%s.enabled) { %%>OnClick=\"vxPage.ButtonPress('%s');\" <%% } /* endif */ %%>";

// Binding methods. The conversion lines between the frames come from the
// binding tables (model/JavaTypes.h).
using BindingFrame = NamedFormatString<u"method", u"component", u"accessor">;
constexpr BindingFrame kComponentMethodOpen =
    u"\tpublic void %{method}(){\r\n"
    u"\t\ttry{\r\n";
constexpr BindingFrame kComponentMethodClose =
    u"\t\t}\r\n"
    u"\t\tcatch (Exception e){\r\n"
    u"\t\t\t_host.ReportError(\"%{method}() to Tarn component %{component}.%{accessor}\", \"An exception thrown\", e.toString());\r\n"
    u"\t\t}\r\n"
    u"\t}\r\n";
constexpr FormatString<std::u16string_view> kPageMethodOpen = u"\tpublic void %s(){\r\n";
constexpr std::u16string_view kPageMethodClose = u"\t}\r\n";
// A text control's setBindValue of a page member converts inside a try block.
constexpr std::u16string_view kPageSetOpen =
    u"\tpublic void setBindValue(){\r\n"
    u"\t\ttry{\r\n";
constexpr FormatString<std::u16string_view> kPageSetClose =
    u"\t\t}\r\n"
    u"\t\tcatch (Exception e){\r\n"
    u"\t\t\t_host.ReportError(\"setBindValue() to variable %s\", \"An exception thrown\", e.toString());\r\n"
    u"\t\t}\r\n"
    u"\t}\r\n";

// ---------------------------------------------------------------------------
// The other sections.

constexpr FormatString<std::u16string_view, std::u16string_view> kField = u"\t%s %s;\r\n";
constexpr FormatString<int, std::u16string_view, std::u16string_view, std::u16string_view> kEntryOfClass =
    u"\t\t_controls[%d] = new %s_class(this, \"%s\", %s); \r\n";
constexpr FormatString<int, std::u16string_view, std::u16string_view, std::u16string_view> kEntryOfRuntimeClass =
    u"\t\t_controls[%d] = new %s(this, \"%s\", %s); \r\n";
// Links and Tabula objects: made by their factory.
constexpr FormatString<int, std::u16string_view, std::u16string_view> kEntryByFactory =
    u"\t\t_controls[%d] = %s__Create(\"%s\");\r\n";

constexpr FormatString<std::u16string_view, std::u16string_view, int, std::u16string_view> kCastToClass =
    u"\t\t%s = (%s_class)_controls[%d]; // %s\r\n";
constexpr FormatString<std::u16string_view, std::u16string_view, int, std::u16string_view> kCastToRuntimeClass =
    u"\t\t%s = (%s)_controls[%d]; // %s\r\n";
constexpr FormatString<std::u16string_view, int, std::u16string_view> kTabulaInitialize =
    u"\t\t%s = ((VXWebTabulaClass)_controls[%d]).initialize(this); // %s\r\n";
constexpr FormatString<std::u16string_view> kInitComVariable =
    u"\t\t%s.initComVariable(vxDocument,vxSession, vxServer); \r\n";

// Tabula factories: the head, the author's create text, the end.
constexpr FormatString<std::u16string_view, std::u16string_view> kTabulaFactoryOfClass =
    u"\tpublic %s_class %s__Create(String name){";
constexpr FormatString<std::u16string_view> kTabulaFactoryOfClassEnd = u"\r\n\t} // create %s_class\r\n";
constexpr FormatString<std::u16string_view> kTabulaFactory = u"\tpublic VXWebTabulaClass %s__Create(String name){";
constexpr FormatString<std::u16string_view> kTabulaFactoryEnd = u"\r\n\t} // create %s\r\n";

using LinkFactory = NamedFormatString<u"name", u"destination", u"arguments">;
constexpr LinkFactory kLinkFactory =
    u"\tpublic VXLinkClass %{name}__Create(String name){\r\n"
    u"\t\tVXLinkClass linkObj = new VXLinkClass(this, name, \"%{destination}\");\r\n"
    u"%{arguments}"
    u"\t\treturn linkObj;\r\n"
    u"\t}\r\n";

// ---------------------------------------------------------------------------

std::u16string_view nameOf(const ControlSite& site) noexcept { return *site.control.name; }
std::u16string_view runtimeClassOf(const ControlSite& site) noexcept {
  return controlKindInfo(site.control.kind).jspClass;
}
// The OBJECT's own "name" attribute, which names a Tabula object's factory,
// variable and constructor; empty when absent.
std::u16string_view objectNameOf(const ControlSite& site) noexcept {
  const std::optional<std::u16string>& name = site.control.attributes.objectName;
  return name ? std::u16string_view(*name) : std::u16string_view();
}

// A value between double quotes, escaped for the string literal.
void appendQuoted(TextBuilder& out, std::u16string_view value) {
  out.append(u'"').append(escapeStringLiteral(value)).append(u'"');
}
// An attribute's value so; an absent attribute gives the empty literal.
void appendQuotedAttribute(TextBuilder& out, const std::optional<std::u16string>& value) {
  appendQuoted(out, value ? std::u16string_view(*value) : std::u16string_view());
}

// Script body processing of an event method. First the link escaping: in
// each stretch of the script that ends at a ".jsp" (exact case), the part
// from the stretch's last double quote on (a page name being assigned) goes
// through the markup library's escapes; then two tabs before the first
// character and before every character that follows a line feed.
void appendScriptBody(TextBuilder& out, std::u16string_view script) {
  std::u16string escaped;
  std::size_t start = 0;
  for (std::size_t at = script.find(u".jsp"); at != std::u16string_view::npos; at = script.find(u".jsp", start)) {
    const std::u16string_view segment = script.substr(start, at - start);
    const std::size_t quote = segment.rfind(u'"');
    if (quote == std::u16string_view::npos) {
      escaped.append(segment);
    } else {
      escaped.append(segment.substr(0, quote));
      escaped.append(escapeMbcsValueOnlyDigit(escapeUnicodeValue(segment.substr(quote))));
    }
    escaped.append(u".jsp");
    start = at + 4;
  }
  escaped.append(script.substr(start));

  bool lineStart = true;
  for (const char16_t c : escaped) {
    if (lineStart) out.append(u"\t\t");
    out.append(c);
    lineStart = c == u'\n';
  }
}

// One method per event attribute of the kind that the tag has, in the kind
// table's order.
void appendEventMethods(TextBuilder& out, const ControlSite& site) {
  for (const ControlEvent& event : controlKindInfo(site.control.kind).jspEvents) {
    const std::u16string* script = site.control.attributes.event(event.attribute);
    if (!script) continue;
    out.append(kEventHeadOpen).append(event.signature).append(kEventHeadName).append(nameOf(site));
    out.append(kEventHeadSeparator).append(event.attribute).append(kEventHeadClose);
    appendScriptBody(out, *script);
    out.append(kEventEnd);
  }
}

// getBindValue and, unless the binding is read-only, setBindValue of a
// binding to a component object's property.
void appendComponentBinding(TextBuilder& out, const ControlBinding& binding, ValueKind valueKind) {
  const std::u16string_view valueType =
      binding.dataType && !binding.dataType->empty() ? std::u16string_view(*binding.dataType) : u"String";
  const BindingConversion<ComponentConversion>& conversion = componentBindingConversion(valueKind, valueType);
  const std::u16string getter = u"get" + binding.attribute;
  out.format(kComponentMethodOpen, u"getBindValue", binding.component, getter);
  out.format(conversion.get, binding.component, getter, valueType);
  out.format(kComponentMethodClose, u"getBindValue", binding.component, getter);
  if (binding.readOnly) return;
  const std::u16string setter = u"set" + binding.attribute;
  out.format(kComponentMethodOpen, u"setBindValue", binding.component, setter);
  out.format(conversion.set, binding.component, setter, valueType);
  out.format(kComponentMethodClose, u"setBindValue", binding.component, setter);
}

// Both binding methods of a binding to a member of the page object, whose
// type is the declared type of the page variable of that name.
void appendPageBinding(TextBuilder& out, const ControlBinding& binding, ValueKind valueKind,
                       const PageModelView& model) {
  const std::u16string_view member = binding.attribute;
  const BindingConversion<PageConversion>& conversion = pageBindingConversion(valueKind, model.variableType(member));
  out.format(kPageMethodOpen, u"getBindValue"sv);
  out.format(conversion.get, member);
  out.append(kPageMethodClose);
  if (valueKind == ValueKind::Boolean) {
    out.format(kPageMethodOpen, u"setBindValue"sv);
    out.format(conversion.set, member);
    out.append(kPageMethodClose);
  } else {
    out.append(kPageSetOpen);
    out.format(conversion.set, member);
    out.format(kPageSetClose, member);
  }
}

// The control class, in order: head, constructor (`constructor` formatted
// with `constructorName`), the event methods (`appendEvents`), the binding
// methods of a bound control, the end.
template <class AppendEvents>
void appendControlClass(TextBuilder& out, const ControlSite& site, const ClassText& constructor,
                        std::u16string_view constructorName, AppendEvents&& appendEvents) {
  const std::u16string_view runtimeClass = runtimeClassOf(site);
  out.format(kClassHead, nameOf(site), runtimeClass);
  out.format(constructor, constructorName, runtimeClass);
  out.append(kConstructorPage);
  const std::optional<ControlBinding>& binding = site.control.attributes.binding;
  if (binding) out.append(kConstructorBound);
  out.append(kConstructorEnd);
  appendEvents();
  if (binding) {
    const ValueKind valueKind = controlKindInfo(site.control.kind).valueKind;
    if (binding->pageScope()) {
      appendPageBinding(out, *binding, valueKind, site.context.model);
    } else {
      appendComponentBinding(out, *binding, valueKind);
    }
  }
  out.format(kClassEnd, nameOf(site));
}

// Whether an event attribute of `events` is present.
bool hasAnyEvent(const ControlAttributes& attributes, std::initializer_list<std::u16string_view> events) {
  for (std::u16string_view event : events) {
    if (attributes.event(event)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Emitters.

template <void (TagRewriter::*Step)()>
using Rewriting = RewritingEmitter<JspControlEmitter, Step>;

// A control that the page creates itself (every kind but the link and the
// Tabula object): its field, its control class when it has one, its entry of
// _controls started from its initial value, its cast. The kinds say whether
// a control has a class, what its initial value is and how its class's
// constructor takes it.
class JspFormControlEmitter : public JspControlEmitter {
 public:
  void fields(TextBuilder& out, const ControlSite& site) const override {
    out.format(kField, runtimeClassOf(site), nameOf(site));
  }

  void pageScope(TextBuilder& out, const ControlSite& site) const override {
    if (!hasControlClass(site.control.attributes)) return;
    appendControlClass(out, site, constructor(), nameOf(site), [&] { appendEvents(out, site); });
  }

  void createObjectModel(TextBuilder& out, const ControlSite& site) const override {
    TextBuilder initial;
    initialValue(initial, site.control);
    if (hasControlClass(site.control.attributes)) {
      out.format(kEntryOfClass, site.index, nameOf(site), nameOf(site), std::u16string_view(initial.text()));
    } else {
      out.format(kEntryOfRuntimeClass, site.index, runtimeClassOf(site), nameOf(site),
                 std::u16string_view(initial.text()));
    }
  }

  void initialize(TextBuilder& out, const ControlSite& site) const override {
    if (hasControlClass(site.control.attributes)) {
      out.format(kCastToClass, nameOf(site), nameOf(site), site.index, nameOf(site));
    } else {
      out.format(kCastToRuntimeClass, nameOf(site), runtimeClassOf(site), site.index, nameOf(site));
    }
    out.format(kInitComVariable, nameOf(site));
  }

 protected:
  // Whether the control has a control class: the marker, and one of the
  // attributes that give the kind server behaviour.
  virtual bool hasControlClass(const ControlAttributes& attributes) const { return false; }
  // The expression the control starts from, the last argument of its creation.
  virtual void initialValue(TextBuilder& out, const CFormControl& control) const {
    appendQuotedAttribute(out, control.attributes.value);
  }
  virtual const ClassText& constructor() const { return kTextConstructor; }
  // The control's event methods (and whatever its tag needs for them).
  virtual void appendEvents(TextBuilder& out, const ControlSite& site) const { appendEventMethods(out, site); }

  // INPUT of the kinds that hold a value (text, password, hidden, file, other
  // TYPEs, check box, radio), TEXTAREA and SELECT.
  static bool valueControlHasClass(const ControlAttributes& a) {
    return a.scriptable && (hasAnyEvent(a, {u"ItemChanged", u"Validate", u"ValidationError"}) || a.hasBindingAttribute);
  }
  // INPUT buttons and images, and the static text object.
  static bool actionControlHasClass(const ControlAttributes& a) {
    return a.scriptable && (hasAnyEvent(a, {u"ServerAction"}) || a.hasBindingAttribute);
  }
};

template <void (TagRewriter::*Step)()>
using RewritingFormControl = RewritingEmitter<JspFormControlEmitter, Step>;

// INPUT text, hidden, password, file and of any other TYPE: they differ only
// by their runtime class. They start from their VALUE.
class JspInputEmitter final : public RewritingFormControl<&TagRewriter::inputValue> {
  bool hasControlClass(const ControlAttributes& a) const override { return valueControlHasClass(a); }
};

// INPUT button, submit and reset, which start from their VALUE.
class JspInputButtonEmitter final : public RewritingFormControl<&TagRewriter::jspInputButton> {
  bool hasControlClass(const ControlAttributes& a) const override { return actionControlHasClass(a); }
};

class JspCheckBoxEmitter final : public RewritingFormControl<&TagRewriter::checkBox> {
  bool hasControlClass(const ControlAttributes& a) const override { return valueControlHasClass(a); }
  void initialValue(TextBuilder& out, const CFormControl& control) const override {
    out.append(control.attributes.checked ? u"true" : u"false");
  }
  const ClassText& constructor() const override { return kCheckBoxConstructor; }
};

// Starts from the group's value (radioGroupValue), escaped.
class JspRadioGroupEmitter final : public RewritingFormControl<&TagRewriter::radioGroup> {
  bool hasControlClass(const ControlAttributes& a) const override { return valueControlHasClass(a); }
  void initialValue(TextBuilder& out, const CFormControl& control) const override {
    appendQuoted(out, control.radioGroupValue());
  }
};

// Starts from its SRC (its attributes' value), escaped.
class JspImageEmitter final : public RewritingFormControl<&TagRewriter::jspImage> {
  bool hasControlClass(const ControlAttributes& a) const override { return actionControlHasClass(a); }
};

// The BUTTON tag: never a class; starts from its VALUE.
class JspButtonEmitter final : public RewritingFormControl<&TagRewriter::disabledOnly> {};

// Starts from the text of its text children, escaped.
class JspTextAreaEmitter final : public RewritingFormControl<&TagRewriter::textArea> {
  bool hasControlClass(const ControlAttributes& a) const override { return valueControlHasClass(a); }
  void initialValue(TextBuilder& out, const CFormControl& control) const override {
    appendQuoted(out, textOfTextChildren(*control.node));
  }
};

// Starts from the VALUE of its first selected option (the server JavaScript
// page takes the last), escaped.
class JspSelectEmitter final : public RewritingFormControl<&TagRewriter::select> {
  bool hasControlClass(const ControlAttributes& a) const override { return valueControlHasClass(a); }
  void initialValue(TextBuilder& out, const CFormControl& control) const override {
    appendQuotedAttribute(out, selectedOptionValue(*control.node, SelectedOption::First));
  }
};

// Starts from its VXTEXT (its attributes' value), escaped. Its class greys the
// text while the control is disabled and, with a server action, presses the
// server button on a click.
class JspStaticTextEmitter final : public RewritingFormControl<&TagRewriter::staticText> {
  bool hasControlClass(const ControlAttributes& a) const override { return actionControlHasClass(a); }
  void appendEvents(TextBuilder& out, const ControlSite& site) const override {
    IHTMLElement& element = required(site.control.element);
    element.SetAttribute(BStr(u"Language"), BStr(u"JavaScript"));
    TextBuilder attribute;
    attribute.format(kStaticTextGrey, nameOf(site));
    element.SetAttribute(BStr(attribute.text()), BStr());
    if (site.control.attributes.event(u"ServerAction")) {
      TextBuilder click;
      click.format(kStaticTextClick, nameOf(site), nameOf(site));
      element.SetAttribute(BStr(click.text()), BStr());
    }
    appendEventMethods(out, site);
  }
};

// An OBJECT of a class no kind knows: never a class; it starts from the
// empty text (it has no value).
class JspUnknownObjectEmitter final : public JspFormControlEmitter {
  void initialValue(TextBuilder& out, const CFormControl&) const override { out.append(u"\"\""); }
};

// Any other tag: never a class; it starts from its VALUE.
class JspUnknownEmitter final : public JspFormControlEmitter {};

// A link: a field of VXLinkClass made by its factory, which adds the link's
// arguments (VXLINKARGS) through the link argument collection. A link without
// HREF gets its factory too, with an empty destination, since its entry of
// _controls calls it.
class JspLinkEmitter final : public Rewriting<&TagRewriter::link> {
 public:
  void fields(TextBuilder& out, const ControlSite& site) const override {
    out.format(kField, runtimeClassOf(site), nameOf(site));
  }
  void createObjectModel(TextBuilder& out, const ControlSite& site) const override {
    out.format(kEntryByFactory, site.index, nameOf(site), nameOf(site));
  }
  void initialize(TextBuilder& out, const ControlSite& site) const override {
    out.format(kCastToRuntimeClass, nameOf(site), runtimeClassOf(site), site.index, nameOf(site));
    out.format(kInitComVariable, nameOf(site));
  }
  // The destination is escaped for its string literal, then goes through the
  // markup library's escapes; failing to make the argument code leaves the
  // factory without arguments.
  void linkFactories(TextBuilder& out, const ControlSite& site) const override {
    IHTMLElement& element = required(site.control.element);
    const std::u16string destination = escapeUnicodeValueOnlyDigit(
        escapeMbcsValue(escapeStringLiteral(readAttribute(element, u"HREF").value_or(u""))));
    std::u16string arguments;
    if (const std::optional<std::u16string> linkArgs = readAttribute(element, u"VXLINKARGS")) {
      linkArgumentCode(*linkArgs, ScriptTarget::Jsp, arguments);
    }
    out.format(kLinkFactory, nameOf(site), destination, arguments);
    element.RemoveAttribute(BStr(u"VXLINKARGS"));
  }
};

// A Tabula object, named by its OBJECT's "name" attribute in its factory and
// initialisation. It has a class when it has one of its event attributes
// (binding attributes do not count); the class's factory is the author's
// create text (its Create attribute) with the runtime class replaced by the
// control class. Without create text there is no factory.
class JspTabulaEmitter final : public JspControlEmitter {
 public:
  void fields(TextBuilder& out, const ControlSite& site) const override {
    out.format(kField, runtimeClassOf(site), nameOf(site));
  }
  void pageScope(TextBuilder& out, const ControlSite& site) const override {
    if (!hasControlClass(site)) return;
    appendControlClass(out, site, kTabulaConstructor, objectNameOf(site), [&] { appendEventMethods(out, site); });
  }
  void createObjectModel(TextBuilder& out, const ControlSite& site) const override {
    out.format(kEntryByFactory, site.index, objectNameOf(site), objectNameOf(site));
  }
  void initialize(TextBuilder& out, const ControlSite& site) const override {
    out.format(kTabulaInitialize, objectNameOf(site), site.index, objectNameOf(site));
    out.format(kInitComVariable, objectNameOf(site));
  }
  void tabulaFactories(TextBuilder& out, const ControlSite& site) const override {
    const std::u16string* create = site.control.attributes.event(u"Create");
    if (!create) return;
    const std::u16string_view name = objectNameOf(site);
    if (!hasControlClass(site)) {
      out.format(kTabulaFactory, name).append(*create).format(kTabulaFactoryEnd, name);
      return;
    }
    out.format(kTabulaFactoryOfClass, name, name);
    const std::u16string_view runtimeClass = runtimeClassOf(site);
    std::u16string_view rest = *create;
    for (std::size_t at = rest.find(runtimeClass); at != std::u16string_view::npos; at = rest.find(runtimeClass)) {
      out.append(rest.substr(0, at)).append(name).append(u"_class");
      rest.remove_prefix(at + runtimeClass.size());
    }
    out.append(rest).format(kTabulaFactoryOfClassEnd, name);
  }

 private:
  static bool hasControlClass(const ControlSite& site) {
    const ControlAttributes& a = site.control.attributes;
    if (!a.scriptable) return false;
    for (const ControlEvent& event : controlKindInfo(ControlKind::Tabula).jspEvents) {
      if (a.event(event.attribute)) return true;
    }
    return false;
  }
};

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
  static const JspTabulaEmitter tabula;
  static const JspUnknownObjectEmitter unknownObject;
  static const JspUnknownEmitter unknown;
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
    case ControlKind::Tabula: return tabula;
    case ControlKind::UnknownObject: return unknownObject;
    case ControlKind::Unknown: return unknown;
  }
  return unknown;
}

}  // namespace vx
