#pragma once

// Reading and writing text in one encoding, through the C library's iconv
// where it has the encoding's table. A codec keeps the conversion descriptors
// it opened, so one codec serves every conversion of a page; it is not to be
// shared between threads.
//
// Reading never fails: a byte sequence that is not valid in the encoding
// becomes U+FFFD, as a browser shows it. Writing never fails either: a
// character that the encoding cannot hold becomes a fallback in the form the
// text's reader understands.

#include <string>
#include <string_view>

#include "host/TextEncoding.h"

namespace vx {

enum class Unmappable : unsigned char {
  CharacterReference,  // "&#12354;": for HTML markup and text
  JavaEscape,          // "\u3042" for each UTF-16 unit: for Java and JavaScript source
};

class TextCodec {
 public:
  explicit TextCodec(TextEncoding encoding) noexcept : encoding_(encoding) {}
  ~TextCodec();
  TextCodec(const TextCodec&) = delete;
  TextCodec& operator=(const TextCodec&) = delete;

  TextEncoding encoding() const noexcept { return encoding_; }

  std::u16string decode(std::string_view bytes);
  std::string encode(std::u16string_view text, Unmappable fallback);

 private:
  void* descriptor(bool forWriting);

  TextEncoding encoding_;
  void* reader_ = nullptr;  // iconv_t, opened on first use
  void* writer_ = nullptr;
};

// Appends the fallback for the code point `c` (a surrogate stands for itself).
void appendUnmappable(char32_t c, Unmappable fallback, std::string& out);

}  // namespace vx
