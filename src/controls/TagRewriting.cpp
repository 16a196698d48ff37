// Rewriting a control's tag in the page tree so that the served page shows the
// server's state: values become server expressions, the state attributes
// CHECKED, SELECTED and DISABLED become bare attributes whose names are server
// expressions, and the tag is wrapped in a visibility condition. Server
// JavaScript pages get comment directives that the script server evaluates,
// JSP pages get JSP expressions on the page object vxPage. The steps are the
// same for both targets; only the texts differ, and they stand side by side
// below.
#include <string>

#include "controls/ControlKind.h"
#include "controls/FormControl.h"
#include "hostapi/HostDocument.h"

namespace vx {

namespace {

enum class Target { JavaScript, Jsp };

// One piece of rewritten text per target: server JavaScript, then JSP.
struct ByTarget {
  std::u16string_view js;
  std::u16string_view jsp;
  std::u16string_view operator[](Target target) const noexcept { return target == Target::Jsp ? jsp : js; }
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
constexpr ByTarget kContentSuffix{u".value\" -->", u".value %>"};

// Expressions with an argument: prefix + name + open + argument + close.
constexpr ByTarget kRadioCheckedOpen{u".GetCheckedAttribute(", u".getCheckedAttribute("};
constexpr ByTarget kRadioCheckedClose{u")\" -->", u") %>"};
// The radio argument: the button's VALUE between quotes, or this when it has none.
constexpr ByTarget kRadioValueQuote{u"'", u"\""};
constexpr ByTarget kRadioWithoutValue{u"null", u""};
constexpr ByTarget kSelectedOpen{u".GetSelectedAttribute('", u".getSelectedAttribute(\""};
constexpr ByTarget kSelectedClose{u"')\" -->", u"\") %>"};

// Attributes that only the design-time page and the generator read. Server
// JavaScript keeps the event and binding attributes: its event emission has
// already removed the handlers it used.
constexpr std::u16string_view kJsServerOnlyAttributes[] = {kServerScriptableAttribute};
constexpr std::u16string_view kJspServerOnlyAttributes[] = {
    kServerScriptableAttribute, u"ServerAction", u"VXBINDATTRIBUTE", u"VXBINDCOMPONENT",
    u"ItemChanged",              u"Validate",     u"ValidationError",
};

class TagRewriter {
 public:
  TagRewriter(const CFormControl& control, Target target) : control_(control), target_(target) {}

  void run() {
    IHTMLElement& element = control_.requiredElement();
    const std::optional<std::u16string> tagName = readTagName(element);
    std::optional<std::u16string> name = GetControlName(control_);
    if (tagName && name) {
      name_ = std::move(*name);
      wrapInVisibility(control_);
      rewriteByTag(element, *tagName);
    }
    if (target_ == Target::Jsp) {
      for (std::u16string_view attribute : kJspServerOnlyAttributes) element.RemoveAttribute(BStr(attribute));
    } else {
      for (std::u16string_view attribute : kJsServerOnlyAttributes) element.RemoveAttribute(BStr(attribute));
    }
  }

 private:
  void rewriteByTag(IHTMLElement& element, std::u16string_view tagName) {
    if (equalsNoCase(tagName, u"INPUT")) {
      rewriteInput(element);
    } else if (equalsNoCase(tagName, u"BUTTON")) {
      rewriteDisabled(element);
    } else if (equalsNoCase(tagName, u"TEXTAREA")) {
      rewriteDisabled(element);
      rewriteTextAreaContent();
    } else if (equalsNoCase(tagName, u"SELECT")) {
      rewriteDisabled(element);
      rewriteSelectOptions();
    } else if (equalsNoCase(tagName, u"A")) {
      element.PutAttribute(BStr(u"HREF"), BStr(expression(kHrefSuffix)), 0);
    } else if (equalsNoCase(tagName, u"OBJECT")) {
      // Tabula and unrecognised objects keep their tag as it is.
      const std::optional<std::u16string> classId = readAttribute(element, u"CLASSID");
      if (classId && equalsNoCase(*classId, kStaticTextClassId)) rewriteStaticText(element);
    }
  }

  void rewriteInput(IHTMLElement& element) {
    const AttributeRead typeRead = tryReadAttribute(element, u"TYPE");
    if (failed(typeRead.status)) return;
    const std::u16string type = typeRead.value.value_or(u"text");
    const bool radio = equalsNoCase(type, u"radio");
    const bool image = equalsNoCase(type, u"image");
    rewriteDisabled(element);
    if (!radio && !image) element.PutAttribute(BStr(u"VALUE"), BStr(expression(kValueSuffix)), 0);
    if (equalsNoCase(type, u"button") || equalsNoCase(type, u"submit")) {
      // The server JavaScript click handler is set by that target's event emission.
      if (target_ == Target::Jsp) addClickHandler(element);
      element.SetAttribute(BStr(u"type"), BStr(u"button"));
    } else if (equalsNoCase(type, u"checkbox")) {
      element.PutAttribute(BStr(expression(kCheckedSuffix)), BStr(), 0);
      element.RemoveAttribute(BStr(u"CHECKED"));
      element.SetAttribute(BStr(u"VALUE"), BStr(u"T"));
    } else if (radio) {
      rewriteRadioGroup();
    } else if (image) {
      if (target_ == Target::Jsp) addClickHandler(element);
      element.PutAttribute(BStr(u"SRC"), BStr(expression(kImageSrcSuffix)), 0);
    }
  }

  // The tag's own visibility and DISABLED are done; the other buttons of the
  // group get theirs here, under the group's name, but no VALUE rewrite.
  void rewriteRadioGroup() {
    rewriteRadioChecked(control_);
    for (const auto& member : control_.groupMembers()) {
      wrapInVisibility(*member);
      rewriteDisabled(member->requiredElement());
      rewriteRadioChecked(*member);
    }
  }

  // Both targets drop the server-scriptable marker from every radio button of
  // a group, the second and later ones included: it only marks the tag at
  // design time and means nothing to the served page.
  void rewriteRadioChecked(const CFormControl& button) {
    IHTMLElement& element = button.requiredElement();
    const std::optional<std::u16string> value = readAttribute(element, u"VALUE");
    std::u16string argument;
    if (value) {
      argument.append(kRadioValueQuote[target_]).append(*value).append(kRadioValueQuote[target_]);
    } else {
      argument = kRadioWithoutValue[target_];
    }
    element.PutAttribute(BStr(expression(kRadioCheckedOpen, argument, kRadioCheckedClose)), BStr(), 0);
    element.RemoveAttribute(BStr(u"CHECKED"));
    element.RemoveAttribute(BStr(kServerScriptableAttribute));
  }

  void rewriteDisabled(IHTMLElement& element) {
    element.PutAttribute(BStr(expression(kDisabledSuffix)), BStr(), 0);
    element.RemoveAttribute(BStr(u"DISABLED"));
  }

  // JSP buttons press the server button by name after the author's click script.
  void addClickHandler(IHTMLElement& element) {
    std::u16string handler = readAttribute(element, u"OnClick").value_or(u"");
    const std::optional<std::u16string> language = readAttribute(element, u"language");
    if (language && equalsNoCase(*language, u"VBScript")) {
      handler.append(u"\r\nvxPage.ButtonPress('").append(name_).append(u"')");
    } else {
      handler.append(u"\r\nvxPage.ButtonPress(this.name);");
    }
    element.SetAttribute(BStr(u"OnClick"), BStr(std::move(handler)));
  }

  // The content becomes the expression alone: the first content node takes
  // it, every later one is hidden.
  void rewriteTextAreaContent() {
    IHTMLNode& node = required(control_.node());
    ComPtr<IHTMLNode> first = firstChildOf(node);
    if (!first) {
      insert(node, nullptr, createTextNode(expression(kContentSuffix)));
      return;
    }
    requiredElementOf(*first)->SetText(BStr(expression(kContentSuffix)));
    for (ComPtr<IHTMLNode> next = nextSiblingOf(*first); next; next = nextSiblingOf(*next)) {
      requiredElementOf(*next)->SetKind(kElementKindHiddenContent);
    }
  }

  void rewriteSelectOptions() {
    IHTMLNode& node = required(control_.node());
    for (ComPtr<IHTMLNode> child = firstChildOf(node); child; child = nextSiblingOf(*child)) {
      ComPtr<IHTMLElement> option = requiredElementOf(*child);
      option->RemoveAttribute(BStr(u"SELECTED"));
      if (const std::optional<std::u16string> value = readAttribute(*option, u"VALUE")) {
        option->SetAttribute(BStr(expression(kSelectedOpen, *value, kSelectedClose)), BStr());
      }
    }
  }

  // The static text object becomes a SPAN whose content is the text expression.
  void rewriteStaticText(IHTMLElement& element) {
    ComPtr<ITagDefinition> span;
    required(control_.tagList()).GetTagDefinition(BStr(u"SPAN"), span.put());
    required(span);
    element.RemoveAttribute(BStr(u"VXTEXT"));
    element.SetTagDefinition(span.get());
    for (std::u16string_view attribute : {u"NAME", u"CLASSID", u"HEIGHT", u"WIDTH"}) {
      element.RemoveAttribute(BStr(attribute));
    }
    IHTMLNode& node = required(control_.node());
    insert(node, nullptr, createTextNode(expression(kContentSuffix)));
  }

  void wrapInVisibility(const CFormControl& control) {
    IHTMLNode& node = required(control.node());
    ComPtr<IHTMLNode> parent = parentOf(node);
    required(parent);
    ComPtr<IHTMLNode> before = previousSiblingOf(node);
    std::u16string open;
    open.append(kVisibleOpen[target_]).append(name_).append(kVisibleClose[target_]);
    insert(*parent, before.get(), createTextNode(open));
    insert(*parent, &node, createTextNode(kVisibleAfter[target_]));
  }

  void insert(IHTMLNode& parent, IHTMLNode* after, const ComPtr<IHTMLNode>& node) {
    required(control_.treeExpert()).InsertNode(&parent, after, node.get());
  }

  std::u16string expression(const ByTarget& suffix) const {
    std::u16string text;
    text.append(kExpressionPrefix[target_]).append(name_).append(suffix[target_]);
    return text;
  }
  std::u16string expression(const ByTarget& open, std::u16string_view argument, const ByTarget& close) const {
    std::u16string text;
    text.append(kExpressionPrefix[target_]).append(name_).append(open[target_]).append(argument);
    text.append(close[target_]);
    return text;
  }

  const CFormControl& control_;
  const Target target_;
  std::u16string name_;  // the control name, the group's name for every button of a group
};

}  // namespace

void CFormControlJS::RewriteTag() { TagRewriter(*this, Target::JavaScript).run(); }
void CFormControlJSP::RewriteTag() { TagRewriter(*this, Target::Jsp).run(); }

}  // namespace vx
