#pragma once

// The storage behind HtmlDocument: the page kept as it was read, the tree as
// parsed in two compact arrays, and what edits changed, kept apart. Used by
// the parser, the writer and the document's handles; not part of the public
// interface.
//
// The parsed tree costs 14 bytes a node. The parser makes nodes in document
// order, so a node's subtree is the run of indices from it to its
// subtreeEnd, and the source is cut into pieces in that same order: each
// node's token, and between two tokens the end tags of the elements that
// close there, innermost first. What that order implies is not stored:
//  - first child, last child and previous sibling follow from the parents
//    and subtree ends;
//  - a token ends where the next node's begins, less the end tags between
//    them (their lengths are kept, one byte each);
//  - tag names and attributes are read again from the start tag when asked
//    for (HtmlTagScanner.h), so parsing stores none.
// Edits never change the parsed arrays: a node that an edit touched has an
// entry in `nodeEdits` (its new text, name, attributes or links), flagged by
// kNodeEdited so that untouched nodes never look there. Created nodes live
// at the end of the arrays, outside every parsed subtree.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/ConvertedSource.h"
#include "host/HtmlTagRules.h"
#include "host/LargePageAllocator.h"
#include "host/PageBytes.h"
#include "host/TextEncoding.h"

namespace vx {

// A run of bytes. Without kEditedText in begin it lies in the source; with it,
// begin's low bits index one whole text of HtmlNodeStore::edits.
struct TextSpan {
  std::uint32_t begin = 0;
  std::uint32_t length = 0;
};

inline constexpr std::uint32_t kEditedText = 0x80000000u;
// Source offsets must stay below kEditedText.
inline constexpr std::size_t kMaxSourceBytes = kEditedText - 1;

inline constexpr std::uint32_t kNoNode = 0;    // index 0 is a placeholder record, never linked
inline constexpr std::uint32_t kRootNode = 1;  // the document node

// Node kinds as the page services report them.
inline constexpr std::uint8_t kDocumentKind = 0;
inline constexpr std::uint8_t kCommentKind = 1;
inline constexpr std::uint8_t kDeclarationKind = 2;
inline constexpr std::uint8_t kElementKind = 3;
inline constexpr std::uint8_t kServerBlockKind = 4;
inline constexpr std::uint8_t kTextKind = 5;
inline constexpr std::uint8_t kHiddenKind = 6;
inline constexpr std::uint8_t kStrayEndTagKind = 7;

enum NodeFlag : std::uint8_t {
  kNodeHidden = 1 << 0,         // neither it nor its content is written (reported as kind 6)
  kNodeCreated = 1 << 1,        // made by an edit: its tags are generated, not copied
  kNodeEndTagOmitted = 1 << 2,  // parsed without an end tag (implied, missing or "/>"): none is written
  kNodeVoid = 1 << 3,           // an element whose tag takes no end tag (BR, INPUT ...)
  kNodeEdited = 1 << 4,         // has an entry in HtmlNodeStore::nodeEdits
};

// Where a node lies in the parsed tree and in the source.
struct NodePlace {
  std::uint32_t begin = 0;         // parsed nodes: offset of the token (start tag, text, comment ...)
  std::uint32_t parent = kNoNode;  // as parsed; kNoNode for created nodes
  std::uint32_t subtreeEnd = 0;    // one past the last node of the subtree as parsed
};

struct NodeInfo {
  std::uint8_t kind : 3 = kTextKind;  // never kHiddenKind: hiding is a flag so the real kind survives
  std::uint8_t flags : 5 = 0;
  // Parsed elements: the length of the end tag that closed it (0 when none);
  // kLongEndTag: look it up in HtmlNodeStore::longEndTags.
  std::uint8_t endTagLength = 0;
};
static_assert(sizeof(NodePlace) == 12 && sizeof(NodeInfo) == 2);

inline constexpr std::uint8_t kLongEndTag = 0xFF;

enum AttributeFlag : std::uint8_t {
  kAttributeBare = 1 << 0,     // no value: written as its name alone
  kAttributeChanged = 1 << 1,  // parsed, value replaced by an edit
  kAttributeRemoved = 1 << 2,  // parsed or created, then removed: not written, not found
  kAttributeCreated = 1 << 3,  // added by an edit
};

struct AttributeRecord {
  TextSpan name;
  TextSpan value;              // the bytes between the quotes, or the unquoted value
  std::uint32_t rawBegin = 0;  // parsed: start of the white space (or "/") before the name
  std::uint32_t rawEnd = 0;    // parsed: end of the attribute, after a closing quote
  std::uint8_t flags = 0;
};

// The links of a node whose place in the tree an edit changed.
struct NodeLinks {
  std::uint32_t parent = kNoNode;
  std::uint32_t firstChild = kNoNode;
  std::uint32_t lastChild = kNoNode;
  std::uint32_t nextSibling = kNoNode;
  std::uint32_t previousSibling = kNoNode;
};

// The start tag of an element an edit renamed or gave attributes (or created).
struct EditedStartTag {
  std::vector<AttributeRecord> attributes;  // parsed ones first, as they stood
  std::uint32_t tagTail = 0;                // parsed: start of the bytes after the last attribute (" />", ">")
};

// What edits changed about one node.
struct NodeEdits {
  std::optional<TextSpan> text;  // text-like nodes: the text that replaced the token
  std::optional<TextSpan> name;  // elements: the name given by createElement or setTagName
  std::optional<EditedStartTag> startTag;
  std::optional<NodeLinks> links;
};

// Where each edited node's entry lies in HtmlNodeStore::nodeEdits, by node
// index. The index is kept in chunks of 4,096 nodes, each allocated on the
// first edit of a node in it and left uninitialised: a slot is read only for
// a node flagged kNodeEdited, whose slot was written when it was flagged. So a
// page with a few edits pays for a few chunks, not for an entry per node.
class NodeEditIndex {
 public:
  std::uint32_t get(std::uint32_t node) const noexcept { return chunks_[node >> kShift][node & kMask]; }
  void set(std::uint32_t node, std::uint32_t slot) {
    const std::size_t chunk = node >> kShift;
    if (chunk >= chunks_.size()) chunks_.resize(chunk + 1);
    if (!chunks_[chunk]) chunks_[chunk] = std::make_unique_for_overwrite<std::uint32_t[]>(kChunkSize);
    chunks_[chunk][node & kMask] = slot;
  }
  void clear() noexcept { chunks_.clear(); }
  std::size_t memoryUsed() const noexcept {
    std::size_t bytes = chunks_.capacity() * sizeof(chunks_[0]);
    for (const auto& chunk : chunks_) bytes += chunk ? kChunkSize * sizeof(std::uint32_t) : 0;
    return bytes;
  }

 private:
  static constexpr unsigned kShift = 12;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kShift;
  static constexpr std::uint32_t kMask = kChunkSize - 1;
  std::vector<std::unique_ptr<std::uint32_t[]>> chunks_;
};

struct HtmlNodeStore {
  std::unique_ptr<const PageBytes> page;  // the page as it was read, byte order mark included
  TextEncoding encoding = TextEncoding::Utf8;
  std::uint32_t byteOrderMarkLength = 0;
  // Pages in a converted encoding: their UTF-8 text, which spans refer to.
  std::unique_ptr<ConvertedSource> converted;
  // The bytes that spans refer to: the page after its byte order mark, or its
  // UTF-8 conversion.
  std::string_view source;
  std::vector<NodePlace, LargePageAllocator<NodePlace>> places;
  std::vector<NodeInfo, LargePageAllocator<NodeInfo>> infos;
  std::unordered_map<std::uint32_t, std::uint32_t> longEndTags;
  // The edits of the nodes flagged kNodeEdited, found through an index by
  // node rather than a hash table: generation edits a node per control, and
  // on pages dense with controls growing and searching a hash table cost
  // more than the edits themselves. A deque keeps entries in place.
  NodeEditIndex editSlots;
  std::deque<NodeEdits> nodeEdits;
  // A deque never moves its elements, so views of edit texts stay valid for the
  // store's lifetime.
  std::deque<std::string> edits;

  static bool isEdited(TextSpan span) noexcept { return (span.begin & kEditedText) != 0; }

  std::string_view text(TextSpan span) const noexcept {
    if (isEdited(span)) return edits[span.begin & ~kEditedText];
    return source.substr(span.begin, span.length);
  }

  // Stores a text given by an edit and returns its span.
  TextSpan addEdit(std::string_view text) {
    edits.emplace_back(text);
    return TextSpan{static_cast<std::uint32_t>(edits.size() - 1) | kEditedText,
                    static_cast<std::uint32_t>(text.size())};
  }

  // Clears everything and leaves the placeholder and an empty document node.
  void reset();

  std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(places.size()); }
  // The nodes below this index are the parsed ones.
  std::uint32_t parsedEnd() const noexcept { return places[kRootNode].subtreeEnd; }

  // Appends a node; the parser passes its parent and token, edits neither.
  std::uint32_t addNode(std::uint8_t kind, std::uint32_t parent = kNoNode, std::uint32_t begin = 0) {
    const auto index = static_cast<std::uint32_t>(places.size());
    places.push_back(NodePlace{begin, parent, index + 1});
    infos.emplace_back();
    infos.back().kind = kind;
    return index;
  }

  std::uint8_t kind(std::uint32_t node) const noexcept { return infos[node].kind; }
  bool hasFlag(std::uint32_t node, NodeFlag flag) const noexcept { return (infos[node].flags & flag) != 0; }
  void setFlag(std::uint32_t node, NodeFlag flag, bool on = true) noexcept {
    infos[node].flags = static_cast<std::uint8_t>(on ? (infos[node].flags | flag) : (infos[node].flags & ~flag));
  }

  // The edits of a node, null when none.
  const NodeEdits* findEdits(std::uint32_t node) const noexcept {
    return hasFlag(node, kNodeEdited) ? &nodeEdits[editSlots.get(node)] : nullptr;
  }
  // The edits of a node, made empty when it has none yet.
  NodeEdits& editsOf(std::uint32_t node);

  // The tree as it stands, edits included.
  std::uint32_t parent(std::uint32_t node) const noexcept;
  std::uint32_t firstChild(std::uint32_t node) const noexcept;
  std::uint32_t lastChild(std::uint32_t node) const noexcept;
  std::uint32_t nextSibling(std::uint32_t node) const noexcept;
  std::uint32_t previousSibling(std::uint32_t node) const noexcept;

  // Links a detached child into parent after `after` (kNoNode: as first child).
  void insertChildAfter(std::uint32_t parent, std::uint32_t after, std::uint32_t child);
  // Takes a linked node out of its parent's children.
  void unlink(std::uint32_t child);

  // Parsed end tags.
  std::uint32_t endTagLength(std::uint32_t node) const noexcept {
    const std::uint8_t length = infos[node].endTagLength;
    return length == kLongEndTag ? longEndTags.find(node)->second : length;
  }
  void setEndTagLength(std::uint32_t node, std::uint32_t length);

  // Parsed nodes: the end of the node's token.
  std::uint32_t tokenEnd(std::uint32_t node) const noexcept;
  // Parsed nodes: the end of everything parsed for the node (its token, its
  // content and its end tag).
  std::uint32_t extentEnd(std::uint32_t node) const noexcept;

  // Elements: the current tag name. Text-like nodes: the current text.
  TextSpan nameSpan(std::uint32_t node) const noexcept;
  TextSpan textSpan(std::uint32_t node) const noexcept;

  // Parsed elements: calls visit(const AttributeRecord&) for each attribute
  // of the start tag as parsed, until visit returns true. Answers where the
  // bytes after the last attribute begin (" />", ">"). Defined in
  // HtmlTagScanner.h, which reads the tag.
  template <class Visit>
  std::uint32_t visitParsedAttributes(std::uint32_t node, Visit visit) const;
  // Parsed elements: visits the attributes as visitParsedAttributes does,
  // from a copy of the start tag read last when it is the same tag, so that
  // the many lookups generation makes on one control's tag read it once.
  // Parsed attributes never change (edits go to nodeEdits), so the copy holds
  // until reset; a tag with more attributes than it holds is read each time.
  // Like every read of the store, not for several threads at once.
  template <class Visit>
  void visitParsedAttributesOfLastTag(std::uint32_t node, Visit visit) const noexcept;
  // The attributes as they stand, edits included (removed ones flagged).
  std::vector<AttributeRecord> currentAttributes(std::uint32_t node) const;
  // The element's start tag, ready for edits: its parsed attributes are read
  // into it the first time.
  EditedStartTag& startTagForEdit(std::uint32_t node);

 private:
  // The copy of the start tag read last: its node (kNoNode: none) and attributes.
  static constexpr std::size_t kLastTagAttributes = 32;
  mutable std::uint32_t lastTag_ = kNoNode;
  mutable std::uint32_t lastTagAttributeCount_ = 0;
  mutable std::array<AttributeRecord, kLastTagAttributes> lastTagAttributes_;

  NodeLinks& linksForEdit(std::uint32_t node);
  NodeLinks parsedLinks(std::uint32_t node) const noexcept;
};

}  // namespace vx
