// The benchmarks measure the library's own work. glibc's allocator hands
// blocks of a few MB back to the kernel when they are freed and faults them in
// again on the next call, which on a virtual machine costs far more than the
// work itself and only once a text outgrows its thresholds (so the large cases
// would look slower per item than the small ones for a reason that is not
// ours). Keep freed memory in the process, as vxsp does, so that every size
// is measured alike.
#include "host/LargePageAllocator.h"

namespace {

const bool kAllocatorKeepsMemory = [] {
  vx::keepFreedMemoryInProcess();
  return true;
}();

}  // namespace
