#pragma once
// The system code page as far as this module cares: whether a byte is the lead
// byte of a double-byte character. The default code page has no lead bytes, as
// on a UTF-8 or single-byte system; tests switch a double-byte one on.
// The setting belongs to the calling thread (each thread starts with the
// default), so that threads generating pages of different encodings at once
// do not change each other's model text.
#include <cstdint>

namespace vx {

class CodePage {
 public:
  static constexpr unsigned kDefault = 65001;  // UTF-8: no double-byte lead bytes
  static constexpr unsigned kShiftJis = 932;
  static constexpr unsigned kGbk = 936;
  static constexpr unsigned kKorean = 949;
  static constexpr unsigned kBig5 = 950;

  // The calling thread's code page.
  static unsigned active() noexcept;
  // Sets the calling thread's code page. Any code page without double-byte characters may be set; it has no lead bytes.
  static void setActive(unsigned codePage) noexcept;
};

// Whether `byte` starts a double-byte character in the active code page.
bool isDbcsLeadByte(std::uint8_t byte) noexcept;

// Sets a code page for the lifetime of the object, then restores the previous one.
class ScopedCodePage {
 public:
  explicit ScopedCodePage(unsigned codePage) noexcept : previous_(CodePage::active()) { CodePage::setActive(codePage); }
  ~ScopedCodePage() { CodePage::setActive(previous_); }
  ScopedCodePage(const ScopedCodePage&) = delete;
  ScopedCodePage& operator=(const ScopedCodePage&) = delete;

 private:
  unsigned previous_;
};

}  // namespace vx
