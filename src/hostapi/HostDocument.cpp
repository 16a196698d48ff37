/*
 * Wraps the host page interfaces in helpers that turn HRESULT calls into optionals, empty pointers
 * or AutomationError exceptions. Reads of attributes, tag names and tree links treat a failed call
 * like an absent value. elementOf and the create functions throw on failure instead. The tree-link
 * helpers share one step function that calls a node navigation method through a member pointer.
 * The text and option helpers walk children with firstChildOf and nextSiblingOf.
 */
#include "hostapi/HostDocument.h"

#include "platform/ClassRegistry.h"

namespace vx {

namespace {

using NodeStep = HRESULT (IHTMLNode::*)(IHTMLNode**) noexcept;

ComPtr<IHTMLNode> step(IHTMLNode& node, NodeStep next) noexcept {
  ComPtr<IHTMLNode> result;
  // A failed call answers an empty pointer even if it wrote one, so callers only need to test for
  // null.
  if (failed((node.*next)(result.put()))) result.reset();
  return result;
}

// Creates an object of the editor's class `clsid`, runs it and answers it as I.
template <class I>
ComPtr<I> createRunning(const CLSID& clsid) {
  ComPtr<IUnknown> object;
  // Each failure here, whether in creating, running or querying, is reported as E_POINTER rather
  // than as the call's own code.
  if (failed(createInstance(clsid, IUnknown::iid, object.putVoid())) || !object) throw AutomationError(E_POINTER);
  if (failed(runObject(object.get()))) throw AutomationError(E_POINTER);
  ComPtr<I> typed;
  if (failed(object.query(&typed)) || !typed) throw AutomationError(E_POINTER);
  return typed;
}

}  // namespace

AttributeRead tryReadAttribute(IHTMLElement& element, std::u16string_view name) {
  AttributeRead read;
  BStr value;
  read.status = element.GetAttribute(BStr(name), &value);
  // A null BStr after success counts as absent, so the value is nullopt in both cases and only
  // status tells a failed call from a missing attribute.
  if (succeeded(read.status) && !value.isNull()) read.value = value.release();
  return read;
}

std::optional<std::u16string> readAttribute(IHTMLElement& element, std::u16string_view name) {
  return tryReadAttribute(element, name).value;
}

std::int32_t hasAttribute(IHTMLElement& element, std::u16string_view name) {
  std::int32_t present = 0;
  // A failed query counts as absent and answers 0.
  if (failed(element.HasAttribute(BStr(name), &present))) return 0;
  return present;
}

std::optional<std::u16string> readTagName(IHTMLElement& element) {
  BStr name;
  if (failed(element.GetTagName(&name)) || name.isNull()) return std::nullopt;
  return name.release();
}

ComPtr<IHTMLElement> elementOf(IHTMLNode& node) {
  ComPtr<IUnknown> element;
  const HRESULT got = node.GetElement(element.put());
  if (failed(got)) throw AutomationError(got);
  if (!element) return {};
  ComPtr<IHTMLElement> typed;
  const HRESULT queried = element.query(&typed);
  // An object without IHTMLElement is not an error and gives an empty pointer; any other failure
  // throws with its own code.
  if (queried == E_NOINTERFACE) return {};
  if (failed(queried)) throw AutomationError(queried);
  return typed;
}

ComPtr<IHTMLElement> requiredElementOf(IHTMLNode& node) {
  ComPtr<IHTMLElement> element = elementOf(node);
  required(element);
  return element;
}

ComPtr<IHTMLNode> findBodyNode(IHTMLTreeExpert& tree) {
  ComPtr<IHTMLNode> body;
  if (failed(tree.FindNode(BStr(u"BODY"), 0, body.put()))) body.reset();
  return body;
}

std::u16string textOfTextChildren(IHTMLNode& node) {
  std::u16string text;
  for (ComPtr<IHTMLNode> child = firstChildOf(node); child; child = nextSiblingOf(*child)) {
    const ComPtr<IHTMLElement> element = elementOf(*child);
    std::int32_t kind = 0;
    // Only direct children whose element kind is text contribute, so nested elements and their
    // text are skipped.
    if (!element || failed(element->GetKind(&kind)) || kind != kElementKindText) continue;
    BStr piece;
    if (succeeded(element->GetText(&piece))) text.append(piece.view());
  }
  return text;
}

std::optional<std::u16string> selectedOptionValue(IHTMLNode& select, SelectedOption which) {
  std::optional<std::u16string> value;
  for (ComPtr<IHTMLNode> child = firstChildOf(select); child; child = nextSiblingOf(*child)) {
    const ComPtr<IHTMLElement> option = elementOf(*child);
    if (!option || hasAttribute(*option, u"SELECTED") == 0) continue;
    // A selected option without VALUE yields an empty string, not nullopt. Unless First is asked
    // for, the loop runs on and the last selected option's value wins.
    value = readAttribute(*option, u"VALUE").value_or(u"");
    if (which == SelectedOption::First) break;
  }
  return value;
}

std::optional<std::size_t> sourceOffsetOf(IHTMLNode* node) noexcept {
  ComPtr<IHTMLSourcePosition> position;
  if (!node || failed(node->QueryInterface(IHTMLSourcePosition::iid, position.putVoid())) || !position) {
    return std::nullopt;
  }
  std::int64_t offset = -1;
  // Anything but exactly S_OK, such as S_FALSE, or a negative offset means there is no position.
  if (position->GetSourceOffset(&offset) != S_OK || offset < 0) return std::nullopt;
  return static_cast<std::size_t>(offset);
}

ComPtr<IHTMLNode> parentOf(IHTMLNode& node) noexcept { return step(node, &IHTMLNode::GetParent); }
ComPtr<IHTMLNode> firstChildOf(IHTMLNode& node) noexcept { return step(node, &IHTMLNode::GetFirstChild); }
ComPtr<IHTMLNode> nextSiblingOf(IHTMLNode& node) noexcept { return step(node, &IHTMLNode::GetNextSibling); }
ComPtr<IHTMLNode> previousSiblingOf(IHTMLNode& node) noexcept { return step(node, &IHTMLNode::GetPreviousSibling); }

ComPtr<IHTMLElement> createHostElement() { return createRunning<IHTMLElement>(CLSID_HTMLElement); }
ComPtr<IHTMLNode> createHostNode() { return createRunning<IHTMLNode>(CLSID_HTMLNode); }

ComPtr<IHTMLNode> createTextNode(std::u16string_view text) {
  // Builds a text element, gives it the text and hangs it on a new node; a failure to create
  // either object throws from createRunning.
  ComPtr<IHTMLElement> element = createHostElement();
  element->SetKind(kElementKindText);
  element->SetText(BStr(text));
  ComPtr<IHTMLNode> node = createHostNode();
  node->SetElement(element.get());
  return node;
}

}  // namespace vx
