#include "host/Utf16Text.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace vx {

std::u16string utf16FromUtf8(std::string_view utf8) {
  // An ASCII text (most attribute values and names) is widened unit by unit.
  std::size_t ascii = 0;
  while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
  if (ascii == utf8.size()) return std::u16string(utf8.begin(), utf8.end());
  std::u16string out;
  out.reserve(utf8.size());
  if (utf8::is_valid(utf8.begin(), utf8.end())) {
    utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(out));
    return out;
  }
  std::string repaired;
  repaired.reserve(utf8.size() + 8);
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(repaired), 0xFFFDu);
  utf8::unchecked::utf8to16(repaired.begin(), repaired.end(), std::back_inserter(out));
  return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
  // utfcpp refuses unpaired surrogates; they are replaced here instead.
  constexpr char32_t kReplacement = 0xFFFD;
  // Markup and code are mostly ASCII: the leading ASCII run is copied
  // unit by unit into place, the rest goes through utfcpp.
  std::size_t ascii = 0;
  while (ascii < utf16.size() && utf16[ascii] < 0x80) ++ascii;
  std::string out(ascii, '\0');
  for (std::size_t i = 0; i < ascii; ++i) out[i] = static_cast<char>(utf16[i]);
  if (ascii == utf16.size()) return out;
  out.reserve(utf16.size() + (utf16.size() - ascii) * 2);
  for (std::size_t i = ascii; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
        ++i;
      } else {
        c = kReplacement;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = kReplacement;
    }
    utf8::unchecked::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
  }
  return out;
}

}  // namespace vx
