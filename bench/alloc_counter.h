#pragma once
#include <cstddef>

#include "platform/heap/heap_allocations.h"

namespace bistro::bench {

// Heap allocations made by this process since it started; the bench binary
// links the counting allocation functions.
inline std::size_t AllocationCount() { return HeapAllocations(); }

}  // namespace bistro::bench
