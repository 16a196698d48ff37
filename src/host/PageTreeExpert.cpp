/*
 * Implements the tree expert over one shared PageDocument: it inserts wrapped nodes, finds
 * elements by tag or by attribute, and hands out page information and the session flag. Each found
 * tree node is wrapped in a new CPageNode that shares the document. FindNodesWithAttribute copies
 * its matches into an enumerator, which walks that copy with its own position, so later tree
 * changes do not alter what it yields. InsertNode resolves its arguments through
 * CPageNode::fromInterface, and any object that does not resolve gives E_INVALIDARG.
 */
#include "host/PageTreeExpert.h"

#include <vector>

#include "host/PageElement.h"
#include "host/PageNode.h"
#include "platform/ErrorInfo.h"

namespace vx {
namespace {

// A snapshot of nodes handed out one wrapper at a time.
class CPageNodeEnumerator final : public Implements<CPageNodeEnumerator, IHTMLNodeEnumerator> {
 public:
  CPageNodeEnumerator(std::shared_ptr<PageDocument> document, std::vector<HtmlNode> nodes) noexcept
      : document_(std::move(document)), nodes_(std::move(nodes)) {}

  HRESULT Next(std::uint32_t count, IHTMLNode** nodes, std::uint32_t* fetched) noexcept override {
    if (fetched) *fetched = 0;
    if (count == 0) return S_OK;
    // A null array is refused, and so is a null fetched count unless exactly one node is asked
    // for, as COM enumerators require.
    if (!nodes || (!fetched && count != 1)) return E_POINTER;
    return guarded(IHTMLNodeEnumerator::iid, [&] {
      std::uint32_t given = 0;
      while (given < count && position_ < nodes_.size()) {
        nodes[given] = make<CPageNode>(document_, nodes_[position_]).detach();
        ++given;
        ++position_;
      }
      // Slots past the last node given are nulled. For example, count 3 with one node left gives
      // one node, two nulls, fetched 1 and S_FALSE.
      for (std::uint32_t i = given; i < count; ++i) nodes[i] = nullptr;
      if (fetched) *fetched = given;
      return given == count ? S_OK : S_FALSE;
    });
  }

  // Only rewinds the position; the node list taken at creation stays as it was.
  HRESULT Reset() noexcept override {
    position_ = 0;
    return S_OK;
  }

 private:
  ~CPageNodeEnumerator() override = default;

  std::shared_ptr<PageDocument> document_;
  std::vector<HtmlNode> nodes_;
  std::size_t position_ = 0;
};

class CPageInfo final : public Implements<CPageInfo, IPageInfo> {
 public:
  explicit CPageInfo(std::u16string name) : name_(std::move(name)) {}

  HRESULT get_name(BStr* name) noexcept override {
    if (!name) return E_POINTER;
    return guarded(IPageInfo::iid, [&] {
      *name = BStr(name_);
      return S_OK;
    });
  }

 private:
  ~CPageInfo() override = default;

  std::u16string name_;
};

}  // namespace

HRESULT CPageTreeExpert::InsertNode(IHTMLNode* parent, IHTMLNode* after, IHTMLNode* node) noexcept {
  if (!parent || !node) return E_POINTER;
  return guarded(IHTMLTreeExpert::iid, [&] {
    CPageNode* parentNode = CPageNode::fromInterface(parent);
    CPageNode* afterNode = after ? CPageNode::fromInterface(after) : nullptr;
    CPageNode* insertedNode = CPageNode::fromInterface(node);
    if (!parentNode || parentNode->document() != document_ || !insertedNode) return E_INVALIDARG;
    // `after` must belong to this document and be a direct child of the parent, checked on the
    // tree nodes themselves.
    if (after && (!afterNode || afterNode->document() != document_ ||
                  afterNode->treeNode().parent() != parentNode->treeNode())) {
      return E_INVALIDARG;
    }
    const HtmlNode afterTreeNode = afterNode ? afterNode->treeNode() : HtmlNode();
    HtmlNode target = parentNode->treeNode();

    // A node that already has a document is in a tree, so it is moved; a false result from
    // insertChild becomes E_INVALIDARG.
    if (insertedNode->document()) {
      if (insertedNode->document() != document_) return E_INVALIDARG;
      return target.insertChild(afterTreeNode, insertedNode->treeNode()) ? S_OK : E_INVALIDARG;
    }
    // A detached node must carry an element that is not yet in a tree. materializeIn builds that
    // element's tree node, and attach then makes the wrapper stand for the new node.
    CPageElement* element = insertedNode->detachedElement();
    if (!element || element->isInTree()) return E_INVALIDARG;
    const HtmlNode created = element->materializeIn(document_);
    if (!target.insertChild(afterTreeNode, created)) return E_UNEXPECTED;  // checked above: cannot happen
    insertedNode->attach(document_, created);
    return S_OK;
  });
}

HRESULT CPageTreeExpert::FindNodesWithAttribute(const BStr& attributeName, IHTMLNodeEnumerator** nodes) noexcept {
  if (!nodes) return E_POINTER;
  *nodes = nullptr;
  return guarded(IHTMLTreeExpert::iid, [&] {
    std::vector<HtmlNode> found = document_->tree.findElementsWithAttribute(document_->encode(attributeName.view()));
    *nodes = make<CPageNodeEnumerator>(document_, std::move(found)).detach();
    return S_OK;
  });
}

HRESULT CPageTreeExpert::FindNode(const BStr& tagName, std::int32_t start, IHTMLNode** node) noexcept {
  if (!node) return E_POINTER;
  *node = nullptr;
  // Only start 0 is accepted; any other value fails before the tree is searched.
  if (start != 0) return E_INVALIDARG;
  return guarded(IHTMLTreeExpert::iid, [&] {
    const HtmlNode found = document_->tree.findElement(document_->encode(tagName.view()));
    // When no element matches, E_FAIL is returned and the out-argument stays null.
    if (!found) return E_FAIL;
    *node = make<CPageNode>(document_, found).detach();
    return S_OK;
  });
}

HRESULT CPageTreeExpert::GetPageInfo(IUnknown** pageInfo) noexcept {
  if (!pageInfo) return E_POINTER;
  *pageInfo = nullptr;
  return guarded(IHTMLTreeExpert::iid, [&] {
    *pageInfo = make<CPageInfo>(document_->pageFileName).detach();
    return S_OK;
  });
}

HRESULT CPageTreeExpert::GetSessionFlag(std::int32_t* flag) noexcept {
  // Not guarded: it only copies a field and cannot throw.
  if (!flag) return E_POINTER;
  *flag = document_->sessionFlag;
  return S_OK;
}

}  // namespace vx
