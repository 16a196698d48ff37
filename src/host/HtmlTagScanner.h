#pragma once

// Reading tags out of the page source: tag names, attributes and the end of a
// tag, with server constructs ("<% %>", "<!-- -->") skipped whole where they
// stand inside a tag. The parser reads every tag with it once; the tree reads
// a start tag again with it whenever its attributes are asked for, so both
// always agree on where a tag's attributes lie. Internal to the page tree.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/HtmlNodeStore.h"

namespace vx {

inline bool isHtmlSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

inline bool isAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct TagEnd {
  std::uint32_t end = 0;   // just after the closing '>'
  std::uint32_t tail = 0;  // start of the white space and "/" before the '>'
  bool selfClosing = false;
};

class HtmlTagScanner {
 public:
  static constexpr std::uint32_t kNotFound = 0xFFFFFFFFu;

  // Scans `source`; nothing at or after its end is read.
  explicit HtmlTagScanner(std::string_view source) noexcept
      : src_(source.data()), size_(static_cast<std::uint32_t>(source.size())) {}

  std::uint32_t size() const noexcept { return size_; }

  bool startsWith(std::uint32_t p, std::string_view prefix) const noexcept {
    return size_ - p >= prefix.size() && std::memcmp(src_ + p, prefix.data(), prefix.size()) == 0;
  }

  std::uint32_t find(std::string_view pattern, std::uint32_t from) const noexcept {
    if (from >= size_) return kNotFound;
    const std::size_t at = std::string_view(src_, size_).find(pattern, from);
    return at == std::string_view::npos ? kNotFound : static_cast<std::uint32_t>(at);
  }

  std::uint32_t findByte(char c, std::uint32_t from) const noexcept {
    if (from >= size_) return kNotFound;
    const void* at = std::memchr(src_ + from, c, size_ - from);
    return at ? static_cast<std::uint32_t>(static_cast<const char*>(at) - src_) : kNotFound;
  }

  // Position after the "%>" that ends a server block whose body starts at
  // `from`. A failed search is remembered so that many unterminated "<%" cost
  // one scan, not one each.
  std::uint32_t findServerBlockEnd(std::uint32_t from) {
    if (from >= noServerBlockEndFrom_) return kNotFound;
    const std::uint32_t at = find("%>", from);
    if (at == kNotFound) {
      noServerBlockEndFrom_ = from;
      return kNotFound;
    }
    return at + 2;
  }

  // Position after the "-->" that ends a comment whose body starts at `from`.
  std::uint32_t findCommentEnd(std::uint32_t from) {
    if (from >= noCommentEndFrom_) return kNotFound;
    const std::uint32_t at = find("-->", from);
    if (at == kNotFound) {
      noCommentEndFrom_ = from;
      return kNotFound;
    }
    return at + 3;
  }

  // The end of the tag name that starts at p.
  std::uint32_t scanTagName(std::uint32_t p) const noexcept {
    while (p < size_ && !isHtmlSpace(src_[p]) && src_[p] != '/' && src_[p] != '>') ++p;
    return p;
  }

  // Reads attributes from p (just after the tag name) through the closing
  // '>', calling visit(const AttributeRecord&) for each; visit returns true to
  // stop early (scanAttributes then answers false). False when the input ends
  // first.
  template <class Visit>
  bool scanAttributes(std::uint32_t p, TagEnd& out, Visit visit) {
    for (;;) {
      const std::uint32_t lead = p;
      while (p < size_ && (isHtmlSpace(src_[p]) || src_[p] == '/')) ++p;
      if (p >= size_) return false;
      if (src_[p] == '>') {
        out.tail = lead;
        out.end = p + 1;
        out.selfClosing = p > lead && src_[p - 1] == '/';
        return true;
      }
      AttributeRecord attribute;
      attribute.rawBegin = lead;
      const std::uint32_t nameBegin = p;
      const std::uint32_t construct = skipEmbeddedServerConstruct(p);
      if (construct != kNotFound) {
        p = construct;
      } else {
        ++p;  // the first character belongs to the name even when it is '='
        while (p < size_ && !isHtmlSpace(src_[p]) && src_[p] != '/' && src_[p] != '>' && src_[p] != '=') ++p;
      }
      attribute.name = TextSpan{nameBegin, p - nameBegin};
      std::uint32_t q = p;
      while (q < size_ && isHtmlSpace(src_[q])) ++q;
      if (q < size_ && src_[q] == '=') {
        ++q;
        while (q < size_ && isHtmlSpace(src_[q])) ++q;
        if (q >= size_) return false;
        const char c = src_[q];
        if (c == '"' || c == '\'') {
          const std::uint32_t close = findClosingQuote(q + 1, c);
          if (close == kNotFound) return false;
          attribute.value = TextSpan{q + 1, close - q - 1};
          p = close + 1;
        } else if (c == '>') {
          attribute.value = TextSpan{q, 0};  // "name=>": present and empty
          p = q;
        } else {
          const std::uint32_t valueBegin = q;
          while (q < size_ && !isHtmlSpace(src_[q]) && src_[q] != '>') {
            const std::uint32_t skipped = src_[q] == '<' ? skipEmbeddedServerConstruct(q) : kNotFound;
            q = skipped != kNotFound ? skipped : q + 1;
          }
          attribute.value = TextSpan{valueBegin, q - valueBegin};
          p = q;
        }
      } else {
        attribute.flags = kAttributeBare;
      }
      attribute.rawEnd = p;
      if (visit(attribute)) return false;
    }
  }

  // The same, reading past the attributes without looking at them.
  bool skipAttributes(std::uint32_t p, TagEnd& out) {
    return scanAttributes(p, out, [](const AttributeRecord&) { return false; });
  }

 private:
  // A "<%...%>" or "<!--...-->" that starts at p, skipped whole: server
  // expressions stand inside attribute values and as attribute names of
  // rewritten tags. kNotFound when none starts there or it is unterminated.
  std::uint32_t skipEmbeddedServerConstruct(std::uint32_t p) {
    if (startsWith(p, "<%")) return findServerBlockEnd(p + 2);
    if (startsWith(p, "<!--")) return findCommentEnd(p + 4);
    return kNotFound;
  }

  std::uint32_t findClosingQuote(std::uint32_t p, char quote) {
    while (p < size_) {
      const char c = src_[p];
      if (c == quote) return p;
      if (c == '<') {
        const std::uint32_t skipped = skipEmbeddedServerConstruct(p);
        if (skipped != kNotFound) {
          p = skipped;
          continue;
        }
      }
      ++p;
    }
    return kNotFound;
  }

  const char* src_;
  std::uint32_t size_;
  std::uint32_t noServerBlockEndFrom_ = kNotFound;
  std::uint32_t noCommentEndFrom_ = kNotFound;
};

template <class Visit>
std::uint32_t HtmlNodeStore::visitParsedAttributes(std::uint32_t node, Visit visit) const {
  // The start tag is read on its own: nothing after its end is looked at.
  const std::uint32_t begin = places[node].begin;
  HtmlTagScanner scanner(source.substr(0, tokenEnd(node)));
  TagEnd tagEnd;
  scanner.scanAttributes(scanner.scanTagName(begin + 1), tagEnd, visit);
  return tagEnd.tail;
}

template <class Visit>
void HtmlNodeStore::visitParsedAttributesOfLastTag(std::uint32_t node, Visit visit) const noexcept {
  if (node != lastTag_) {
    lastTag_ = kNoNode;
    lastTagAttributeCount_ = 0;
    bool fits = true;
    visitParsedAttributes(node, [&](const AttributeRecord& attribute) {
      if (lastTagAttributeCount_ == kLastTagAttributes) {
        fits = false;
        return true;
      }
      lastTagAttributes_[lastTagAttributeCount_++] = attribute;
      return false;
    });
    if (!fits) {
      visitParsedAttributes(node, visit);
      return;
    }
    lastTag_ = node;
  }
  for (std::uint32_t i = 0; i < lastTagAttributeCount_; ++i) {
    if (visit(lastTagAttributes_[i])) return;
  }
}

}  // namespace vx
