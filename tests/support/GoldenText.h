#pragma once
// Comparing a generated text with its golden fixture: success when both are
// equal; otherwise a report naming the first differing line (and its offset)
// and showing both texts from the start of that line, control characters made
// visible. One comparison for UTF-16 texts (sameText) and for bytes
// (sameBytes, the page tree's output).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace vx::testing {

namespace detail {

// \r, \t, \n (followed by a real line break) and a backslash doubled; any
// other character outside printable ASCII as \uXXXX (UTF-16) or \xHH (bytes).
template <class Char>
std::string visible(std::basic_string_view<Char> text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (const Char ch : text) {
    const auto c = static_cast<std::make_unsigned_t<Char>>(ch);
    if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\t') {
      out += "\\t";
    } else if (c == u'\n') {
      out += "\\n\n";
    } else if (c == u'\\') {
      out += "\\\\";
    } else if (c < 0x20 || c > 0x7E) {
      out += sizeof(Char) == 1 ? "\\x" : "\\u";
      for (int shift = static_cast<int>(sizeof(Char)) * 8 - 4; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

template <class Char>
::testing::AssertionResult sameGolden(std::basic_string_view<Char> expected, std::basic_string_view<Char> actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const std::size_t at = static_cast<std::size_t>(mismatch.first - expected.begin());
  const std::size_t lineStart = expected.substr(0, at).rfind(Char('\n'));
  const std::size_t from = lineStart == std::basic_string_view<Char>::npos ? 0 : lineStart + 1;
  const std::size_t line =
      static_cast<std::size_t>(std::count(expected.begin(), expected.begin() + at, Char('\n'))) + 1;
  return ::testing::AssertionFailure() << "texts differ in line " << line << " at offset " << at << " (expected "
                                       << expected.size() << " characters, got " << actual.size()
                                       << ")\n--- expected from that line:\n"
                                       << visible(expected.substr(from, 400)) << "\n--- actual from that line:\n"
                                       << visible(actual.substr(std::min(from, actual.size()), 400)) << "\n---";
}

}  // namespace detail

inline std::string visibleText(std::u16string_view text) { return detail::visible(text); }
inline std::string visibleBytes(std::string_view bytes) { return detail::visible(bytes); }

inline ::testing::AssertionResult sameText(std::u16string_view expected, std::u16string_view actual) {
  return detail::sameGolden(expected, actual);
}
inline ::testing::AssertionResult sameBytes(std::string_view expected, std::string_view actual) {
  return detail::sameGolden(expected, actual);
}

}  // namespace vx::testing
