/*
 * Implements the node handles and the document on top of HtmlNodeStore. Every read asks the store,
 * which answers from a node's edit record (name, text, start tag, links) before it falls back to
 * the parsed source. An edit never touches the source: it adds bytes to the store's edit texts and
 * fills in the node's edit record. Loading resets the store, checks the size, converts the page
 * when its encoding needs it, and only then builds the tree, so a refused page leaves the document
 * empty. The setters that change attributes call startTagForEdit first, which copies the parsed
 * attributes into an edited start tag before anything in it changes.
 */
#include "host/HtmlDocument.h"

#include <algorithm>

#include "host/HtmlNodeStore.h"
#include "host/HtmlTagScanner.h"

namespace vx {
namespace {

// The kinds whose whole content is one text span. Only these answer text(), and setKind may
// exchange them for one another; the document, elements and hidden nodes are not among them.
bool isTextLikeKind(int kind) noexcept {
  return kind == kCommentKind || kind == kDeclarationKind || kind == kServerBlockKind || kind == kTextKind ||
         kind == kStrayEndTagKind;
}

// Calls visit(index) for every node of the tree in document order, skipping
// hidden nodes and their content, until visit returns true.
template <class Visit>
void visitInDocumentOrder(const HtmlNodeStore& store, Visit visit) {
  // A walk without recursion or a stack, through the store's link getters, so moved or inserted
  // nodes are visited where they now stand. A hidden node's children are never entered, because
  // control drops to its next sibling.
  std::uint32_t current = store.firstChild(kRootNode);
  while (current != kNoNode) {
    if (!store.hasFlag(current, kNodeHidden)) {
      if (visit(current)) return;
      const std::uint32_t child = store.firstChild(current);
      if (child != kNoNode) {
        current = child;
        continue;
      }
    }
    std::uint32_t next = store.nextSibling(current);
    // With no next sibling, climb until an ancestor has one. The root's own sibling is never
    // asked: for root, then A, then B, after B the walk climbs to A and then to root, next stays
    // kNoNode, and the walk ends.
    while (next == kNoNode && current != kRootNode) {
      current = store.parent(current);
      if (current != kRootNode) next = store.nextSibling(current);
    }
    current = next;
  }
}

// Records flagged as removed count as absent. Names match without regard to ASCII case, so "HREF"
// finds "href".
bool sameName(const HtmlNodeStore& store, const AttributeRecord& attribute, std::string_view name) noexcept {
  return !(attribute.flags & kAttributeRemoved) && equalsIgnoringAsciiCase(store.text(attribute.name), name);
}

// The first attribute of that name among the element's, as it stands.
std::optional<AttributeRecord> findAttribute(const HtmlNodeStore& store, std::uint32_t node,
                                             std::string_view name) noexcept {
  // An edited start tag is the only authority once it exists: a name missing from its list is
  // absent, even if the source still holds it. A created node without one has no parsed attributes
  // to look at.
  if (store.kind(node) != kElementKind) return std::nullopt;
  if (const NodeEdits* edited = store.findEdits(node); edited && edited->startTag) {
    for (const AttributeRecord& attribute : edited->startTag->attributes) {
      if (sameName(store, attribute, name)) return attribute;
    }
    return std::nullopt;
  }
  if (store.hasFlag(node, kNodeCreated)) return std::nullopt;
  std::optional<AttributeRecord> found;
  // The callback answers true at the first match, so the visit can stop there and later duplicates
  // are ignored.
  store.visitParsedAttributesOfLastTag(node, [&](const AttributeRecord& attribute) {
    if (sameName(store, attribute, name)) found = attribute;
    return found.has_value();
  });
  return found;
}

}  // namespace

HtmlNode::HtmlNode(HtmlNodeStore* store, std::uint32_t index) noexcept : store_(store), index_(index) {}

// Maps kNoNode to a null handle, so stepping off the tree gives an empty answer rather than a bad
// index.
HtmlNode HtmlNode::handle(std::uint32_t index) const noexcept {
  return index == kNoNode ? HtmlNode() : HtmlNode(store_, index);
}

NodeKind HtmlNode::kind() const noexcept {
  if (!store_) return NodeKind::None;
  // The hidden flag is checked ahead of the stored kind, and the kind itself is kept, so that
  // setKind with the node's own kind can show it again.
  if (store_->hasFlag(index_, kNodeHidden)) return NodeKind::Hidden;
  return static_cast<NodeKind>(store_->kind(index_));
}

std::string_view HtmlNode::tagName() const noexcept {
  if (!store_ || store_->kind(index_) != kElementKind) return {};
  return store_->text(store_->nameSpan(index_));
}

std::string_view HtmlNode::text() const noexcept {
  if (!store_ || !isTextLikeKind(store_->kind(index_))) return {};
  return store_->text(store_->textSpan(index_));
}

std::optional<std::size_t> HtmlNode::sourceOffset() const noexcept {
  if (!store_) return std::nullopt;
  // Only a parsed node whose token still stands as it was read has a place in
  // the source; a start tag with edited attributes still begins where it did.
  if (store_->kind(index_) == kDocumentKind || store_->hasFlag(index_, kNodeCreated)) return std::nullopt;
  if (const NodeEdits* edits = store_->findEdits(index_); edits && edits->text) return std::nullopt;
  return store_->places[index_].begin;
}

std::optional<std::string_view> HtmlNode::attribute(std::string_view name) const noexcept {
  if (!store_) return std::nullopt;
  const std::optional<AttributeRecord> found = findAttribute(*store_, index_, name);
  if (!found) return std::nullopt;
  // A bare attribute answers an engaged empty view, so callers can tell it from an absent one; the
  // value span of a bare record is never read.
  if (found->flags & kAttributeBare) return std::string_view();
  return store_->text(found->value);
}

bool HtmlNode::hasAttribute(std::string_view name) const noexcept { return attribute(name).has_value(); }

std::vector<HtmlAttribute> HtmlNode::attributes() const {
  std::vector<HtmlAttribute> result;
  if (!store_ || store_->kind(index_) != kElementKind) return result;
  // currentAttributes gives the edited list when there is one and the parsed attributes otherwise.
  for (const AttributeRecord& attribute : store_->currentAttributes(index_)) {
    if (attribute.flags & kAttributeRemoved) continue;
    HtmlAttribute item{store_->text(attribute.name), std::nullopt};
    if (!(attribute.flags & kAttributeBare)) item.value = store_->text(attribute.value);
    result.push_back(item);
  }
  return result;
}

HtmlNode HtmlNode::parent() const noexcept { return store_ ? handle(store_->parent(index_)) : HtmlNode(); }

HtmlNode HtmlNode::firstChild() const noexcept { return store_ ? handle(store_->firstChild(index_)) : HtmlNode(); }

HtmlNode HtmlNode::lastChild() const noexcept { return store_ ? handle(store_->lastChild(index_)) : HtmlNode(); }

HtmlNode HtmlNode::nextSibling() const noexcept { return store_ ? handle(store_->nextSibling(index_)) : HtmlNode(); }

HtmlNode HtmlNode::previousSibling() const noexcept {
  return store_ ? handle(store_->previousSibling(index_)) : HtmlNode();
}

bool HtmlNode::setKind(NodeKind kind) noexcept {
  // The document node can neither be hidden nor change its kind.
  if (!store_ || index_ == kRootNode) return false;
  const int wanted = static_cast<int>(kind);
  if (wanted == kHiddenKind) {
    store_->setFlag(index_, kNodeHidden);
    return true;
  }
  const int current = store_->kind(index_);
  // Example: comment (1) to text (5) passes, element (3) to text (5) fails, and an unknown number
  // such as 9 fails because it is neither the current kind nor text-like.
  if (wanted != current && !(isTextLikeKind(wanted) && isTextLikeKind(current))) return false;
  store_->infos[index_].kind = static_cast<std::uint8_t>(wanted);
  // Giving any accepted kind also clears the hidden flag.
  store_->setFlag(index_, kNodeHidden, false);
  return true;
}

bool HtmlNode::setText(std::string_view text) {
  if (!store_) return false;
  if (!isTextLikeKind(store_->kind(index_))) return false;
  // The bytes are copied into the store's edit texts; textSpan prefers this span from now on.
  const TextSpan span = store_->addEdit(text);
  store_->editsOf(index_).text = span;
  return true;
}

bool HtmlNode::setTagName(std::string_view name) {
  if (!store_ || name.empty() || store_->kind(index_) != kElementKind) return false;
  HtmlNodeStore& store = *store_;
  store.startTagForEdit(index_);  // the start tag is written anew from now on
  const TextSpan span = store.addEdit(name);
  store.editsOf(index_).name = span;
  // The void flag follows the new name through the tag table, so a name the table marks void is
  // then treated as void.
  store.setFlag(index_, kNodeVoid, hasTagProperty(lookupHtmlTag(name), kVoidTag));
  return true;
}

bool HtmlNode::setAttribute(std::string_view name, std::optional<std::string_view> value) {
  if (!store_ || name.empty() || store_->kind(index_) != kElementKind) return false;
  HtmlNodeStore& store = *store_;
  if (const std::optional<AttributeRecord> found = findAttribute(store, index_, name)) {
    const bool wasBare = (found->flags & kAttributeBare) != 0;
    // Nothing changes when both are bare, or both carry the same bytes. For title="a" set to "a"
    // this returns before any edited start tag is made; set to nullopt, wasBare is false and
    // !value is true, so the edit goes ahead.
    if (wasBare == !value && (!value || store.text(found->value) == *value)) return true;  // nothing changes
  }
  EditedStartTag& startTag = store.startTagForEdit(index_);
  // Only the first live record of the name changes, so it keeps its written name and place in the
  // tag.
  for (AttributeRecord& attribute : startTag.attributes) {
    if (!sameName(store, attribute, name)) continue;
    attribute.value = value ? store.addEdit(*value) : TextSpan{};
    attribute.flags = static_cast<std::uint8_t>((attribute.flags & ~kAttributeBare) | (value ? 0 : kAttributeBare));
    // Records that came from the parse are marked as changed; created ones keep only their created
    // flag.
    if (!(attribute.flags & kAttributeCreated)) attribute.flags |= kAttributeChanged;
    return true;
  }
  // No record of that name: a created record is appended, with the name as given.
  AttributeRecord attribute;
  attribute.name = store.addEdit(name);
  if (value) attribute.value = store.addEdit(*value);
  attribute.flags = static_cast<std::uint8_t>(kAttributeCreated | (value ? 0 : kAttributeBare));
  startTag.attributes.push_back(attribute);
  return true;
}

bool HtmlNode::removeAttribute(std::string_view name) noexcept {
  if (!store_ || store_->kind(index_) != kElementKind) return false;
  try {
    // Checking first avoids making an edited start tag when there is nothing to remove.
    if (!findAttribute(*store_, index_, name)) return false;
    bool removed = false;
    // Every matching record is flagged but stays in the list, duplicates included.
    for (AttributeRecord& attribute : store_->startTagForEdit(index_).attributes) {
      if (sameName(*store_, attribute, name)) {
        attribute.flags |= kAttributeRemoved;
        removed = true;
      }
    }
    return removed;
  } catch (...) {
    return false;  // out of memory: nothing was removed
  }
}

bool HtmlNode::insertChild(HtmlNode after, HtmlNode child) noexcept {
  // The root can never become a child, and both handles must share one store.
  if (!store_ || child.store_ != store_ || child.index_ == kRootNode) return false;
  HtmlNodeStore& store = *store_;
  if (after) {
    if (after.store_ != store_ || after.index_ == child.index_ || store.parent(after.index_) != index_) {
      return false;
    }
  }
  // Climbs from this node, itself included, to the top. Meeting `child` means it would end up
  // inside itself: inserting A into its descendant B meets A on the way up from B.
  for (std::uint32_t ancestor = index_; ancestor != kNoNode; ancestor = store.parent(ancestor)) {
    if (ancestor == child.index_) return false;
  }
  try {
    // Unlinking comes first, so insertChildAfter works out `after`'s next sibling with `child`
    // already out of the list, even when `child` was that sibling.
    if (store.parent(child.index_) != kNoNode) store.unlink(child.index_);
    store.insertChildAfter(index_, after ? after.index_ : kNoNode, child.index_);
  } catch (...) {
    return false;
  }
  return true;
}

// reset adds the placeholder and the document node, so root() is valid on a new, empty document.
HtmlDocument::HtmlDocument() : store_(std::make_unique<HtmlNodeStore>()) { store_->reset(); }
HtmlDocument::~HtmlDocument() = default;
HtmlDocument::HtmlDocument(HtmlDocument&&) noexcept = default;
HtmlDocument& HtmlDocument::operator=(HtmlDocument&&) noexcept = default;

HtmlParseResult HtmlDocument::load(std::unique_ptr<const PageBytes> page, TextEncoding encoding,
                                   std::size_t byteOrderMarkLength) {
  // The page is passed by reference; when it is refused it stays in this frame and is freed on
  // return.
  return loadKeepingRefused(page, encoding, byteOrderMarkLength);
}

HtmlParseResult HtmlDocument::reload(TextEncoding encoding) {
  // The page is taken out before loading, since reset clears everything the store holds. The byte
  // order mark length and the old encoding are saved for the same reason.
  std::unique_ptr<const PageBytes> page = std::move(store_->page);
  if (!page) return HtmlParseResult{};
  const std::size_t byteOrderMarkLength = store_->byteOrderMarkLength;
  const TextEncoding before = store_->encoding;
  const HtmlParseResult result = loadKeepingRefused(page, encoding, byteOrderMarkLength);
  // Refused in the new encoding: the page as it was read before, which loaded then.
  if (result.status != HtmlParseStatus::Ok) loadKeepingRefused(page, before, byteOrderMarkLength);
  return result;
}

HtmlParseResult HtmlDocument::loadKeepingRefused(std::unique_ptr<const PageBytes>& page, TextEncoding encoding,
                                                 std::size_t byteOrderMarkLength) {
  HtmlNodeStore& store = *store_;
  // Resetting first means every refusal below leaves an empty document.
  store.reset();
  const std::string_view bytes = page->bytes();
  if (bytes.size() > kMaxSourceBytes) {
    return HtmlParseResult{HtmlParseStatus::InputTooLarge, static_cast<std::uint32_t>(kMaxSourceBytes)};
  }
  // Clamping keeps substr in range: a mark length of 3 on a 2-byte page becomes 2, and the text is
  // empty.
  byteOrderMarkLength = std::min(byteOrderMarkLength, bytes.size());
  const std::string_view text = bytes.substr(byteOrderMarkLength);
  if (encodingInfo(encoding).form == EncodingForm::Converted) {
    std::unique_ptr<ConvertedSource> converted;
    if (ConvertedSource::convert(text, encoding, converted) != ConvertedSource::Status::Ok) {
      return HtmlParseResult{HtmlParseStatus::OddUtf16Length, static_cast<std::uint32_t>(bytes.size() - 1)};
    }
    // The conversion can be longer than the page, so its size is checked as well.
    if (converted->utf8().size() > kMaxSourceBytes) {
      return HtmlParseResult{HtmlParseStatus::InputTooLarge, static_cast<std::uint32_t>(kMaxSourceBytes)};
    }
    // The view refers to the conversion's own buffer, which moving the owning pointer into the
    // store leaves in place.
    store.source = converted->utf8();
    store.converted = std::move(converted);
  } else {
    store.source = text;
  }
  // The page moves into the store only once nothing can refuse it any longer; an unconverted
  // source views these same bytes.
  store.page = std::move(page);
  store.encoding = encoding;
  store.byteOrderMarkLength = static_cast<std::uint32_t>(byteOrderMarkLength);
  buildHtmlTree(store);
  return HtmlParseResult{HtmlParseStatus::Ok, static_cast<std::uint32_t>(bytes.size())};
}

HtmlParseResult HtmlDocument::load(std::string page, TextEncoding encoding) {
  // A string page has no byte order mark.
  return load(std::make_unique<StringPageBytes>(std::move(page)), encoding, 0);
}

HtmlNode HtmlDocument::root() const noexcept { return HtmlNode(store_.get(), kRootNode); }

TextEncoding HtmlDocument::encoding() const noexcept { return store_->encoding; }

TextEncoding HtmlDocument::textEncoding() const noexcept {
  // A converted page hands out its texts in UTF-8, whatever the page's own encoding.
  return store_->converted ? TextEncoding::Utf8 : store_->encoding;
}

std::string_view HtmlDocument::byteOrderMark() const noexcept {
  // The mark is the page's first bytes, kept apart from the source.
  return store_->page ? store_->page->bytes().substr(0, store_->byteOrderMarkLength) : std::string_view();
}

std::string_view HtmlDocument::source() const noexcept { return store_->source; }

HtmlNode HtmlDocument::findElement(std::string_view tagName) const noexcept {
  const HtmlNodeStore& store = *store_;
  std::uint32_t found = kNoNode;
  visitInDocumentOrder(store, [&](std::uint32_t index) {
    // Compares the current name, an edited one included. Answering true stops the walk at the
    // first match.
    if (store.kind(index) == kElementKind && equalsIgnoringAsciiCase(store.text(store.nameSpan(index)), tagName)) {
      found = index;
    }
    return found != kNoNode;
  });
  return found == kNoNode ? HtmlNode() : HtmlNode(store_.get(), found);
}

std::vector<HtmlNode> HtmlDocument::findElementsWithAttribute(std::string_view name) const {
  std::vector<HtmlNode> found;
  visitInDocumentOrder(*store_, [&](std::uint32_t index) {
    // The visitor always answers false so the whole tree is walked. findAttribute answers nullopt
    // for anything but elements.
    if (findAttribute(*store_, index, name)) found.push_back(HtmlNode(store_.get(), index));
    return false;
  });
  return found;
}

HtmlNode HtmlDocument::createElement(std::string_view tagName) {
  // A created node's name and text live only in its edit record; the created flag keeps the store
  // from reading its place in the source.
  const TextSpan name = store_->addEdit(tagName);
  const std::uint32_t index = store_->addNode(kElementKind);
  store_->setFlag(index, kNodeCreated);
  store_->setFlag(index, kNodeVoid, hasTagProperty(lookupHtmlTag(tagName), kVoidTag));
  store_->editsOf(index).name = name;
  // An empty edited start tag, so attribute reads and setters work on its list from the start.
  store_->startTagForEdit(index);
  return HtmlNode(store_.get(), index);
}

HtmlNode HtmlDocument::createText(std::string_view text) {
  const TextSpan token = store_->addEdit(text);
  const std::uint32_t index = store_->addNode(kTextKind);
  store_->setFlag(index, kNodeCreated);
  store_->editsOf(index).text = token;
  return HtmlNode(store_.get(), index);
}

void HtmlDocument::write(HtmlSink& sink, bool withByteOrderMark) const {
  // The mark is written only when the page has one and the caller asks for it.
  if (withByteOrderMark && !byteOrderMark().empty()) sink.write(byteOrderMark());
  writeHtml(*store_, sink);
}

std::string HtmlDocument::toHtml() const {
  std::string out;
  // The page's size serves as an estimate of the output's.
  out.reserve(store_->page ? store_->page->bytes().size() : 0);
  StringSink sink(out);
  write(sink);
  return out;
}

std::size_t HtmlDocument::memoryUsed() const noexcept {
  const HtmlNodeStore& store = *store_;
  std::size_t bytes = sizeof(HtmlNodeStore) + (store.page ? store.page->bytes().size() : 0) +
                      (store.converted ? store.converted->memoryUsed() : 0) +
                      store.places.capacity() * sizeof(NodePlace) + store.infos.capacity() * sizeof(NodeInfo);
  bytes += store.editSlots.memoryUsed();
  for (const NodeEdits& edited : store.nodeEdits) {
    bytes += sizeof(edited);
    if (edited.startTag) bytes += edited.startTag->attributes.capacity() * sizeof(AttributeRecord);
  }
  // Each entry is counted as two 32-bit numbers, a node index and a length.
  bytes += store.longEndTags.size() * 2 * sizeof(std::uint32_t);
  for (const std::string& edit : store.edits) bytes += sizeof(std::string) + edit.capacity();
  return bytes;
}

}  // namespace vx
