/*
 * Implements the node wrapper over either a tree node of a shared PageDocument or, while detached,
 * a slot holding one CPageElement. Every navigation call goes through answer, which creates a
 * fresh wrapper that shares the document. The tree expert reads the detached element through
 * detachedElement and then calls attach, which switches the wrapper to the inserted node.
 */
#include "host/PageNode.h"

#include "platform/ErrorInfo.h"

namespace vx {

CPageNode::CPageNode(std::shared_ptr<PageDocument> document, HtmlNode node) noexcept
    : document_(std::move(document)), node_(node) {}

// dynamic_cast yields null for IHTMLNode objects of any other implementation.
CPageNode* CPageNode::fromInterface(IHTMLNode* node) noexcept { return dynamic_cast<CPageNode*>(node); }

HRESULT CPageNode::GetSourceOffset(std::int64_t* offset) noexcept {
  if (!offset) return E_POINTER;
  *offset = -1;
  const std::optional<std::size_t> at = document_ ? node_.sourceOffset() : std::nullopt;
  if (!at) return S_FALSE;
  *offset = static_cast<std::int64_t>(*at);
  return S_OK;
}

HRESULT CPageNode::answer(HtmlNode related, IHTMLNode** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!document_ || !related) return S_OK;
  return guarded(IHTMLNode::iid, [&] {
    *out = make<CPageNode>(document_, related).detach();
    return S_OK;
  });
}

HRESULT CPageNode::GetParent(IHTMLNode** node) noexcept { return answer(node_.parent(), node); }
HRESULT CPageNode::GetFirstChild(IHTMLNode** node) noexcept { return answer(node_.firstChild(), node); }
HRESULT CPageNode::GetNextSibling(IHTMLNode** node) noexcept { return answer(node_.nextSibling(), node); }
HRESULT CPageNode::GetPreviousSibling(IHTMLNode** node) noexcept { return answer(node_.previousSibling(), node); }

HRESULT CPageNode::GetElement(IUnknown** element) noexcept {
  if (!element) return E_POINTER;
  *element = nullptr;
  return guarded(IHTMLNode::iid, [&] {
    // A tree node gets a new element wrapper on each call. A detached node hands out its stored
    // element itself, or null if none was set.
    ComPtr<CPageElement> answer = document_ ? make<CPageElement>(document_, node_) : element_;
    if (answer) *element = static_cast<IHTMLElement*>(answer.detach());
    return S_OK;
  });
}

HRESULT CPageNode::SetElement(IUnknown* element) noexcept {
  if (document_) return E_INVALIDARG;
  if (!element) {
    element_.reset();
    return S_OK;
  }
  ComPtr<IHTMLElement> typed;
  // QueryInterface alone would accept a foreign IHTMLElement; the dynamic_cast below rejects any
  // object that is not a CPageElement.
  if (failed(element->QueryInterface(IHTMLElement::iid, typed.putVoid())) || !typed) return E_INVALIDARG;
  auto* ours = dynamic_cast<CPageElement*>(typed.get());
  if (!ours) return E_INVALIDARG;
  element_ = ComPtr<CPageElement>(ours);
  return S_OK;
}

void CPageNode::attach(std::shared_ptr<PageDocument> document, HtmlNode node) noexcept {
  document_ = std::move(document);
  node_ = node;
  // Once the node is in the tree, its element comes from the tree node, so the detached one is
  // dropped.
  element_.reset();
}

}  // namespace vx
