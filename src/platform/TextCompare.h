#pragma once
// Comparison of UTF-16 texts without regard to case, as automation names, tag
// names and attribute values are compared: only the ASCII letters A to Z and
// a to z are folded; every other character must match exactly.
#include <string_view>

namespace vx {

constexpr bool equalsNoCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace vx
