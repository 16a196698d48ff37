#include "host/HtmlAttributeValues.h"

#include <algorithm>
#include <cstddef>

#include "host/HtmlNamedCharacterReferences.h"

namespace vx {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;
// The longest name of the table without its ";", and the longest legacy name
// (one that may stand without ";").
constexpr std::size_t kLongestName = 31;
constexpr std::size_t kLongestLegacyName = 6;

bool isAsciiAlphanumeric(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int hexDigit(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The end of a server construct that starts at `at` (as HtmlTagScanner finds
// them), or kNotFound when none starts there or it is not closed.
std::size_t serverConstructEnd(std::u16string_view text, std::size_t at) noexcept {
  const std::u16string_view rest = text.substr(at);
  if (rest.starts_with(u"<%")) {
    const std::size_t end = text.find(u"%>", at + 2);
    return end == kNotFound ? kNotFound : end + 2;
  }
  if (rest.starts_with(u"<!--")) {
    const std::size_t end = text.find(u"-->", at + 4);
    return end == kNotFound ? kNotFound : end + 3;
  }
  return kNotFound;
}

void appendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// The standard's replacements for numeric references into the C1 range.
char32_t numericReferenceValue(char32_t c) noexcept {
  static constexpr char16_t kC1[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
  };
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  if (c >= 0x80 && c <= 0x9F) return kC1[c - 0x80];
  return c;
}

const NamedCharacterReference* findName(std::u16string_view name) noexcept {
  const std::span<const NamedCharacterReference> table = namedCharacterReferences();
  // Names are ASCII; compare them character by character with the UTF-16 text.
  const auto less = [](const NamedCharacterReference& row, std::u16string_view key) {
    return std::lexicographical_compare(row.name.begin(), row.name.end(), key.begin(), key.end(),
                                        [](char a, char16_t b) { return static_cast<char16_t>(a) < b; });
  };
  const auto found = std::lower_bound(table.begin(), table.end(), name, less);
  if (found == table.end() || found->name.size() != name.size()) return nullptr;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (static_cast<char16_t>(found->name[i]) != name[i]) return nullptr;
  }
  return &*found;
}

// Decodes the reference whose "&" stands at `at`: appends what it stands for
// and answers the position after it, or answers `at` when it is none (the
// "&" is then copied as it stands).
std::size_t decodeReference(std::u16string_view text, std::size_t at, std::u16string& out) {
  std::size_t p = at + 1;
  if (p < text.size() && text[p] == u'#') {
    ++p;
    const bool hex = p < text.size() && (text[p] == u'x' || text[p] == u'X');
    if (hex) ++p;
    const std::size_t digits = p;
    char32_t value = 0;
    for (; p < text.size(); ++p) {
      const int digit = hex ? hexDigit(text[p]) : (text[p] >= u'0' && text[p] <= u'9' ? text[p] - u'0' : -1);
      if (digit < 0) break;
      // Past U+10FFFF the value only needs to stay out of range.
      value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
    }
    if (p == digits) return at;
    if (p < text.size() && text[p] == u';') ++p;
    appendCodePoint(out, numericReferenceValue(value));
    return p;
  }
  std::size_t run = p;
  while (run < text.size() && run - p < kLongestName && isAsciiAlphanumeric(text[run])) ++run;
  if (run == p) return at;
  // A name with its ";" ends where the letters and digits do.
  if (run < text.size() && text[run] == u';') {
    if (const NamedCharacterReference* found = findName(text.substr(p, run + 1 - p))) {
      appendCodePoint(out, found->first);
      if (found->second != 0) appendCodePoint(out, found->second);
      return run + 1;
    }
  }
  for (std::size_t length = std::min(run - p, kLongestLegacyName); length >= 2; --length) {
    const NamedCharacterReference* found = findName(text.substr(p, length));
    if (!found) continue;
    const std::size_t end = p + length;
    // In an attribute value "&copy=1" or "&notit" is text, not a reference.
    if (end < text.size() && (text[end] == u'=' || isAsciiAlphanumeric(text[end]))) return at;
    appendCodePoint(out, found->first);
    if (found->second != 0) appendCodePoint(out, found->second);
    return end;
  }
  return at;
}

}  // namespace

std::u16string decodeAttributeValue(std::u16string_view value) {
  if (value.find(u'&') == kNotFound) return std::u16string(value);
  std::u16string out;
  out.reserve(value.size());
  std::size_t i = 0;
  while (i < value.size()) {
    const char16_t c = value[i];
    if (c == u'<') {
      const std::size_t end = serverConstructEnd(value, i);
      if (end != kNotFound) {
        out.append(value.substr(i, end - i));
        i = end;
        continue;
      }
    } else if (c == u'&') {
      const std::size_t next = decodeReference(value, i, out);
      if (next != i) {
        i = next;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

std::u16string encodeAttributeValue(std::u16string_view value) {
  if (value.find_first_of(u"&\"<") == kNotFound) return std::u16string(value);
  std::u16string out;
  out.reserve(value.size() + 16);
  std::size_t i = 0;
  while (i < value.size()) {
    const char16_t c = value[i];
    if (c == u'<') {
      const std::size_t end = serverConstructEnd(value, i);
      if (end != kNotFound) {
        out.append(value.substr(i, end - i));
        i = end;
        continue;
      }
      // The start of one that the value does not close: the page's tag
      // scanner would look for its end beyond the value.
      const std::u16string_view rest = value.substr(i);
      if (rest.starts_with(u"<%") || rest.starts_with(u"<!--")) {
        out.append(u"&lt;");
        ++i;
        continue;
      }
    }
    if (c == u'&') {
      out.append(u"&amp;");
    } else if (c == u'"') {
      out.append(u"&quot;");
    } else {
      out.push_back(c);
    }
    ++i;
  }
  return out;
}

}  // namespace vx
