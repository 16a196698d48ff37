#include "host/HtmlDocument.h"

#include "host/HtmlNodeStore.h"

#include <algorithm>

namespace vx {
namespace {

bool isTextLikeKind(int kind) noexcept {
  return kind == kCommentKind || kind == kDeclarationKind || kind == kServerBlockKind || kind == kTextKind ||
         kind == kStrayEndTagKind;
}

// Calls visit(index) for every node of the tree in document order, skipping
// hidden nodes and their content, until visit returns true.
template <class Visit>
void visitInDocumentOrder(const HtmlNodeStore& store, Visit visit) {
  std::uint32_t current = store.nodes[kRootNode].firstChild;
  while (current != kNoNode) {
    const NodeRecord& node = store.nodes[current];
    if (!(node.flags & kNodeHidden)) {
      if (visit(current)) return;
      if (node.firstChild != kNoNode) {
        current = node.firstChild;
        continue;
      }
    }
    while (current != kRootNode && store.nodes[current].nextSibling == kNoNode) current = store.nodes[current].parent;
    current = current == kRootNode ? kNoNode : store.nodes[current].nextSibling;
  }
}

// Index of the first attribute of that name among the node's, or kNotFound.
constexpr std::uint32_t kNoAttribute = 0xFFFFFFFFu;

std::uint32_t findAttribute(const HtmlNodeStore& store, const NodeRecord& node, std::string_view name) noexcept {
  for (std::uint32_t i = 0; i < node.attributeCount; ++i) {
    const AttributeRecord& attribute = store.attributes[node.firstAttribute + i];
    if (!(attribute.flags & kAttributeRemoved) && equalsIgnoringAsciiCase(store.text(attribute.name), name)) {
      return node.firstAttribute + i;
    }
  }
  return kNoAttribute;
}

}  // namespace

HtmlNode::HtmlNode(HtmlNodeStore* store, std::uint32_t index) noexcept : store_(store), index_(index) {}

HtmlNode HtmlNode::handle(std::uint32_t index) const noexcept {
  return index == kNoNode ? HtmlNode() : HtmlNode(store_, index);
}

NodeKind HtmlNode::kind() const noexcept {
  if (!store_) return NodeKind::None;
  const NodeRecord& node = store_->nodes[index_];
  if (node.flags & kNodeHidden) return NodeKind::Hidden;
  return static_cast<NodeKind>(node.kind);
}

std::string_view HtmlNode::tagName() const noexcept {
  if (!store_) return {};
  const NodeRecord& node = store_->nodes[index_];
  return node.kind == kElementKind ? store_->text(node.name) : std::string_view();
}

std::string_view HtmlNode::text() const noexcept {
  if (!store_) return {};
  const NodeRecord& node = store_->nodes[index_];
  return isTextLikeKind(node.kind) ? store_->text(node.token) : std::string_view();
}

std::optional<std::size_t> HtmlNode::sourceOffset() const noexcept {
  if (!store_) return std::nullopt;
  const NodeRecord& node = store_->nodes[index_];
  if (node.kind == kDocumentKind || (node.flags & kNodeCreated) != 0 || HtmlNodeStore::isEdited(node.token)) {
    return std::nullopt;
  }
  return node.token.begin;
}

std::optional<std::string_view> HtmlNode::attribute(std::string_view name) const noexcept {
  if (!store_) return std::nullopt;
  const std::uint32_t found = findAttribute(*store_, store_->nodes[index_], name);
  if (found == kNoAttribute) return std::nullopt;
  const AttributeRecord& attribute = store_->attributes[found];
  if (attribute.flags & kAttributeBare) return std::string_view();
  return store_->text(attribute.value);
}

bool HtmlNode::hasAttribute(std::string_view name) const noexcept { return attribute(name).has_value(); }

std::vector<HtmlAttribute> HtmlNode::attributes() const {
  std::vector<HtmlAttribute> result;
  if (!store_) return result;
  const NodeRecord& node = store_->nodes[index_];
  for (std::uint32_t i = 0; i < node.attributeCount; ++i) {
    const AttributeRecord& attribute = store_->attributes[node.firstAttribute + i];
    if (attribute.flags & kAttributeRemoved) continue;
    HtmlAttribute item{store_->text(attribute.name), std::nullopt};
    if (!(attribute.flags & kAttributeBare)) item.value = store_->text(attribute.value);
    result.push_back(item);
  }
  return result;
}

HtmlNode HtmlNode::parent() const noexcept { return store_ ? handle(store_->nodes[index_].parent) : HtmlNode(); }

HtmlNode HtmlNode::firstChild() const noexcept {
  return store_ ? handle(store_->nodes[index_].firstChild) : HtmlNode();
}

HtmlNode HtmlNode::lastChild() const noexcept { return store_ ? handle(store_->lastChild(index_)) : HtmlNode(); }

HtmlNode HtmlNode::nextSibling() const noexcept {
  return store_ ? handle(store_->nodes[index_].nextSibling) : HtmlNode();
}

HtmlNode HtmlNode::previousSibling() const noexcept {
  if (!store_) return HtmlNode();
  const NodeRecord& node = store_->nodes[index_];
  if (node.parent == kNoNode || store_->nodes[node.parent].firstChild == index_) return HtmlNode();
  return handle(node.previousSibling);
}

bool HtmlNode::setKind(NodeKind kind) noexcept {
  if (!store_ || index_ == kRootNode) return false;
  NodeRecord& node = store_->nodes[index_];
  const int wanted = static_cast<int>(kind);
  if (wanted == kHiddenKind) {
    node.flags |= kNodeHidden;
    return true;
  }
  if (wanted != node.kind && !(isTextLikeKind(wanted) && isTextLikeKind(node.kind))) return false;
  node.kind = static_cast<std::uint8_t>(wanted);
  node.flags &= static_cast<std::uint8_t>(~kNodeHidden);
  return true;
}

bool HtmlNode::setText(std::string_view text) {
  if (!store_) return false;
  if (!isTextLikeKind(store_->nodes[index_].kind)) return false;
  const TextSpan span = store_->addEdit(text);
  store_->nodes[index_].token = span;
  return true;
}

bool HtmlNode::setTagName(std::string_view name) {
  if (!store_ || name.empty() || store_->nodes[index_].kind != kElementKind) return false;
  const TextSpan span = store_->addEdit(name);
  NodeRecord& node = store_->nodes[index_];
  node.name = span;
  node.tag = lookupHtmlTag(name);
  node.flags |= kNodeRenamed | kNodeStartTagEdited;
  return true;
}

bool HtmlNode::setAttribute(std::string_view name, std::optional<std::string_view> value) {
  if (!store_ || name.empty() || store_->nodes[index_].kind != kElementKind) return false;
  HtmlNodeStore& store = *store_;
  const std::uint32_t found = findAttribute(store, store.nodes[index_], name);
  if (found != kNoAttribute) {
    AttributeRecord& existing = store.attributes[found];
    const bool wasBare = (existing.flags & kAttributeBare) != 0;
    if (wasBare == !value && (!value || store.text(existing.value) == *value)) return true;  // nothing changes
    const TextSpan span = value ? store.addEdit(*value) : TextSpan{};
    AttributeRecord& attribute = store.attributes[found];
    attribute.value = span;
    attribute.flags = static_cast<std::uint8_t>((attribute.flags & ~kAttributeBare) | (value ? 0 : kAttributeBare));
    if (!(attribute.flags & kAttributeCreated)) attribute.flags |= kAttributeChanged;
    store.nodes[index_].flags |= kNodeStartTagEdited;
    return true;
  }

  // A new attribute goes after the node's others; their records must end the
  // array for that, so they move there first when they do not.
  NodeRecord& node = store.nodes[index_];
  if (node.attributeCount == 0) {
    node.firstAttribute = static_cast<std::uint32_t>(store.attributes.size());
  } else if (node.firstAttribute + node.attributeCount != store.attributes.size()) {
    const std::uint32_t first = node.firstAttribute;
    store.attributes.reserve(store.attributes.size() + node.attributeCount + 1);
    node.firstAttribute = static_cast<std::uint32_t>(store.attributes.size());
    for (std::uint32_t i = 0; i < node.attributeCount; ++i) {
      const AttributeRecord copy = store.attributes[first + i];
      store.attributes.push_back(copy);
    }
  }
  AttributeRecord attribute;
  attribute.name = store.addEdit(name);
  if (value) attribute.value = store.addEdit(*value);
  attribute.flags = static_cast<std::uint8_t>(kAttributeCreated | (value ? 0 : kAttributeBare));
  store.attributes.push_back(attribute);
  NodeRecord& updated = store.nodes[index_];
  updated.attributeCount += 1;
  updated.flags |= kNodeStartTagEdited;
  return true;
}

bool HtmlNode::removeAttribute(std::string_view name) noexcept {
  if (!store_) return false;
  NodeRecord& node = store_->nodes[index_];
  bool removed = false;
  for (std::uint32_t i = 0; i < node.attributeCount; ++i) {
    AttributeRecord& attribute = store_->attributes[node.firstAttribute + i];
    if (!(attribute.flags & kAttributeRemoved) && equalsIgnoringAsciiCase(store_->text(attribute.name), name)) {
      attribute.flags |= kAttributeRemoved;
      removed = true;
    }
  }
  if (removed) node.flags |= kNodeStartTagEdited;
  return removed;
}

bool HtmlNode::insertChild(HtmlNode after, HtmlNode child) noexcept {
  if (!store_ || child.store_ != store_ || child.index_ == kRootNode) return false;
  HtmlNodeStore& store = *store_;
  if (after) {
    if (after.store_ != store_ || after.index_ == child.index_ || store.nodes[after.index_].parent != index_) {
      return false;
    }
  }
  for (std::uint32_t ancestor = index_; ancestor != kNoNode; ancestor = store.nodes[ancestor].parent) {
    if (ancestor == child.index_) return false;
  }
  if (store.nodes[child.index_].parent != kNoNode) store.unlink(child.index_);
  store.insertChildAfter(index_, after ? after.index_ : kNoNode, child.index_);
  return true;
}

HtmlDocument::HtmlDocument() : store_(std::make_unique<HtmlNodeStore>()) { store_->reset(); }
HtmlDocument::~HtmlDocument() = default;
HtmlDocument::HtmlDocument(HtmlDocument&&) noexcept = default;
HtmlDocument& HtmlDocument::operator=(HtmlDocument&&) noexcept = default;

HtmlParseResult HtmlDocument::load(std::unique_ptr<const PageBytes> page, TextEncoding encoding,
                                   std::size_t byteOrderMarkLength) {
  HtmlNodeStore& store = *store_;
  store.reset();
  const std::string_view bytes = page->bytes();
  if (bytes.size() > kMaxSourceBytes) {
    return HtmlParseResult{HtmlParseStatus::InputTooLarge, static_cast<std::uint32_t>(kMaxSourceBytes)};
  }
  byteOrderMarkLength = std::min(byteOrderMarkLength, bytes.size());
  const std::string_view text = bytes.substr(byteOrderMarkLength);
  if (encodingInfo(encoding).form == EncodingForm::Converted) {
    std::unique_ptr<ConvertedSource> converted;
    if (ConvertedSource::convert(text, encoding, converted) != ConvertedSource::Status::Ok) {
      return HtmlParseResult{HtmlParseStatus::OddUtf16Length, static_cast<std::uint32_t>(bytes.size() - 1)};
    }
    if (converted->utf8().size() > kMaxSourceBytes) {
      return HtmlParseResult{HtmlParseStatus::InputTooLarge, static_cast<std::uint32_t>(kMaxSourceBytes)};
    }
    store.source = converted->utf8();
    store.converted = std::move(converted);
  } else {
    store.source = text;
  }
  store.page = std::move(page);
  store.encoding = encoding;
  store.byteOrderMarkLength = static_cast<std::uint32_t>(byteOrderMarkLength);
  buildHtmlTree(store);
  return HtmlParseResult{HtmlParseStatus::Ok, static_cast<std::uint32_t>(bytes.size())};
}

HtmlParseResult HtmlDocument::load(std::string page, TextEncoding encoding) {
  return load(std::make_unique<StringPageBytes>(std::move(page)), encoding, 0);
}

HtmlNode HtmlDocument::root() const noexcept { return HtmlNode(store_.get(), kRootNode); }

TextEncoding HtmlDocument::encoding() const noexcept { return store_->encoding; }

TextEncoding HtmlDocument::textEncoding() const noexcept {
  return store_->converted ? TextEncoding::Utf8 : store_->encoding;
}

std::string_view HtmlDocument::byteOrderMark() const noexcept {
  return store_->page ? store_->page->bytes().substr(0, store_->byteOrderMarkLength) : std::string_view();
}

std::string_view HtmlDocument::source() const noexcept { return store_->source; }

HtmlNode HtmlDocument::findElement(std::string_view tagName) const noexcept {
  std::uint32_t found = kNoNode;
  visitInDocumentOrder(*store_, [&](std::uint32_t index) {
    const NodeRecord& node = store_->nodes[index];
    if (node.kind == kElementKind && equalsIgnoringAsciiCase(store_->text(node.name), tagName)) found = index;
    return found != kNoNode;
  });
  return found == kNoNode ? HtmlNode() : HtmlNode(store_.get(), found);
}

std::vector<HtmlNode> HtmlDocument::findElementsWithAttribute(std::string_view name) const {
  std::vector<HtmlNode> found;
  visitInDocumentOrder(*store_, [&](std::uint32_t index) {
    const NodeRecord& node = store_->nodes[index];
    if (node.kind == kElementKind && findAttribute(*store_, node, name) != kNoAttribute) {
      found.push_back(HtmlNode(store_.get(), index));
    }
    return false;
  });
  return found;
}

HtmlNode HtmlDocument::createElement(std::string_view tagName) {
  const TextSpan name = store_->addEdit(tagName);
  const std::uint32_t index = store_->addNode(kElementKind);
  NodeRecord& node = store_->nodes[index];
  node.name = name;
  node.tag = lookupHtmlTag(tagName);
  node.flags = kNodeCreated;
  return HtmlNode(store_.get(), index);
}

HtmlNode HtmlDocument::createText(std::string_view text) {
  const TextSpan token = store_->addEdit(text);
  const std::uint32_t index = store_->addNode(kTextKind);
  NodeRecord& node = store_->nodes[index];
  node.token = token;
  node.flags = kNodeCreated;
  return HtmlNode(store_.get(), index);
}

void HtmlDocument::write(HtmlSink& sink, bool withByteOrderMark) const {
  if (withByteOrderMark && !byteOrderMark().empty()) sink.write(byteOrderMark());
  writeHtml(*store_, sink);
}

std::string HtmlDocument::toHtml() const {
  std::string out;
  out.reserve(store_->page ? store_->page->bytes().size() : 0);
  StringSink sink(out);
  write(sink);
  return out;
}

std::size_t HtmlDocument::memoryUsed() const noexcept {
  std::size_t bytes = sizeof(HtmlNodeStore) + (store_->page ? store_->page->bytes().size() : 0) +
                      (store_->converted ? store_->converted->memoryUsed() : 0) +
                      store_->nodes.capacity() * sizeof(NodeRecord) +
                      store_->attributes.capacity() * sizeof(AttributeRecord);
  for (const std::string& edit : store_->edits) bytes += sizeof(std::string) + edit.capacity();
  return bytes;
}

}  // namespace vx
