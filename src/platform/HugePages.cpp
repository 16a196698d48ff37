/*
 * Rounds a range inward to whole 2 MiB pages and advises huge-page backing for them.
 */
#include "platform/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace vx {

void adviseHugePages(const void* data, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // Example: start 0x100000 with 4 MiB gives first 0x200000 and end 0x400000, which covers one
  // page.
  const std::uintptr_t first = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const std::uintptr_t end = (start + bytes) & ~(kHugePageBytes - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace vx
