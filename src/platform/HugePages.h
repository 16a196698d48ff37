#pragma once
// Huge pages for memory of megabytes that is about to be written: on a
// virtual machine, faulting such memory in 4 KiB at a time costs more than
// writing it.
#include <cstddef>

namespace vx {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks the system to back the whole huge pages that lie inside
// [data, data + bytes) with huge pages. A hint only: without them the memory
// works the same, and memory never written is still never touched.
void adviseHugePages(const void* data, std::size_t bytes) noexcept;

}  // namespace vx
