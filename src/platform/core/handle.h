#pragma once
#include <cstdint>
#include <functional>

namespace bistro {

// A slot index plus the serial the slot held when the handle was made.
// Serials come from one process-wide counter, so a handle never matches an
// object of another scene or a later occupant of the same slot. Zero is none.
struct Handle {
  uint32_t slot = 0;
  uint32_t serial = 0;
  constexpr explicit operator bool() const { return serial != 0; }
  friend constexpr bool operator==(Handle, Handle) = default;
};

uint32_t NextSerial();

}  // namespace bistro
