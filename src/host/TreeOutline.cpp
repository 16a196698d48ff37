#include "host/TreeOutline.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vx {
namespace {

constexpr std::size_t kShownTextBytes = 60;

bool isWhiteSpaceOnly(std::string_view text) noexcept {
  return text.find_first_not_of(" \t\r\n\f") == std::string_view::npos;
}

std::string shownText(std::string_view text) {
  std::string shown = "\"";
  const std::size_t length = std::min(text.size(), kShownTextBytes);
  for (std::size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case '\r': shown += "\\r"; break;
      case '\n': shown += "\\n"; break;
      case '\t': shown += "\\t"; break;
      default: shown += text[i]; break;
    }
  }
  shown += text.size() > kShownTextBytes ? "...\"" : "\"";
  return shown;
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

void writeLine(HtmlNode node, int depth, std::ostream& out) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
  if (node.kind() == NodeKind::Element) {
    out << node.tagName();
    for (const HtmlAttribute& attribute : node.attributes()) {
      out << ' ' << attribute.name;
      if (attribute.value) out << "=\"" << *attribute.value << '"';
    }
  } else {
    out << kindLabel(node.kind()) << ' ' << shownText(node.text());
  }
  out << '\n';
}

}  // namespace

void writeTreeOutline(const HtmlDocument& document, std::ostream& out) {
  const HtmlNode root = document.root();
  HtmlNode node = root.firstChild();
  int depth = 0;
  while (node) {
    const NodeKind kind = node.kind();
    const bool shown = kind != NodeKind::Hidden && !(kind == NodeKind::Text && isWhiteSpaceOnly(node.text()));
    if (shown) writeLine(node, depth, out);
    if (kind != NodeKind::Hidden && node.firstChild()) {
      node = node.firstChild();
      ++depth;
      continue;
    }
    while (node != root && !node.nextSibling()) {
      node = node.parent();
      --depth;
    }
    node = node == root ? HtmlNode() : node.nextSibling();
  }
}

}  // namespace vx
