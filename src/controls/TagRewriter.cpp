#include "controls/TagRewriter.h"

#include "controls/ScriptStringLiteral.h"
#include "hostapi/HostDocument.h"
#include "platform/TextCompare.h"

namespace vx {

namespace {

// One piece of rewritten text per target: server JavaScript, then JSP.
struct ByTarget {
  std::u16string_view js;
  std::u16string_view jsp;
  std::u16string_view operator[](ScriptTarget target) const noexcept { return target == ScriptTarget::Jsp ? jsp : js; }
};

// Before the tag: open + name + close. After the tag: after.
constexpr ByTarget kVisibleOpen{u"<!--IF EXPR=\"", u"<% if (vxPage."};
constexpr ByTarget kVisibleClose{u".visible\" -->", u".visible) { %>"};
constexpr ByTarget kVisibleAfter{u"<!--ENDIF-->", u"<% } /* endif */ %>"};

// Server expressions are prefix + name + the construct's suffix.
constexpr ByTarget kExpressionPrefix{u"<!--EVALUATE EXPR=\"", u"<%= vxPage."};
constexpr ByTarget kValueSuffix{u".GetValueAttribute()\" -->", u".getValueAsString() %>"};
constexpr ByTarget kDisabledSuffix{u".GetDisabledAttribute()\" -->", u".getDisabledAttribute() %>"};
constexpr ByTarget kCheckedSuffix{u".GetCheckedAttribute()\" -->", u".getCheckedAttribute() %>"};
constexpr ByTarget kHrefSuffix{u".GetHREFAttribute()\" -->", u".GetHREFAttribute() %>"};
constexpr ByTarget kImageSrcSuffix{u".GetValueAttribute()\" -->", u".getValueAsString() %>"};
// JSP shows the content escaped for HTML text: posted text such as
// "</textarea><script>" must not become markup for the next visitor. The
// script server escapes what EVALUATE writes on its own.
constexpr ByTarget kContentSuffix{u".value\" -->", u".getValueAsHtml() %>"};

// Expressions with an argument: prefix + name + open + argument + close.
constexpr ByTarget kRadioCheckedOpen{u".GetCheckedAttribute(", u".getCheckedAttribute("};
constexpr ByTarget kRadioCheckedClose{u")\" -->", u") %>"};
// The radio argument: the button's VALUE between quotes, or this when it has none.
constexpr ByTarget kRadioValueQuote{u"'", u"\""};
constexpr ByTarget kRadioWithoutValue{u"null", u""};
constexpr ByTarget kSelectedOpen{u".GetSelectedAttribute('", u".getSelectedAttribute(\""};
constexpr ByTarget kSelectedClose{u"')\" -->", u"\") %>"};

// An OPTION's or radio button's VALUE as it stands between the quotes of the
// expression's argument, escaped so that it stays one string literal whatever
// it holds. In JSP the argument is a Java string literal (a double quote, a
// backslash or a line break would break the page's class, or "C:\temp" would
// silently hold a tab). In server JavaScript it is a JavaScript literal
// between apostrophes, inside the directive's EXPR="..." inside an HTML
// comment: besides the literal's own escapes, a double quote would end the
// directive's attribute and "-->" the directive itself, so both are written
// as hexadecimal escapes, which mean the same to JavaScript.
std::u16string quotedArgumentValue(ScriptTarget target, std::u16string_view value) {
  if (target == ScriptTarget::Jsp) return escapeStringLiteral(value);
  std::u16string out;
  out.reserve(value.size());
  for (const char16_t c : value) {
    switch (c) {
      case u'\\': out += u"\\\\"; break;
      case u'\'': out += u"\\'"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'"': out += u"\\x22"; break;
      case u'>': out += u"\\x3E"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Attributes that only the design-time page and the generator read. Server
// JavaScript keeps the event and binding attributes: its event emission has
// already removed the handlers it used.
constexpr std::u16string_view kJsServerOnlyAttributes[] = {kServerScriptableAttribute};
constexpr std::u16string_view kJspServerOnlyAttributes[] = {
    kServerScriptableAttribute, u"ServerAction", u"VXBINDATTRIBUTE", u"VXBINDCOMPONENT", u"ItemChanged", u"Validate",
    u"ValidationError",
};

std::u16string expression(ScriptTarget target, std::u16string_view name, const ByTarget& suffix) {
  std::u16string text;
  text.append(kExpressionPrefix[target]).append(name).append(suffix[target]);
  return text;
}

std::u16string expression(ScriptTarget target, std::u16string_view name, const ByTarget& open,
                          std::u16string_view argument, const ByTarget& close) {
  std::u16string text;
  text.append(kExpressionPrefix[target]).append(name).append(open[target]).append(argument);
  text.append(close[target]);
  return text;
}

}  // namespace

bool TagRewriter::inputTypeReadable() const { return control_.attributes.typeReadable; }

void TagRewriter::inputValue() {
  if (!inputTypeReadable()) return;
  disabled(*control_.element);
  value();
}

void TagRewriter::inputButton() { inputButton(false); }
void TagRewriter::jspInputButton() { inputButton(true); }

void TagRewriter::inputButton(bool withClickHandler) {
  if (!inputTypeReadable()) return;
  disabled(*control_.element);
  value();
  // A reset button only shows the server's value.
  if (!control_.inputType.showsAsButton) return;
  if (withClickHandler) addClickHandler();
  control_.element->SetAttribute(BStr(u"type"), BStr(u"button"));
}

void TagRewriter::checkBox() {
  if (!inputTypeReadable()) return;
  IHTMLElement& element = *control_.element;
  disabled(element);
  value();
  element.PutAttribute(BStr(expression(context_.target, name(), kCheckedSuffix)), BStr(), 0);
  element.RemoveAttribute(BStr(u"CHECKED"));
  element.SetAttribute(BStr(u"VALUE"), BStr(u"T"));
}

// The first button's visibility is done; the other buttons of the group get
// theirs here, under the group's name, but no VALUE rewrite.
void TagRewriter::radioGroup() {
  if (!inputTypeReadable()) return;
  disabled(*control_.element);
  radioChecked(control_);
  for (const CFormControl& member : control_.groupMembers) {
    wrapInVisibility(member);
    disabled(*member.element);
    radioChecked(member);
  }
}

void TagRewriter::image() { image(false); }
void TagRewriter::jspImage() { image(true); }

void TagRewriter::image(bool withClickHandler) {
  if (!inputTypeReadable()) return;
  disabled(*control_.element);
  if (withClickHandler) addClickHandler();
  control_.element->PutAttribute(BStr(u"SRC"), BStr(expression(context_.target, name(), kImageSrcSuffix)), 0);
}

void TagRewriter::disabledOnly() { disabled(*control_.element); }

// The content becomes the expression alone: the first content node takes it,
// every later one is hidden.
void TagRewriter::textArea() {
  disabled(*control_.element);
  IHTMLNode& node = required(control_.node);
  const std::u16string content = expression(context_.target, name(), kContentSuffix);
  ComPtr<IHTMLNode> first = firstChildOf(node);
  if (!first) {
    insert(node, nullptr, createTextNode(content));
    return;
  }
  requiredElementOf(*first)->SetText(BStr(content));
  for (ComPtr<IHTMLNode> next = nextSiblingOf(*first); next; next = nextSiblingOf(*next)) {
    requiredElementOf(*next)->SetKind(kElementKindHiddenContent);
  }
}

void TagRewriter::select() {
  disabled(*control_.element);
  IHTMLNode& node = required(control_.node);
  for (ComPtr<IHTMLNode> child = firstChildOf(node); child; child = nextSiblingOf(*child)) {
    ComPtr<IHTMLElement> option = requiredElementOf(*child);
    option->RemoveAttribute(BStr(u"SELECTED"));
    if (const std::optional<std::u16string> optionValue = readAttribute(*option, u"VALUE")) {
      option->SetAttribute(BStr(expression(context_.target, name(), kSelectedOpen,
                                           quotedArgumentValue(context_.target, *optionValue), kSelectedClose)),
                           BStr());
    }
  }
}

void TagRewriter::link() {
  control_.element->PutAttribute(BStr(u"HREF"), BStr(expression(context_.target, name(), kHrefSuffix)), 0);
}

void TagRewriter::staticText() {
  IHTMLElement& element = *control_.element;
  ComPtr<ITagDefinition> span;
  required(context_.tagList).GetTagDefinition(BStr(u"SPAN"), span.put());
  required(span);
  element.RemoveAttribute(BStr(u"VXTEXT"));
  element.SetTagDefinition(span.get());
  for (std::u16string_view attribute : {u"NAME", u"CLASSID", u"HEIGHT", u"WIDTH"}) {
    element.RemoveAttribute(BStr(attribute));
  }
  IHTMLNode& node = required(control_.node);
  insert(node, nullptr, createTextNode(expression(context_.target, name(), kContentSuffix)));
}

void TagRewriter::disabled(IHTMLElement& element) {
  element.PutAttribute(BStr(expression(context_.target, name(), kDisabledSuffix)), BStr(), 0);
  element.RemoveAttribute(BStr(u"DISABLED"));
}

void TagRewriter::value() {
  control_.element->PutAttribute(BStr(u"VALUE"), BStr(expression(context_.target, name(), kValueSuffix)), 0);
}

// Both targets drop the server-scriptable marker from every radio button of a
// group, the second and later ones included: it only marks the tag at design
// time and means nothing to the served page.
void TagRewriter::radioChecked(const CFormControl& button) {
  IHTMLElement& element = *button.element;
  const ScriptTarget target = context_.target;
  const std::optional<std::u16string> buttonValue = readAttribute(element, u"VALUE");
  std::u16string argument;
  if (buttonValue) {
    argument.append(kRadioValueQuote[target])
        .append(quotedArgumentValue(target, *buttonValue))
        .append(kRadioValueQuote[target]);
  } else {
    argument = kRadioWithoutValue[target];
  }
  element.PutAttribute(BStr(expression(target, name(), kRadioCheckedOpen, argument, kRadioCheckedClose)), BStr(), 0);
  element.RemoveAttribute(BStr(u"CHECKED"));
  element.RemoveAttribute(BStr(kServerScriptableAttribute));
}

// JSP buttons press the server button by name after the author's click script.
void TagRewriter::addClickHandler() {
  IHTMLElement& element = *control_.element;
  std::u16string handler = readAttribute(element, u"OnClick").value_or(u"");
  const std::optional<std::u16string> language = readAttribute(element, u"language");
  if (language && equalsNoCase(*language, u"VBScript")) {
    handler.append(u"\r\nvxPage.ButtonPress('").append(name()).append(u"')");
  } else {
    handler.append(u"\r\nvxPage.ButtonPress(this.name);");
  }
  element.SetAttribute(BStr(u"OnClick"), BStr(std::move(handler)));
}

void TagRewriter::wrapInVisibility(const CFormControl& control) {
  IHTMLNode& node = required(control.node);
  ComPtr<IHTMLNode> parent = parentOf(node);
  required(parent);
  ComPtr<IHTMLNode> before = previousSiblingOf(node);
  const ScriptTarget target = context_.target;
  std::u16string open;
  open.append(kVisibleOpen[target]).append(name()).append(kVisibleClose[target]);
  insert(*parent, before.get(), createTextNode(open));
  insert(*parent, &node, createTextNode(kVisibleAfter[target]));
}

void TagRewriter::removeServerOnlyAttributes() {
  IHTMLElement& element = required(control_.element);
  if (jsp()) {
    for (std::u16string_view attribute : kJspServerOnlyAttributes) element.RemoveAttribute(BStr(attribute));
  } else {
    for (std::u16string_view attribute : kJsServerOnlyAttributes) element.RemoveAttribute(BStr(attribute));
  }
}

void TagRewriter::insert(IHTMLNode& parent, IHTMLNode* after, const ComPtr<IHTMLNode>& node) {
  required(context_.treeExpert).InsertNode(&parent, after, node.get());
}

}  // namespace vx
