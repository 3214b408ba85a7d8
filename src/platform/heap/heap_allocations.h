#pragma once
// Heap allocations made by the process so far. A program that links the
// `bistro_heap_count` library has the global allocation functions replaced
// by counting ones (the window's debug panel and the benchmarks read it);
// the game library itself leaves them alone, so the sanitizers see the real
// ones in the tests.
#include <cstddef>

namespace bistro {

std::size_t HeapAllocations();

}  // namespace bistro
