#pragma once

// The node object of the page services. It either stands for a node of a page
// tree (navigation answers its neighbours there, GetElement an element object
// for it) or, when created through the class registry, is detached: it then
// has no neighbours and carries the element given by SetElement until the
// tree expert inserts it. A node of the tree keeps the element it has:
// SetElement on it answers E_INVALIDARG.
//
// Navigation answers S_OK with a null node when there is no such neighbour;
// the parent of a top-level node is the document node, whose parent is null.
// Each call answers a new wrapper object; wrappers keep the tree alive.

#include <memory>

#include "host/HtmlDocument.h"
#include "host/PageDocument.h"
#include "host/PageElement.h"
#include "hostapi/HostInterfaces.h"

namespace vx {

class CPageNode final : public Implements<CPageNode, IHTMLNode, IHTMLSourcePosition> {
 public:
  CPageNode() = default;  // detached
  CPageNode(std::shared_ptr<PageDocument> document, HtmlNode node) noexcept;

  HRESULT GetParent(IHTMLNode** node) noexcept override;
  HRESULT GetFirstChild(IHTMLNode** node) noexcept override;
  HRESULT GetNextSibling(IHTMLNode** node) noexcept override;
  HRESULT GetPreviousSibling(IHTMLNode** node) noexcept override;
  HRESULT GetElement(IUnknown** element) noexcept override;
  // Detached nodes only; the element must be one of the page services' own
  // (E_INVALIDARG otherwise). A null element clears it.
  HRESULT SetElement(IUnknown* element) noexcept override;
  // IHTMLSourcePosition: the offset in the parsed page's source.
  HRESULT GetSourceOffset(std::int64_t* offset) noexcept override;

  // For the tree expert.
  const std::shared_ptr<PageDocument>& document() const noexcept { return document_; }
  HtmlNode treeNode() const noexcept { return node_; }
  CPageElement* detachedElement() const noexcept { return element_.get(); }
  // Makes this detached node stand for `node` of `document`.
  void attach(std::shared_ptr<PageDocument> document, HtmlNode node) noexcept;

  // The tree node behind one of the page services' node objects; a null handle
  // for detached nodes and for node objects of any other implementation.
  static CPageNode* fromInterface(IHTMLNode* node) noexcept;

 private:
  ~CPageNode() override = default;

  HRESULT answer(HtmlNode related, IHTMLNode** out) noexcept;

  std::shared_ptr<PageDocument> document_;  // null while detached
  HtmlNode node_;
  ComPtr<CPageElement> element_;  // detached nodes: the element given by SetElement
};

}  // namespace vx
