#pragma once
// The secret of one studio run: a random text that every request must carry
// (as the first part of its path), so that another local user or a web page
// in the browser, which cannot know it, cannot drive the studio.
#include <string>
#include <string_view>

namespace vx::studio {

// `bytes` random bytes from the system's source, as lower-case hex digits.
std::string randomHex(std::size_t bytes);

class AccessToken {
 public:
  AccessToken();  // 128 random bits
  const std::string& text() const noexcept { return text_; }
  // Compares in time that does not depend on where the texts differ.
  bool matches(std::string_view candidate) const noexcept;

 private:
  std::string text_;
};

}  // namespace vx::studio
