/*
 * Keeps the code page per thread, starting at UTF-8, and tests lead bytes against the ranges of
 * four double-byte code pages.
 */
#include "platform/CodePage.h"

namespace vx {
namespace {
thread_local unsigned activeCodePage = CodePage::kDefault;
}

unsigned CodePage::active() noexcept { return activeCodePage; }
void CodePage::setActive(unsigned codePage) noexcept { activeCodePage = codePage; }

bool isDbcsLeadByte(std::uint8_t b) noexcept {
  switch (CodePage::active()) {
    case CodePage::kShiftJis: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case CodePage::kGbk:
    case CodePage::kKorean:
    case CodePage::kBig5: return b >= 0x81 && b <= 0xFE;
    // Every other code page, UTF-8 included, is treated as having no lead bytes.
    default: return false;
  }
}

}  // namespace vx
