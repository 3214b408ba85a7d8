#pragma once
#include <cstddef>

namespace bistro::bench {

// Heap allocations made by this process since it started. The bench binary
// replaces the global allocation functions to count them.
std::size_t AllocationCount();

}  // namespace bistro::bench
