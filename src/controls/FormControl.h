#pragma once
// One form control of the page: a tag that carries the server-scriptable
// marker, as the controls collection's scan found and classified it, with the
// attributes that both targets' texts are made of, read once by the scan.
// Plain data; what is generated for a control is up to its kind's emitter
// (jsp/, js/), which reads `attributes` and, for what is read only in one
// place (event scripts, a link's HREF and arguments, children), the tag
// through `element` and `node`.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ControlKind.h"
#include "hostapi/HostInterfaces.h"

namespace vx {

// The markers of VXBINDCOMPONENT that bind a control to a member of the page
// object rather than to a component object's property.
inline constexpr std::u16string_view kPageParameterBinding = u"<Page Parameter>";
inline constexpr std::u16string_view kPageVariableBinding = u"<Page Variable>";
inline constexpr std::u16string_view kSessionVariableBinding = u"<Session Variable>";

// What a bound control is bound to: the tag has both VXBINDCOMPONENT and
// VXBINDATTRIBUTE.
struct ControlBinding {
  std::u16string component;                // VXBINDCOMPONENT: a component object's name, or one of the page markers
  std::u16string attribute;                // VXBINDATTRIBUTE: the component's property, or the page member
  std::optional<std::u16string> dataType;  // VXBINDDATATYPE
  bool readOnly = false;                   // VXBINDRO (HasAttribute nonzero)

  // Bound to a page parameter, page variable or session variable (exact
  // comparison with the markers).
  bool pageScope() const noexcept {
    return component == kPageParameterBinding || component == kPageVariableBinding ||
           component == kSessionVariableBinding;
  }
};

// An event attribute of the tag: its name as the kind table lists it, and
// the script it holds.
struct ControlEventScript {
  std::u16string_view attribute;
  std::u16string script;
};

// The attributes of a control's tag that generation reads, as the page author
// wrote them (emission runs before the tags are rewritten). An attribute is
// present when its read succeeds and gives a value; a failed read counts as
// absent. The flags are HasAttribute answers.
struct ControlAttributes {
  std::optional<std::u16string> type;  // TYPE as written (INPUT kinds read it; absent counts as "text")
  // Whether reading TYPE succeeded (an absent TYPE reads too): an INPUT whose
  // TYPE cannot be read keeps its tag as written.
  bool typeReadable = true;
  // The value the control starts with: SRC of an INPUT image, VXTEXT of a
  // static text object, VALUE of every other tag (a radio button's own VALUE).
  std::optional<std::u16string> value;
  bool scriptable = false;  // VXSERVERSCRIPTABLE answers exactly 1
  bool checked = false;     // CHECKED answers nonzero
  bool readOnly = false;    // READONLY answers nonzero
  std::optional<ControlBinding> binding;
  // VXBINDCOMPONENT or VXBINDATTRIBUTE stands, also one without the other
  // (either alone gives a JSP control a class of its own).
  bool hasBindingAttribute = false;
  // The event attributes of the kind (its events in either target) that the
  // tag has, in the kind table's order, with their scripts.
  std::vector<ControlEventScript> events;
  // A Tabula object's own "name" attribute, which names its factory and
  // variable in JSP; unlike the control name it never falls back on ID.
  std::optional<std::u16string> objectName;

  // The script of the event attribute `attribute` (a name of the kind
  // table); null when the tag does not have it.
  const std::u16string* event(std::u16string_view attribute) const noexcept {
    for (const ControlEventScript& e : events) {
      if (e.attribute == attribute) return &e.script;
    }
    return nullptr;
  }
};

struct CFormControl {
  ComPtr<IHTMLNode> node;
  // The node's element; never null (the scan fails on a tag without one).
  ComPtr<IHTMLElement> element;
  // The control name: NAME when present (also when empty), else ID; none when
  // neither is. Generated code uses the empty text for none.
  std::optional<std::u16string> name;
  // None when the tag name cannot be read.
  std::optional<std::u16string> tagName;
  // Unknown for a control without name.
  ControlKind kind = ControlKind::Unknown;
  // What the TYPE of an INPUT says beyond its kind.
  InputTypeFacts inputType;
  ControlAttributes attributes;
  // For the first radio button of a group: the group's other buttons, in scan
  // order. Declared last, so that they go before the editor's objects.
  std::vector<CFormControl> groupMembers;

  // A radio group's value: the VALUE of its first checked button, looking at
  // this button and then at the group members in order; empty when none is
  // checked or the checked one has no VALUE.
  std::u16string_view radioGroupValue() const noexcept {
    const CFormControl* checked = attributes.checked ? this : nullptr;
    for (auto member = groupMembers.begin(); !checked && member != groupMembers.end(); ++member) {
      if (member->attributes.checked) checked = &*member;
    }
    if (!checked || !checked->attributes.value) return {};
    return *checked->attributes.value;
  }
};

}  // namespace vx
