#include "platform/core/handle.h"

#include <atomic>

namespace bistro {

uint32_t NextSerial() {
  // Process-wide, so handles of one world never match objects of another,
  // and atomic, since worlds on several threads draw from it at once. A
  // serial only names a thing: nothing is ordered or shown by its value, so
  // worlds interleaving their draws still play out the same.
  static std::atomic<uint32_t> next{0};
  uint32_t serial = next.fetch_add(1, std::memory_order_relaxed) + 1;
  if (serial == 0) serial = next.fetch_add(1, std::memory_order_relaxed) + 1;
  return serial;
}

}  // namespace bistro
