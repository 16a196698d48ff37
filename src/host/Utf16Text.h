#pragma once

// Conversions between the page tree's UTF-8 bytes and the UTF-16 text of the
// page services. Neither fails: what is not valid in the source encoding
// becomes U+FFFD, so a page with broken bytes can still be read and edited.

#include <string>
#include <string_view>

namespace vx {

std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);

}  // namespace vx
