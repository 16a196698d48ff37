#pragma once
// Attribute values as a browser reads them, and written so that they read
// back as they were given. The page tree keeps a value's bytes as they stand
// in the page; the page services decode a value when it is read and encode
// one that an edit sets.
//
// Server constructs inside a value ("<%...%>", "<!--...-->", as the tag
// scanner skips them) are not HTML text: the server replaces them before any
// browser sees the page. Both functions copy them as they stand.
#include <string>
#include <string_view>

namespace vx {

// Decodes the character references of an attribute value as the HTML
// standard's tokenizer does in attribute values: named references (longest
// match in the standard's table; a legacy name without ";" followed by "=" or
// an ASCII letter or digit stays as it stands), decimal and hexadecimal
// references with or without ";" (0, surrogates and code points above U+10FFFF
// become U+FFFD, the C1 range 0x80-0x9F is read as windows-1252 where that
// has a character). Anything else is copied.
std::u16string decodeAttributeValue(std::u16string_view value);

// Encodes a value for a double-quoted attribute: "&" as "&amp;" and '"' as
// "&quot;", so that decodeAttributeValue gives the value back; the "<" of a
// "<%" or "<!--" that the value does not close is written "&lt;", so that the
// page's tag scanner does not look for its end beyond the value.
std::u16string encodeAttributeValue(std::u16string_view value);

}  // namespace vx
