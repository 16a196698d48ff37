#pragma once
// Small helpers over the editor's page services, shared by the server events
// collection, the page generators, control discovery, tag rewriting, the body
// code objects and the control emission.
//
// Failure rules they apply: reading an optional attribute never fails (a read
// that fails counts as absent); a missing node, element or created object
// where one is needed raises AutomationError(E_POINTER); the statuses of the
// editor's edit operations (SetAttribute, InsertNode ...) are not examined,
// since the editor alone decides what an edit it refuses means.
#include <optional>
#include <string>
#include <string_view>

#include "hostapi/HostInterfaces.h"
#include "platform/ErrorInfo.h"
#include "platform/TextCompare.h"

namespace vx {

// The object, or AutomationError(E_POINTER) when it is null.
template <class T>
T& required(T* object) {
  if (!object) throw AutomationError(E_POINTER);
  return *object;
}
template <class T>
T& required(const ComPtr<T>& object) {
  return required(object.get());
}

// Reads an attribute: its status, and the value when the read succeeded and
// the attribute is present (an empty value counts as present).
struct AttributeRead {
  HRESULT status = S_OK;
  std::optional<std::u16string> value;
};
AttributeRead tryReadAttribute(IHTMLElement& element, std::u16string_view name);
// The attribute's value; nullopt when it is absent or cannot be read.
std::optional<std::u16string> readAttribute(IHTMLElement& element, std::u16string_view name);
// HasAttribute's answer; 0 when the call fails.
std::int32_t hasAttribute(IHTMLElement& element, std::u16string_view name);
// The tag name; nullopt when it cannot be read.
std::optional<std::u16string> readTagName(IHTMLElement& element);

// The node's element as IHTMLElement. Null when the node has no element or its
// element lacks that interface; any other failing status raises AutomationError.
ComPtr<IHTMLElement> elementOf(IHTMLNode& node);
// As elementOf, but a null answer raises AutomationError(E_POINTER).
ComPtr<IHTMLElement> requiredElementOf(IHTMLNode& node);

// The node of the page's first BODY tag; null when the page has none (the
// editor then answers a failure status) or the call fails otherwise. The one
// place that looks BODY up.
ComPtr<IHTMLNode> findBodyNode(IHTMLTreeExpert& tree);

// Where the node starts in the page source, as the node answers it through
// IHTMLSourcePosition (in bytes); none when the node is null, does not offer
// its position, or has no place in the source.
std::optional<std::size_t> sourceOffsetOf(IHTMLNode* node) noexcept;

// Related nodes; null when there is none (or the call fails).
ComPtr<IHTMLNode> parentOf(IHTMLNode& node) noexcept;
ComPtr<IHTMLNode> firstChildOf(IHTMLNode& node) noexcept;
ComPtr<IHTMLNode> nextSiblingOf(IHTMLNode& node) noexcept;
ComPtr<IHTMLNode> previousSiblingOf(IHTMLNode& node) noexcept;

// The texts of the node's direct children that are text nodes (element kind
// 5), joined in order; children without element are passed over.
std::u16string textOfTextChildren(IHTMLNode& node);
// The VALUE of the first or the last direct child whose element has SELECTED
// (HasAttribute nonzero): the empty text when that child has no VALUE, none
// when no child is selected.
enum class SelectedOption { First, Last };
std::optional<std::u16string> selectedOptionValue(IHTMLNode& select, SelectedOption which);

// New, detached elements and nodes of the editor's classes, created through the
// class registry and run. Any failure raises AutomationError(E_POINTER).
ComPtr<IHTMLElement> createHostElement();
ComPtr<IHTMLNode> createHostNode();
// A text node holding `text`: a new element of kind 5 with the text, set as
// the element of a new node.
ComPtr<IHTMLNode> createTextNode(std::u16string_view text);

}  // namespace vx
