/*
 * Makes the run's token from random bytes written as hex, and compares a candidate against it
 * without stopping at the first differing character.
 */
#include "studio/AccessToken.h"

#include <random>

namespace vx::studio {

std::string randomHex(std::size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device source;  // the kernel's random source on Linux
  std::string text;
  text.reserve(2 * bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    // Only the low 8 bits of each draw are used; each byte becomes two digits, high half first, so
    // 16 bytes give 32 characters.
    const auto byte = static_cast<unsigned>(source() & 0xFFu);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xFu];
  }
  return text;
}

AccessToken::AccessToken() : text_(randomHex(16)) {}

bool AccessToken::matches(std::string_view candidate) const noexcept {
  if (candidate.size() != text_.size()) return false;
  // ORing every byte difference ties the loop's length to the token, not to the first mismatch;
  // only the length check returns early.
  unsigned difference = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    difference |= static_cast<unsigned char>(text_[i]) ^ static_cast<unsigned char>(candidate[i]);
  }
  return difference == 0;
}

}  // namespace vx::studio
