#pragma once
// An item's animation chain (tweens calling each other) may outlive the
// working sequence that started it: the lid of the quesadilla maker, the
// pizza oven's door and baked pizza. When the worker leaves mid-item the
// station gives the box back at once; the chain must then neither deliver a
// plate for it nor give the box back a second time. Each such chain holds a
// ticket and asks it before every step that touches the box or the output;
// the abandon step voids the ticket of the item in process.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bistro {

class ItemTickets {
 public:
  using Ticket = uint32_t;  // 0 is none

  ItemTickets() { live_.reserve(kTypicalChains); }

  Ticket Issue();
  bool Live(Ticket t) const;
  // The chain has finished, or its item was abandoned. Ending a ticket twice
  // (or none) does nothing.
  void End(Ticket t);

  std::size_t liveCount() const { return live_.size(); }

  // Chains last about a second, so only a handful overlap; a chain whose
  // tweens were killed from outside never ends its ticket, and the oldest
  // beyond this many are forgotten (read as void).
  static constexpr std::size_t kMaxLive = 32;

 private:
  static constexpr std::size_t kTypicalChains = 8;
  std::vector<Ticket> live_;  // oldest first
  Ticket next_ = 0;
};

}  // namespace bistro
