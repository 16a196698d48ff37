#pragma once

// Helpers shared by the page tree tests: reading a file's bytes (compared
// with support/GoldenText.h) and a compact picture of a tree's shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/HtmlDocument.h"
#include "support/GoldenText.h"

namespace vx::testing {

inline std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The tree as one line: an element is its name with its children in
// parentheses, text is quoted (white space only text is left out), and the
// other kinds are #comment, #declaration, #server, #stray and #hidden.
inline void appendShape(HtmlNode node, std::string& out) {
  bool first = true;
  for (HtmlNode child = node.firstChild(); child; child = child.nextSibling()) {
    std::string item;
    switch (child.kind()) {
      case NodeKind::Element:
        item = std::string(child.tagName());
        if (child.firstChild()) {
          std::string inner;
          appendShape(child, inner);
          if (!inner.empty()) item += "(" + inner + ")";
        }
        break;
      case NodeKind::Text: {
        const std::string_view text = child.text();
        if (text.find_first_not_of(" \t\r\n\f") == std::string_view::npos) continue;
        item = "'" + std::string(text) + "'";
        break;
      }
      case NodeKind::Comment: item = "#comment"; break;
      case NodeKind::Declaration: item = "#declaration"; break;
      case NodeKind::ServerBlock: item = "#server"; break;
      case NodeKind::StrayEndTag: item = "#stray"; break;
      case NodeKind::Hidden: item = "#hidden"; break;
      default: item = "#?"; break;
    }
    if (!first) out += ' ';
    out += item;
    first = false;
  }
}

inline std::string treeShape(const HtmlDocument& document) {
  std::string out;
  appendShape(document.root(), out);
  return out;
}

}  // namespace vx::testing
