#pragma once
// The reader of the object model text (and of the link argument text): a small
// position-based tokenizer. Every failure answers E_FAIL and leaves the
// position where the failing token was expected (behind any white space).
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace vx {

class ModelTextReader {
 public:
  // Reads a copy of `text`.
  explicit ModelTextReader(std::u16string_view text) : text_(text) {}

  std::size_t position() const noexcept { return pos_; }
  // Skips white space and tells whether only white space was left.
  bool atEnd() noexcept;
  // Skips white space, takes the longest run of ASCII letters and digits
  // (possibly empty) into `keyword`, then requires "(".
  HRESULT keyword(std::u16string& keyword);
  HRESULT requireOpen() noexcept { return require(u'('); }
  HRESULT requireClose() noexcept { return require(u')'); }
  // A quoted field: an apostrophe, the characters, an apostrophe. Inside,
  // "~'" stands for an apostrophe and "~~" for a tilde; any other tilde stands
  // for itself. `target` is emptied first.
  HRESULT quotedText(std::u16string& target);
  // A quoted code mapped to its stored value; on failure `target` is unchanged.
  HRESULT lifetimeCode(std::u16string& target);
  HRESULT accessCode(std::u16string& target);
  HRESULT bindingCode(std::u16string& target);

 private:
  void skipWhiteSpace() noexcept;
  HRESULT require(char16_t c) noexcept;

  std::u16string text_;
  std::size_t pos_ = 0;
};

}  // namespace vx
