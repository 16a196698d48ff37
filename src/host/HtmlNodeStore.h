#pragma once

// The storage behind HtmlDocument: the page kept as it was read, one array of
// node records linked by 32-bit indices, one array of attribute records, and
// the texts that edits introduced. Parsed content is never copied: records
// hold spans into the source (the page's bytes, or the UTF-8 text of a page
// in a converted encoding). Used by the parser, the writer and the
// document's handles; not part of the public interface.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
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
  kNodeHidden = 1 << 0,          // neither it nor its content is written (reported as kind 6)
  kNodeCreated = 1 << 1,         // made by an edit: its tags are generated, not copied
  kNodeStartTagEdited = 1 << 2,  // name or attributes changed: the start tag is regenerated
  kNodeRenamed = 1 << 3,         // the tag name changed: a parsed end tag is regenerated too
  kNodeEndTagOmitted = 1 << 4,   // parsed without an end tag (implied, missing or "/>"): none is written
};

struct NodeRecord {
  std::uint32_t parent = kNoNode;
  std::uint32_t firstChild = kNoNode;
  std::uint32_t nextSibling = kNoNode;
  // Cyclic: the first child's previousSibling is the last child, so appending
  // and finding the last child take constant time.
  std::uint32_t previousSibling = kNoNode;
  TextSpan token;   // elements: the start tag; every other kind: the whole token
  TextSpan endTag;  // elements: the parsed end tag, empty when there was none
  TextSpan name;    // elements: the current tag name
  std::uint32_t tagTail = 0;  // parsed elements: start of the bytes after the last attribute (" />", ">")
  std::uint32_t firstAttribute = 0;
  std::uint32_t attributeCount = 0;
  std::uint8_t kind = kTextKind;  // never kHiddenKind: hiding is a flag so the real kind survives
  std::uint8_t flags = 0;
  HtmlTag tag = HtmlTag::Unknown;
};

enum AttributeFlag : std::uint8_t {
  kAttributeBare = 1 << 0,     // no value: written as its name alone
  kAttributeChanged = 1 << 1,  // parsed, value replaced by an edit
  kAttributeRemoved = 1 << 2,  // parsed or created, then removed: not written, not found
  kAttributeCreated = 1 << 3,  // added by an edit
};

struct AttributeRecord {
  TextSpan name;
  TextSpan value;            // the bytes between the quotes, or the unquoted value
  std::uint32_t rawBegin = 0;  // parsed: start of the white space (or "/") before the name
  std::uint32_t rawEnd = 0;    // parsed: end of the attribute, after a closing quote
  std::uint8_t flags = 0;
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
  std::vector<NodeRecord, LargePageAllocator<NodeRecord>> nodes;
  std::vector<AttributeRecord, LargePageAllocator<AttributeRecord>> attributes;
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
  void reset() {
    page.reset();
    encoding = TextEncoding::Utf8;
    byteOrderMarkLength = 0;
    converted.reset();
    source = {};
    nodes.clear();
    attributes.clear();
    edits.clear();
    nodes.resize(2);
    nodes[kRootNode].kind = kDocumentKind;
  }

  std::uint32_t addNode(std::uint8_t kind) {
    nodes.emplace_back();
    nodes.back().kind = kind;
    return static_cast<std::uint32_t>(nodes.size() - 1);
  }

  std::uint32_t lastChild(std::uint32_t parent) const noexcept {
    const std::uint32_t first = nodes[parent].firstChild;
    return first == kNoNode ? kNoNode : nodes[first].previousSibling;
  }

  void appendChild(std::uint32_t parent, std::uint32_t child) noexcept {
    insertChildAfter(parent, lastChild(parent), child);
  }

  // Links a detached child into parent after `after` (kNoNode: as first child).
  void insertChildAfter(std::uint32_t parent, std::uint32_t after, std::uint32_t child) noexcept {
    NodeRecord& c = nodes[child];
    c.parent = parent;
    NodeRecord& p = nodes[parent];
    const std::uint32_t first = p.firstChild;
    if (after == kNoNode) {
      c.nextSibling = first;
      c.previousSibling = first == kNoNode ? child : nodes[first].previousSibling;
      if (first != kNoNode) nodes[first].previousSibling = child;
      p.firstChild = child;
      return;
    }
    const std::uint32_t next = nodes[after].nextSibling;
    c.previousSibling = after;
    c.nextSibling = next;
    nodes[after].nextSibling = child;
    if (next != kNoNode) {
      nodes[next].previousSibling = child;
    } else {
      nodes[first].previousSibling = child;  // child is the new last child
    }
  }

  // Takes a linked node out of its parent's children.
  void unlink(std::uint32_t child) noexcept {
    NodeRecord& c = nodes[child];
    NodeRecord& p = nodes[c.parent];
    const std::uint32_t next = c.nextSibling;
    if (p.firstChild == child) {
      p.firstChild = next;
      if (next != kNoNode) nodes[next].previousSibling = c.previousSibling;
    } else {
      const std::uint32_t previous = c.previousSibling;
      nodes[previous].nextSibling = next;
      if (next != kNoNode) {
        nodes[next].previousSibling = previous;
      } else {
        nodes[p.firstChild].previousSibling = previous;
      }
    }
    c.parent = kNoNode;
    c.nextSibling = kNoNode;
    c.previousSibling = kNoNode;
  }
};

}  // namespace vx
