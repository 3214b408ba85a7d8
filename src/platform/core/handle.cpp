#include "platform/core/handle.h"

namespace bistro {

uint32_t NextSerial() {
  // Process-wide, so handles of one scene never match objects of another.
  static uint32_t next = 0;
  ++next;
  if (next == 0) ++next;
  return next;
}

}  // namespace bistro
