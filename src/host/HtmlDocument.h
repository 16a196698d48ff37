#pragma once

// The editor's page tree: a source-preserving HTML document. The page source
// is kept as it was read; nodes refer to it by 32-bit offsets (HtmlNodeStore.h), and
// only what an edit changes is written anew, so an untouched document writes
// back its source byte for byte (see HtmlSerializer.h for how edited parts are
// written and HtmlParser.h for how tag soup becomes a tree).
//
// The page keeps its own encoding. Texts (names, values, text) are bytes as
// they stand in the page, in the document's text encoding: the page's own,
// or UTF-8 for a page in UTF-16 or ISO-2022-JP, which the tree parses from a
// UTF-8 conversion and writes back from its own bytes (ConvertedSource.h).
// Edits are given in the text encoding too. Nothing is entity-decoded or
// validated. Tag and attribute names compare without regard to ASCII case
// and keep the case they were written in. A byte order mark is kept apart
// from the tree and written ahead of it.
//
// Node kinds (the numbers the page services report):
//   0 the document node        4 a server block "<% ... %>"
//   1 a comment "<!-- -->"     5 text
//     (also comment directives "<!--EVALUATE EXPR=...-->" and "</ x>")
//   2 a declaration: "<!DOCTYPE ...>", "<!...>", "<?...>"
//   3 an element               6 a node that is not written, nor its content
//   7 a stray end tag: one that closed no open element; written back verbatim
//
// HtmlNode is a light handle (a store pointer and an index); a null handle is
// safe to use and answers empty. Nodes are never freed while their document
// lives, so a handle stays valid for the document's lifetime, and so do the
// string views that handles return.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/HtmlParser.h"
#include "host/HtmlSerializer.h"
#include "host/PageBytes.h"
#include "host/TextEncoding.h"

namespace vx {

struct HtmlNodeStore;

enum class NodeKind : int {
  None = -1,  // answered by a null handle
  Document = 0,
  Comment = 1,
  Declaration = 2,
  Element = 3,
  ServerBlock = 4,
  Text = 5,
  Hidden = 6,
  StrayEndTag = 7,
};

struct HtmlAttribute {
  std::string_view name;
  std::optional<std::string_view> value;  // nullopt for a bare attribute
};

class HtmlNode {
 public:
  HtmlNode() = default;

  explicit operator bool() const noexcept { return store_ != nullptr; }
  bool operator==(const HtmlNode&) const = default;

  // The node's kind; Hidden while it is hidden; None for a null handle.
  NodeKind kind() const noexcept;
  // Elements: the tag name as written or as last set. Others: empty.
  std::string_view tagName() const noexcept;
  // Text, comment, declaration, server block and stray end tag nodes: the
  // bytes written for it (verbatim, entities not decoded). Elements: empty.
  std::string_view text() const noexcept;

  // The value of the first attribute of that name (nullopt when absent, empty
  // for a bare attribute). Duplicates after the first are ignored, as
  // browsers ignore them.
  std::optional<std::string_view> attribute(std::string_view name) const noexcept;
  // Where a parsed node starts in HtmlDocument::source() (an element: its
  // start tag's "<"); nullopt for the document node, a created node and a
  // null handle.
  std::optional<std::size_t> sourceOffset() const noexcept;
  bool hasAttribute(std::string_view name) const noexcept;
  // The attributes as they will be written, removed ones left out.
  std::vector<HtmlAttribute> attributes() const;

  HtmlNode parent() const noexcept;  // null for the document node and for detached nodes
  HtmlNode firstChild() const noexcept;
  HtmlNode lastChild() const noexcept;
  HtmlNode nextSibling() const noexcept;
  HtmlNode previousSibling() const noexcept;

  // Edits. Each returns false, changing nothing, when it does not apply.

  // Hidden (6) hides the node and its content; the node's own kind shows it
  // again. Text-like kinds (1, 2, 4, 5, 7) may be exchanged for one another.
  // False for the document node, for an element to or from a text-like kind,
  // and for unknown numbers.
  bool setKind(NodeKind kind) noexcept;
  // Replaces the text of a text-like node; false for elements and the document.
  bool setText(std::string_view text);
  // Renames an element (the start tag and a parsed end tag are then written
  // with the new name); false for other kinds.
  bool setTagName(std::string_view name);
  // Sets the first attribute of that name, keeping its written name and place,
  // or appends a new one; nullopt makes it bare. False for non-elements.
  bool setAttribute(std::string_view name, std::optional<std::string_view> value);
  // Removes every attribute of that name, so that an ignored duplicate cannot
  // come to life. True when one was present.
  bool removeAttribute(std::string_view name) noexcept;
  // Links `child` into this node's children after `after` (a null `after`:
  // as the first child). A child that is already in a tree is moved. False
  // when `after` is not a child of this node, when the handles belong to other
  // documents, or when the move would put a node inside itself.
  bool insertChild(HtmlNode after, HtmlNode child) noexcept;

 private:
  friend class HtmlDocument;
  HtmlNode(HtmlNodeStore* store, std::uint32_t index) noexcept;
  HtmlNode handle(std::uint32_t index) const noexcept;

  HtmlNodeStore* store_ = nullptr;
  std::uint32_t index_ = 0;
};

class HtmlDocument {
 public:
  HtmlDocument();  // an empty document
  ~HtmlDocument();
  HtmlDocument(HtmlDocument&&) noexcept;
  HtmlDocument& operator=(HtmlDocument&&) noexcept;
  HtmlDocument(const HtmlDocument&) = delete;
  HtmlDocument& operator=(const HtmlDocument&) = delete;

  // Replaces the content with the tree of `page`, read in `encoding`; its
  // first `byteOrderMarkLength` bytes are a byte order mark. Never fails on
  // the bytes of an encoding that any bytes can stand in: a page of 2 GiB or
  // more is refused (InputTooLarge), and so is UTF-16 with an odd number of
  // bytes (OddUtf16Length); both leave the document empty. Handles taken
  // before are invalidated.
  HtmlParseResult load(std::unique_ptr<const PageBytes> page, TextEncoding encoding,
                       std::size_t byteOrderMarkLength = 0);
  // The same for a page held in a string, without a byte order mark.
  HtmlParseResult load(std::string page, TextEncoding encoding = TextEncoding::Utf8);
  // Parses the page it holds again, read in `encoding` (the byte order mark
  // as before); edits are dropped and handles invalidated. When the page is
  // refused in that encoding (as load refuses it), it is parsed in the
  // encoding it had and the refusal is answered. A document without a page
  // stays empty.
  HtmlParseResult reload(TextEncoding encoding);

  HtmlNode root() const noexcept;
  // The page's encoding, and the encoding of the texts the tree hands out and takes.
  TextEncoding encoding() const noexcept;
  TextEncoding textEncoding() const noexcept;
  // The bytes of the byte order mark the page starts with (empty when none).
  std::string_view byteOrderMark() const noexcept;
  // The bytes the tree was parsed from, in the text encoding: the page after
  // its byte order mark, or its UTF-8 conversion.
  std::string_view source() const noexcept;

  // The first element of that tag name in document order, null when none.
  // Hidden nodes and their content are not searched.
  HtmlNode findElement(std::string_view tagName) const noexcept;
  // Every element that carries the attribute, in document order.
  std::vector<HtmlNode> findElementsWithAttribute(std::string_view name) const;

  // Detached nodes, written once they are inserted with insertChild.
  HtmlNode createElement(std::string_view tagName);
  HtmlNode createText(std::string_view text);

  // Writes the page in its encoding: the byte order mark (unless left out),
  // then the tree.
  void write(HtmlSink& sink, bool withByteOrderMark = true) const;
  std::string toHtml() const;

  // Bytes held by the document: the page, its conversion, the node arrays (by
  // capacity) and what edits added.
  std::size_t memoryUsed() const noexcept;

 private:
  // load, but a page that is refused stays with the caller.
  HtmlParseResult loadKeepingRefused(std::unique_ptr<const PageBytes>& page, TextEncoding encoding,
                                     std::size_t byteOrderMarkLength);

  std::unique_ptr<HtmlNodeStore> store_;
};

}  // namespace vx
