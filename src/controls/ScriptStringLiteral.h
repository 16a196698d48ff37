#pragma once
// The escaping of a text that generated Java or JavaScript code holds between
// double quotes as a string literal.
#include <string>
#include <string_view>

namespace vx {

// Line feed becomes \n, carriage return \r, a double quote \" and a backslash
// \\; every other character is copied. Both targets use it where their
// templates say "escaped".
inline std::u16string escapeStringLiteral(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    switch (c) {
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace vx
