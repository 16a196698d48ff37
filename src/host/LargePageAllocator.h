#pragma once

// The allocator of the page tree's big arrays (the node arrays). A block of
// 4 MiB or more is mapped on its own, aligned to 2 MiB, and the system is
// asked to back it with huge pages: a page of tens of MB then costs a few
// hundred page faults instead of tens of thousands, which on a virtual machine
// is much of the time of reading a large page. Smaller blocks come from the
// ordinary heap. Memory that is reserved and never touched is not used.

#include <cstddef>
#include <memory>

namespace vx {

inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

// Maps `bytes` (at least kLargeBlockBytes) as described; throws std::bad_alloc.
void* mapLargeBlock(std::size_t bytes);
void unmapLargeBlock(void* block, std::size_t bytes) noexcept;

// Tells the C library's allocator to keep the memory the process frees
// instead of handing it back to the kernel at once, and to map only very
// large blocks on their own. A text of megabytes that grows, is copied or is
// freed and made again then reuses memory that is already faulted in, where
// the defaults fault every new block in page by page; on a virtual machine
// those faults cost more than the work itself. For a short-lived process
// (vxsp) and for benchmarks; the memory goes back when the process ends.
void keepFreedMemoryInProcess() noexcept;

// Grows the allocator's heap by `bytes` (at most 1 GiB) at once and asks the
// system to back it with huge pages, so that the many small blocks of a large
// page's edits and generated texts fault in 2 MiB at a time instead of 4 KiB
// (on a virtual machine the faults of a page full of controls were a third
// of generating it). Untouched memory is still not used. Once a process, from
// its main thread only, and nothing for less than 4 MiB; for a short-lived
// process that has called keepFreedMemoryInProcess, whose trim threshold
// keeps the grown heap from being handed back at once.
void growHeapOnHugePages(std::size_t bytes) noexcept;

template <class T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() noexcept = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count * sizeof(T) < kLargeBlockBytes) return std::allocator<T>().allocate(count);
    return static_cast<T*>(mapLargeBlock(count * sizeof(T)));
  }

  void deallocate(T* block, std::size_t count) noexcept {
    if (count * sizeof(T) < kLargeBlockBytes) {
      std::allocator<T>().deallocate(block, count);
    } else {
      unmapLargeBlock(block, count * sizeof(T));
    }
  }

  template <class U>
  bool operator==(const LargePageAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace vx
