#pragma once
// Heap allocations made by the process so far. Linking the window in replaces
// the global allocation functions to count them, for the debug panel's
// allocations per frame.
#include <cstddef>

namespace bistro {

std::size_t HeapAllocations();

}  // namespace bistro
