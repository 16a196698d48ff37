#pragma once
// One form control of the page: a tag that carries the server-scriptable
// marker, as the controls collection's scan found and classified it. Plain
// data; what is generated for a control is up to its kind's emitter (jsp/,
// js/), which reads the tag through `element` and `node`.
#include <optional>
#include <string>
#include <vector>

#include "controls/ControlKind.h"
#include "hostapi/HostInterfaces.h"

namespace vx {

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
  // For the first radio button of a group: the group's other buttons, in scan
  // order. Declared last, so that they go before the editor's objects.
  std::vector<CFormControl> groupMembers;
};

}  // namespace vx
