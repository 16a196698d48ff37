#include "host/HtmlParser.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/HtmlNodeStore.h"
#include "host/HtmlOpenElements.h"

namespace vx {
namespace {

constexpr std::uint32_t kNotFound = 0xFFFFFFFFu;

bool isHtmlSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct TagEnd {
  std::uint32_t end = 0;   // just after the closing '>'
  std::uint32_t tail = 0;  // start of the white space and "/" before the '>'
  bool selfClosing = false;
};

class TreeBuilder {
 public:
  explicit TreeBuilder(HtmlNodeStore& store)
      : store_(store),
        src_(store.source.data()),
        size_(static_cast<std::uint32_t>(store.source.size())),
        open_(store) {}

  void build() {
    reserveNodes();
    std::uint32_t pos = 0;
    while (pos < size_) {
      const std::uint32_t textBegin = pos;
      pos = findTokenStart(pos);
      if (pos > textBegin) addText(textBegin, pos);
      if (pos >= size_) break;
      pos = parseToken(pos);
    }
    open_.closeFrom(1);
  }

 private:
  // One node per token and at most one text node between two tokens; a tag
  // takes at least three bytes, so the source size also bounds the count.
  // Every attribute with a value has its '='. Reserving once spares the
  // copies of growing; what is reserved and not used is never touched.
  void reserveNodes() {
    const std::size_t lessThanSigns = countByte('<');
    store_.nodes.reserve(std::min<std::size_t>(2 * lessThanSigns, size_ / 2) + 3);
    store_.attributes.reserve(countByte('=') + 16);
  }

  std::size_t countByte(char wanted) const noexcept {
    std::size_t count = 0;
    const char* p = src_;
    const char* const end = src_ + size_;
    while (p < end && (p = static_cast<const char*>(std::memchr(p, wanted, static_cast<std::size_t>(end - p))))) {
      ++count;
      ++p;
    }
    return count;
  }

  std::string_view view(std::uint32_t begin, std::uint32_t length) const noexcept {
    return std::string_view(src_ + begin, length);
  }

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

  // A "<%...%>" or "<!--...-->" that starts at p, skipped whole: server
  // expressions stand inside attribute values and as attribute names of
  // rewritten tags. kNotFound when none starts there or it is unterminated.
  std::uint32_t skipEmbeddedServerConstruct(std::uint32_t p) {
    if (startsWith(p, "<%")) return findServerBlockEnd(p + 2);
    if (startsWith(p, "<!--")) return findCommentEnd(p + 4);
    return kNotFound;
  }

  // The next '<' that starts a token, or size_. A '<' followed by anything
  // but a letter, '/', '!', '?' or '%' is text.
  std::uint32_t findTokenStart(std::uint32_t p) const noexcept {
    for (;;) {
      const std::uint32_t at = findByte('<', p);
      if (at == kNotFound) return size_;
      if (at + 1 < size_) {
        const char c = src_[at + 1];
        if (isAsciiLetter(c) || c == '!' || c == '?' || c == '%') return at;
        if (c == '/' && at + 2 < size_) return at;
      }
      p = at + 1;
    }
  }

  std::uint32_t parseToken(std::uint32_t pos) {
    const char c = src_[pos + 1];
    if (c == '%') {
      // A JSP comment "<%-- --%>" may hold "%>"; it ends only at "--%>".
      std::uint32_t end;
      if (startsWith(pos, "<%--")) {
        end = find("--%>", pos + 4);
        end = end == kNotFound ? size_ : end + 4;
      } else {
        end = findServerBlockEnd(pos + 2);
        if (end == kNotFound) end = size_;
      }
      return addLeaf(kServerBlockKind, pos, end);
    }
    if (c == '!' && startsWith(pos, "<!--")) return parseComment(pos);
    if (c == '!' || c == '?') return addLeaf(kDeclarationKind, pos, endAfterByte('>', pos + 2));
    if (c == '/') {
      const char c2 = src_[pos + 2];
      if (isAsciiLetter(c2)) return parseEndTag(pos);
      if (c2 == '>') return addLeaf(kStrayEndTagKind, pos, pos + 3);
      return addLeaf(kCommentKind, pos, endAfterByte('>', pos + 2));  // "</ x>": a bogus comment
    }
    return parseStartTag(pos);
  }

  std::uint32_t endAfterByte(char c, std::uint32_t from) const noexcept {
    const std::uint32_t at = findByte(c, from);
    return at == kNotFound ? size_ : at + 1;
  }

  std::uint32_t parseComment(std::uint32_t pos) {
    const std::uint32_t body = pos + 4;
    std::uint32_t end;
    if (body < size_ && src_[body] == '>') {
      end = body + 1;  // "<!-->"
    } else if (startsWith(body, "->")) {
      end = body + 2;  // "<!--->"
    } else {
      end = findCommentEnd(body);
      if (end == kNotFound) end = size_;
    }
    return addLeaf(kCommentKind, pos, end);
  }

  std::uint32_t scanTagName(std::uint32_t p) const noexcept {
    while (p < size_ && !isHtmlSpace(src_[p]) && src_[p] != '/' && src_[p] != '>') ++p;
    return p;
  }

  // Reads attributes from p (just after the tag name) through the closing '>'.
  // Appends their records when `keep`. False when the input ends first.
  bool scanAttributes(std::uint32_t p, bool keep, TagEnd& out) {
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
      if (keep) store_.attributes.push_back(attribute);
    }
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

  std::uint32_t parseStartTag(std::uint32_t pos) {
    const std::uint32_t nameEnd = scanTagName(pos + 1);
    const std::size_t firstAttribute = store_.attributes.size();
    TagEnd tagEnd;
    if (!scanAttributes(nameEnd, true, tagEnd)) {
      store_.attributes.resize(firstAttribute);
      addText(pos, size_);  // a tag cut off by the end of input: the rest is text
      return size_;
    }
    const std::string_view name = view(pos + 1, nameEnd - pos - 1);
    const HtmlTag tag = lookupHtmlTag(name);
    closeElementsEndedByStartTag(tag);

    const std::uint32_t node = store_.addNode(kElementKind);
    NodeRecord& record = store_.nodes[node];
    record.token = TextSpan{pos, tagEnd.end - pos};
    record.name = TextSpan{pos + 1, nameEnd - pos - 1};
    record.tagTail = tagEnd.tail;
    record.firstAttribute = static_cast<std::uint32_t>(firstAttribute);
    record.attributeCount = static_cast<std::uint32_t>(store_.attributes.size() - firstAttribute);
    record.tag = tag;
    store_.appendChild(open_.currentNode(), node);

    if (hasTagProperty(tag, kVoidTag)) return tagEnd.end;
    if (tagEnd.selfClosing && name.find(':') != std::string_view::npos) {
      store_.nodes[node].flags |= kNodeEndTagOmitted;
      return tagEnd.end;
    }
    if (hasTagProperty(tag, kRawTextTag)) return parseRawTextContent(node, tagEnd.end);
    open_.push(node);
    return tagEnd.end;
  }

  // The content of a raw text element runs to its end tag ("</name" followed
  // by a space, '/' or '>') and becomes one text node; without an end tag it
  // runs to the end of input.
  std::uint32_t parseRawTextContent(std::uint32_t node, std::uint32_t contentBegin) {
    const std::string_view name = store_.text(store_.nodes[node].name);
    std::uint32_t search = contentBegin;
    std::uint32_t contentEnd = size_;
    TagEnd endTag;
    bool hasEndTag = false;
    while (store_.nodes[node].tag != HtmlTag::Plaintext) {
      const std::uint32_t at = find("</", search);
      if (at == kNotFound) break;
      const std::uint32_t nameBegin = at + 2;
      const std::uint32_t nameEnd = nameBegin + static_cast<std::uint32_t>(name.size());
      if (nameEnd <= size_ && equalsIgnoringAsciiCase(view(nameBegin, static_cast<std::uint32_t>(name.size())), name) &&
          (nameEnd == size_ || isHtmlSpace(src_[nameEnd]) || src_[nameEnd] == '/' || src_[nameEnd] == '>')) {
        hasEndTag = scanAttributes(nameEnd, false, endTag);
        if (hasEndTag) contentEnd = at;
        break;
      }
      search = at + 2;
    }
    if (contentEnd > contentBegin) {
      const std::uint32_t text = store_.addNode(kTextKind);
      store_.nodes[text].token = TextSpan{contentBegin, contentEnd - contentBegin};
      store_.appendChild(node, text);
    }
    if (!hasEndTag) {
      store_.nodes[node].flags |= kNodeEndTagOmitted;
      return size_;
    }
    store_.nodes[node].endTag = TextSpan{contentEnd, endTag.end - contentEnd};
    return endTag.end;
  }

  std::uint32_t parseEndTag(std::uint32_t pos) {
    const std::uint32_t nameEnd = scanTagName(pos + 2);
    TagEnd tagEnd;
    if (!scanAttributes(nameEnd, false, tagEnd)) {
      addText(pos, size_);
      return size_;
    }
    const std::string_view name = view(pos + 2, nameEnd - pos - 2);
    const std::size_t index = findOpenElementClosedBy(lookupHtmlTag(name), name);
    if (index == 0) return addLeaf(kStrayEndTagKind, pos, tagEnd.end);
    const std::uint32_t node = open_.node(index);
    open_.closeFrom(index);
    NodeRecord& record = store_.nodes[node];
    record.flags &= static_cast<std::uint8_t>(~kNodeEndTagOmitted);
    record.endTag = TextSpan{pos, tagEnd.end - pos};
    return tagEnd.end;
  }

  // The end tags that a start tag implies.
  void closeElementsEndedByStartTag(HtmlTag tag) {
    using E = HtmlOpenElements;
    const std::uint16_t properties = htmlTagProperties(tag);
    if (open_.currentTag() == HtmlTag::Head && !(properties & kHeadContent)) closeCurrentIf(HtmlTag::Head);

    switch (tag) {
      case HtmlTag::Li:
        open_.closeFrom(open_.find({HtmlTag::Li}, E::kListItemSearch));
        break;
      case HtmlTag::Dd:
      case HtmlTag::Dt:
        open_.closeFrom(open_.find({HtmlTag::Dd, HtmlTag::Dt}, E::kListItemSearch));
        break;
      case HtmlTag::Option:
        closeCurrentIf(HtmlTag::Option);
        break;
      case HtmlTag::Optgroup:
        closeCurrentIf(HtmlTag::Option);
        closeCurrentIf(HtmlTag::Optgroup);
        break;
      case HtmlTag::Tr: {
        // A new row ends the open cell and then its row.
        const std::size_t position = open_.find({HtmlTag::Tr, HtmlTag::Td, HtmlTag::Th}, E::kRowSearch);
        const bool cell = position != 0 && store_.nodes[open_.node(position)].tag != HtmlTag::Tr;
        open_.closeFrom(position);
        if (cell) closeCurrentIf(HtmlTag::Tr);
        break;
      }
      case HtmlTag::Td:
      case HtmlTag::Th:
        open_.closeFrom(open_.find({HtmlTag::Td, HtmlTag::Th}, E::kCellSearch));
        break;
      case HtmlTag::Tbody:
      case HtmlTag::Thead:
      case HtmlTag::Tfoot:
      case HtmlTag::Caption:
      case HtmlTag::Colgroup: {
        // Table sections end whatever is open inside the table.
        const std::size_t table = open_.find({HtmlTag::Table}, E::kNoBoundary);
        if (table != 0 && table >= open_.find({HtmlTag::Html, HtmlTag::Template}, E::kNoBoundary)) {
          open_.closeFrom(table + 1);
        }
        break;
      }
      case HtmlTag::Body:
        open_.closeFrom(open_.find({HtmlTag::Head}, E::kNoBoundary));
        break;
      default:
        break;
    }
    if (properties & kClosesParagraph) open_.closeFrom(open_.find({HtmlTag::P}, E::kButtonScope));
    if ((properties & kHeading) && hasTagProperty(open_.currentTag(), kHeading)) open_.closeFrom(open_.size() - 1);
  }

  void closeCurrentIf(HtmlTag tag) {
    if (open_.size() > 1 && open_.currentTag() == tag) open_.closeFrom(open_.size() - 1);
  }

  // Position of the open element that an end tag closes, 0 when none: the
  // innermost of its name, unless a boundary lies between. Inline and unknown
  // end tags stop at any structural element, block end tags at their scope's
  // boundaries.
  std::size_t findOpenElementClosedBy(HtmlTag tag, std::string_view name) const {
    using E = HtmlOpenElements;
    if (tag == HtmlTag::Unknown) return open_.findByName(name, E::kStructural);
    if (!hasTagProperty(tag, kSpecialTag)) return open_.find({tag}, E::kStructural);
    switch (tag) {
      case HtmlTag::Table:
      case HtmlTag::Tbody:
      case HtmlTag::Thead:
      case HtmlTag::Tfoot:
      case HtmlTag::Tr:
      case HtmlTag::Td:
      case HtmlTag::Th:
      case HtmlTag::Caption:
      case HtmlTag::Colgroup:
      case HtmlTag::Select:
        return open_.find({tag}, E::kTableScope);
      case HtmlTag::Body:
      case HtmlTag::Html:
        return open_.find({tag}, E::kNoBoundary);
      case HtmlTag::Li:
        return open_.find({tag}, E::kListItemScope);
      case HtmlTag::P:
        return open_.find({tag}, E::kButtonScope);
      default:
        return open_.find({tag}, E::kScope);
    }
  }

  std::uint32_t addLeaf(std::uint8_t kind, std::uint32_t begin, std::uint32_t end) {
    const std::uint32_t node = store_.addNode(kind);
    store_.nodes[node].token = TextSpan{begin, end - begin};
    store_.appendChild(open_.currentNode(), node);
    return end;
  }

  // Text directly after text (a tag cut off at the end of input) extends the
  // previous text node rather than starting another.
  void addText(std::uint32_t begin, std::uint32_t end) {
    const std::uint32_t last = store_.lastChild(open_.currentNode());
    if (last != kNoNode) {
      NodeRecord& record = store_.nodes[last];
      if (record.kind == kTextKind && !HtmlNodeStore::isEdited(record.token) &&
          record.token.begin + record.token.length == begin) {
        record.token.length += end - begin;
        return;
      }
    }
    addLeaf(kTextKind, begin, end);
  }

  HtmlNodeStore& store_;
  const char* src_;
  std::uint32_t size_;
  HtmlOpenElements open_;
  std::uint32_t noServerBlockEndFrom_ = kNotFound;
  std::uint32_t noCommentEndFrom_ = kNotFound;
};

}  // namespace

void buildHtmlTree(HtmlNodeStore& store) {
  if (encodingInfo(store.encoding).form == EncodingForm::Opaque) {
    // A browser shows such a page as one replacement character: one text.
    if (!store.source.empty()) {
      const std::uint32_t text = store.addNode(kTextKind);
      store.nodes[text].token = TextSpan{0, static_cast<std::uint32_t>(store.source.size())};
      store.appendChild(kRootNode, text);
    }
    return;
  }
  TreeBuilder(store).build();
}

}  // namespace vx
