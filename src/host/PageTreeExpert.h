#pragma once

// The page tree expert of the page services (IHTMLTreeExpert) over one page
// tree, with the node enumerator and the page information object it hands out.
//
// InsertNode takes a parent and `after` of the same tree (`after` null: as
// first child; otherwise a child of the parent) and a node that is either
// detached, carrying an element (the element becomes a node of the tree and
// both objects then stand for it), or already in the tree (it moves). E_POINTER
// for a null parent or node; E_INVALIDARG when the objects are not this
// tree's, `after` is not a child of the parent, a detached node has no element
// or an element that is already in a tree, or the move would put a node
// inside itself. Nothing changes then.
//
// FindNode answers the first element of the tag in document order (names
// compared without regard to ASCII case) and S_OK, or E_FAIL and null; only
// the start 0 is known (E_INVALIDARG otherwise). FindNodesWithAttribute
// enumerates the elements that carry the attribute, in document order, as the
// tree stood when it was called. Hidden nodes (kind 6) and their content are
// not searched.

#include <memory>

#include "host/PageDocument.h"
#include "hostapi/HostInterfaces.h"

namespace vx {

class CPageTreeExpert final : public Implements<CPageTreeExpert, IHTMLTreeExpert> {
 public:
  explicit CPageTreeExpert(std::shared_ptr<PageDocument> document) noexcept : document_(std::move(document)) {}

  HRESULT InsertNode(IHTMLNode* parent, IHTMLNode* after, IHTMLNode* node) noexcept override;
  HRESULT FindNodesWithAttribute(const BStr& attributeName, IHTMLNodeEnumerator** nodes) noexcept override;
  HRESULT FindNode(const BStr& tagName, std::int32_t start, IHTMLNode** node) noexcept override;
  // An object answering IPageInfo whose name is the page's file name.
  HRESULT GetPageInfo(IUnknown** pageInfo) noexcept override;
  HRESULT GetSessionFlag(std::int32_t* flag) noexcept override;

  const std::shared_ptr<PageDocument>& document() const noexcept { return document_; }

 private:
  ~CPageTreeExpert() override = default;

  std::shared_ptr<PageDocument> document_;
};

}  // namespace vx
