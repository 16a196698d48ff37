#pragma once

// Helpers shared by the page tree tests: byte-exact comparison with a readable
// report, and a compact picture of a tree's shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/HtmlDocument.h"

namespace vx::testing {

// The bytes with control characters made visible: \r, \t, \n (followed by a
// real line break), other bytes below 0x20 and above 0x7E as \xHH.
inline std::string visibleBytes(std::string_view bytes) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c > 0x7E) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Success when the two are byte for byte equal; otherwise a report naming the
// first differing offset and showing both texts around it.
inline ::testing::AssertionResult sameBytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const std::size_t at = static_cast<std::size_t>(mismatch.first - expected.begin());
  const std::size_t from = at > 60 ? at - 60 : 0;
  return ::testing::AssertionFailure()
         << "texts differ at byte " << at << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n--- expected from byte " << from << ":\n"
         << visibleBytes(expected.substr(from, 160)) << "\n--- actual from byte " << from << ":\n"
         << visibleBytes(actual.substr(std::min(from, actual.size()), 160)) << "\n---";
}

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
