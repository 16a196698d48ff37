#include "host/LargePageAllocator.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/HugePages.h"

namespace vx {
namespace {

std::size_t roundedUp(std::size_t bytes) noexcept { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

}  // namespace

void* mapLargeBlock(std::size_t bytes) {
  const std::size_t size = roundedUp(bytes);
  // Map a huge page more than needed, then give back the ends that lie
  // outside the aligned block.
  void* mapped = ::mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::size_t tail = start + size + kHugePageBytes - (aligned + size);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  adviseHugePages(reinterpret_cast<void*>(aligned), size);
  return reinterpret_cast<void*>(aligned);
}

void unmapLargeBlock(void* block, std::size_t bytes) noexcept { ::munmap(block, roundedUp(bytes)); }

void keepFreedMemoryInProcess() noexcept {
  // The allocator takes no mapping threshold above 32 MiB on 64-bit systems.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

void growHeapOnHugePages(std::size_t bytes) noexcept {
  // Only the main thread allocates from the heap that sbrk grows (other
  // threads have arenas of their own), and only the first call grows it.
  static std::atomic<bool> grown{false};
  if (bytes < 2 * kHugePageBytes || ::gettid() != ::getpid() || grown.exchange(true)) return;
  // The heap grows by the pad beyond what a request needs; a request larger
  // than any free block makes it grow now, by the whole pad at once.
  constexpr std::size_t kMostBytes = std::size_t{1} << 30;
  mallopt(M_TOP_PAD, static_cast<int>(std::min(bytes, kMostBytes)));
  void* block = std::malloc(kHugePageBytes);
  mallopt(M_TOP_PAD, 128 << 10);  // the allocator's default again
  if (!block) return;
  const auto start = static_cast<char*>(block);
  const auto end = static_cast<char*>(::sbrk(0));
  // Only when the block came from the top of the heap just grown (another
  // allocator, such as a sanitizer's, maps its blocks elsewhere).
  const std::size_t grownBytes = std::min(bytes, kMostBytes) + 2 * kHugePageBytes;
  if (end > start && static_cast<std::size_t>(end - start) <= grownBytes) {
    adviseHugePages(start, static_cast<std::size_t>(end - start));
  }
  std::free(block);  // stays at the heap's top: the trim threshold keeps it
}

}  // namespace vx
