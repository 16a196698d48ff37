#pragma once
// The HTML standard's named character references: each name as it follows
// "&" (with its ";", or without it for the legacy names that may stand
// without one) and the one or two code points it stands for. Sorted by name
// in byte order. The table is generated (HtmlNamedCharacterReferences.cpp).
#include <span>
#include <string_view>

namespace vx {

struct NamedCharacterReference {
  std::string_view name;
  char32_t first;
  char32_t second;  // 0 when the name stands for one code point
};

std::span<const NamedCharacterReference> namedCharacterReferences() noexcept;

}  // namespace vx
