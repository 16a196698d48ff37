#include "host/HtmlParser.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/HtmlNodeStore.h"
#include "host/HtmlOpenElements.h"
#include "host/HtmlTagScanner.h"

namespace vx {
namespace {

constexpr std::uint32_t kNotFound = HtmlTagScanner::kNotFound;

class TreeBuilder {
 public:
  explicit TreeBuilder(HtmlNodeStore& store)
      : store_(store),
        src_(store.source.data()),
        size_(static_cast<std::uint32_t>(store.source.size())),
        scan_(store.source),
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
    store_.places[kRootNode].subtreeEnd = store_.size();
  }

 private:
  // One node per token and at most one text node between two tokens; a tag
  // takes at least three bytes, so the source size also bounds the count.
  // Reserving once spares the copies of growing; what is reserved and not
  // used is never touched.
  void reserveNodes() {
    const std::size_t lessThanSigns = countByte('<');
    const std::size_t nodes = std::min<std::size_t>(2 * lessThanSigns, size_ / 2) + 3;
    store_.places.reserve(nodes);
    store_.infos.reserve(nodes);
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

  bool startsWith(std::uint32_t p, std::string_view prefix) const noexcept { return scan_.startsWith(p, prefix); }
  std::uint32_t find(std::string_view pattern, std::uint32_t from) const noexcept { return scan_.find(pattern, from); }
  std::uint32_t findByte(char c, std::uint32_t from) const noexcept { return scan_.findByte(c, from); }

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
        end = scan_.findServerBlockEnd(pos + 2);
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
      end = scan_.findCommentEnd(body);
      if (end == kNotFound) end = size_;
    }
    return addLeaf(kCommentKind, pos, end);
  }

  std::uint32_t parseStartTag(std::uint32_t pos) {
    const std::uint32_t nameEnd = scan_.scanTagName(pos + 1);
    TagEnd tagEnd;
    if (!scan_.skipAttributes(nameEnd, tagEnd)) {
      addText(pos, size_);  // a tag cut off by the end of input: the rest is text
      return size_;
    }
    const std::string_view name = view(pos + 1, nameEnd - pos - 1);
    const HtmlTag tag = lookupHtmlTag(name);
    closeElementsEndedByStartTag(tag);

    const std::uint32_t node = store_.addNode(kElementKind, open_.currentNode(), pos);
    if (hasTagProperty(tag, kVoidTag)) {
      store_.setFlag(node, kNodeVoid);
      return tagEnd.end;
    }
    if (tagEnd.selfClosing && name.find(':') != std::string_view::npos) {
      store_.setFlag(node, kNodeEndTagOmitted);
      return tagEnd.end;
    }
    if (hasTagProperty(tag, kRawTextTag)) return parseRawTextContent(node, tag, name, tagEnd.end);
    open_.push(node, tag, name);
    return tagEnd.end;
  }

  // The content of a raw text element runs to its end tag ("</name" followed
  // by a space, '/' or '>') and becomes one text node; without an end tag it
  // runs to the end of input.
  std::uint32_t parseRawTextContent(std::uint32_t node, HtmlTag tag, std::string_view name,
                                    std::uint32_t contentBegin) {
    std::uint32_t search = contentBegin;
    std::uint32_t contentEnd = size_;
    TagEnd endTag;
    bool hasEndTag = false;
    while (tag != HtmlTag::Plaintext) {
      const std::uint32_t at = find("</", search);
      if (at == kNotFound) break;
      const std::uint32_t nameBegin = at + 2;
      const std::uint32_t nameEnd = nameBegin + static_cast<std::uint32_t>(name.size());
      if (nameEnd <= size_ && equalsIgnoringAsciiCase(view(nameBegin, static_cast<std::uint32_t>(name.size())), name) &&
          (nameEnd == size_ || isHtmlSpace(src_[nameEnd]) || src_[nameEnd] == '/' || src_[nameEnd] == '>')) {
        hasEndTag = scan_.skipAttributes(nameEnd, endTag);
        if (hasEndTag) contentEnd = at;
        break;
      }
      search = at + 2;
    }
    if (contentEnd > contentBegin) {
      store_.addNode(kTextKind, node, contentBegin);
      store_.places[node].subtreeEnd = store_.size();
    }
    if (!hasEndTag) {
      store_.setFlag(node, kNodeEndTagOmitted);
      return size_;
    }
    store_.setEndTagLength(node, endTag.end - contentEnd);
    return endTag.end;
  }

  std::uint32_t parseEndTag(std::uint32_t pos) {
    const std::uint32_t nameEnd = scan_.scanTagName(pos + 2);
    TagEnd tagEnd;
    if (!scan_.skipAttributes(nameEnd, tagEnd)) {
      addText(pos, size_);
      return size_;
    }
    const std::string_view name = view(pos + 2, nameEnd - pos - 2);
    const std::size_t index = findOpenElementClosedBy(lookupHtmlTag(name), name);
    if (index == 0) return addLeaf(kStrayEndTagKind, pos, tagEnd.end);
    const std::uint32_t node = open_.node(index);
    open_.closeFrom(index);
    store_.setFlag(node, kNodeEndTagOmitted, false);
    store_.setEndTagLength(node, tagEnd.end - pos);
    return tagEnd.end;
  }

  // The end tags that a start tag implies.
  void closeElementsEndedByStartTag(HtmlTag tag) {
    using E = HtmlOpenElements;
    const std::uint16_t properties = htmlTagProperties(tag);
    if (open_.currentTag() == HtmlTag::Head && !(properties & kHeadContent)) closeCurrentIf(HtmlTag::Head);

    switch (tag) {
      case HtmlTag::Li: open_.closeFrom(open_.find({HtmlTag::Li}, E::kListItemSearch)); break;
      case HtmlTag::Dd:
      case HtmlTag::Dt: open_.closeFrom(open_.find({HtmlTag::Dd, HtmlTag::Dt}, E::kListItemSearch)); break;
      case HtmlTag::Option: closeCurrentIf(HtmlTag::Option); break;
      case HtmlTag::Optgroup:
        closeCurrentIf(HtmlTag::Option);
        closeCurrentIf(HtmlTag::Optgroup);
        break;
      case HtmlTag::Tr: {
        // A new row ends the open cell and then its row.
        const std::size_t position = open_.find({HtmlTag::Tr, HtmlTag::Td, HtmlTag::Th}, E::kRowSearch);
        const bool cell = position != 0 && open_.tag(position) != HtmlTag::Tr;
        open_.closeFrom(position);
        if (cell) closeCurrentIf(HtmlTag::Tr);
        break;
      }
      case HtmlTag::Td:
      case HtmlTag::Th: open_.closeFrom(open_.find({HtmlTag::Td, HtmlTag::Th}, E::kCellSearch)); break;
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
      case HtmlTag::Body: open_.closeFrom(open_.find({HtmlTag::Head}, E::kNoBoundary)); break;
      default: break;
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
      case HtmlTag::Select: return open_.find({tag}, E::kTableScope);
      case HtmlTag::Body:
      case HtmlTag::Html: return open_.find({tag}, E::kNoBoundary);
      case HtmlTag::Li: return open_.find({tag}, E::kListItemScope);
      case HtmlTag::P: return open_.find({tag}, E::kButtonScope);
      default: return open_.find({tag}, E::kScope);
    }
  }

  std::uint32_t addLeaf(std::uint8_t kind, std::uint32_t begin, std::uint32_t end) {
    store_.addNode(kind, open_.currentNode(), begin);
    return end;
  }

  // Text directly after text (a tag cut off at the end of input) extends the
  // previous text node rather than starting another: a token runs to the
  // next one, so that node then simply reaches further.
  void addText(std::uint32_t begin, std::uint32_t end) {
    if (lastTextEnd_ == begin && store_.kind(store_.size() - 1) == kTextKind) {
      lastTextEnd_ = end;
      return;
    }
    addLeaf(kTextKind, begin, end);
    lastTextEnd_ = end;
  }

  HtmlNodeStore& store_;
  const char* src_;
  std::uint32_t size_;
  HtmlTagScanner scan_;
  HtmlOpenElements open_;
  std::uint32_t lastTextEnd_ = kNotFound;  // the end of the last text node added
};

}  // namespace

void buildHtmlTree(HtmlNodeStore& store) {
  if (encodingInfo(store.encoding).form == EncodingForm::Opaque) {
    // A browser shows such a page as one replacement character: one text.
    if (!store.source.empty()) store.addNode(kTextKind, kRootNode, 0);
    store.places[kRootNode].subtreeEnd = store.size();
    return;
  }
  TreeBuilder(store).build();
}

}  // namespace vx
