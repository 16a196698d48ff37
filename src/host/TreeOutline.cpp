/*
 * Writes the outline by walking the tree iteratively in document order, keeping an explicit depth
 * counter, so a deeply nested page needs no recursion. writeTreeOutline decides which nodes are
 * shown and where the walk descends. OutlineWriter formats one line at a time into a reused buffer
 * and converts the page's bytes to UTF-8 through a TextCodec, which is created only for pages that
 * are not in UTF-8.
 */
#include "host/TreeOutline.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "host/TextCodec.h"
#include "host/Utf16Text.h"

namespace vx {
namespace {

constexpr std::size_t kShownTextBytes = 60;
constexpr int kIndentedLevels = 64;

bool isWhiteSpaceOnly(std::string_view text) noexcept {
  return text.find_first_not_of(" \t\r\n\f") == std::string_view::npos;
}

const char* kindLabel(NodeKind kind) noexcept {
  switch (kind) {
    case NodeKind::Comment: return "#comment";
    case NodeKind::Declaration: return "#declaration";
    case NodeKind::ServerBlock: return "#server";
    case NodeKind::StrayEndTag: return "#stray";
    default: return "#text";
  }
}

class OutlineWriter {
 public:
  OutlineWriter(const HtmlDocument& document, HtmlSink& out) : out_(out) {
    // For a UTF-8 page codec_ stays null, and utf8 copies the bytes unchanged.
    if (document.textEncoding() != TextEncoding::Utf8) codec_ = std::make_unique<TextCodec>(document.textEncoding());
  }

  void writeLine(HtmlNode node, int depth) {
    // Indentation is capped at 64 levels. For example, depth 70 gives 128 spaces followed by
    // "(depth 70) ".
    line_.assign(static_cast<std::size_t>(std::min(depth, kIndentedLevels)) * 2, ' ');
    if (depth > kIndentedLevels) line_ += "(depth " + std::to_string(depth) + ") ";
    if (node.kind() == NodeKind::Element) {
      line_ += utf8(node.tagName());
      for (const HtmlAttribute& attribute : node.attributes()) {
        line_ += ' ';
        line_ += utf8(attribute.name);
        if (attribute.value) line_ += "=\"" + utf8(*attribute.value) + '"';
      }
    } else {
      line_ += kindLabel(node.kind());
      line_ += ' ';
      appendShownText(utf8(node.text()));
    }
    line_ += '\n';
    out_.write(line_);
  }

 private:
  // The page's bytes as UTF-8 (a page in UTF-8 is shown as it stands).
  std::string utf8(std::string_view text) const {
    return codec_ ? utf8FromUtf16(codec_->decode(text)) : std::string(text);
  }

  void appendShownText(std::string_view text) {
    std::size_t length = std::min(text.size(), kShownTextBytes);
    // Cut at a character: never between the bytes of one.
    while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    line_ += '"';
    for (const char c : text.substr(0, length)) {
      switch (c) {
        case '\r': line_ += "\\r"; break;
        case '\n': line_ += "\\n"; break;
        case '\t': line_ += "\\t"; break;
        default: line_ += c; break;
      }
    }
    line_ += length < text.size() ? "...\"" : "\"";
  }

  HtmlSink& out_;
  std::unique_ptr<TextCodec> codec_;
  std::string line_;
};

}  // namespace

void writeTreeOutline(const HtmlDocument& document, HtmlSink& out) {
  OutlineWriter writer(document, out);
  const HtmlNode root = document.root();
  HtmlNode node = root.firstChild();
  int depth = 0;
  while (node) {
    const NodeKind kind = node.kind();
    const bool shown = kind != NodeKind::Hidden && !(kind == NodeKind::Text && isWhiteSpaceOnly(node.text()));
    if (shown) writer.writeLine(node, depth);
    // The children of a hidden node are never visited, so its whole subtree is left out.
    if (kind != NodeKind::Hidden && node.firstChild()) {
      node = node.firstChild();
      ++depth;
      continue;
    }
    // Climbs until a node with a next sibling is found, lowering the depth by one per level;
    // reaching the root ends the walk.
    while (node != root && !node.nextSibling()) {
      node = node.parent();
      --depth;
    }
    node = node == root ? HtmlNode() : node.nextSibling();
  }
}

}  // namespace vx
