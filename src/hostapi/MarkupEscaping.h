#pragma once

#include <string>
#include <string_view>

namespace vx {

// Decodes the HTML character references in an attribute value: the named
// references of HTML 4 (case-sensitive), decimal "&#233;" and hexadecimal
// "&#xE9;" / "&#XE9;". A reference is decoded only when it is complete, i.e.
// ends with ';'. Anything else (an unknown name, a missing ';', "&" alone,
// "&#;", a code point of 0, a surrogate or above U+10FFFF) is copied as it
// stands. Code points above U+FFFF become a surrogate pair. Never fails.
std::u16string unescapeAttributeValue(std::u16string_view value);

// The parser library offers four escaping functions that callers name
// individually (they are applied in pairs to text pasted into a Java string
// literal). For UTF-16 input all four do the same thing, so they share one
// implementation: ASCII (U+0000..U+007F) is copied, every other UTF-16 code
// unit is written as "\uXXXX" with four lower-case hex digits. A character
// outside the BMP therefore becomes its two escaped surrogates, and a lone
// surrogate is escaped as itself. The output is pure ASCII, so applying a
// second escaping function changes nothing. Never fails.
std::u16string escapeUnicodeValue(std::u16string_view text);
std::u16string escapeUnicodeValueOnlyDigit(std::u16string_view text);
std::u16string escapeMbcsValue(std::u16string_view text);
std::u16string escapeMbcsValueOnlyDigit(std::u16string_view text);

}  // namespace vx
