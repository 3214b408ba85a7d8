/*
 * Hands out rising ticket numbers and keeps the live ones in a list, so a ticket is valid just as
 * long as it stays there.
 */
#include "kitchen/item_tickets.h"

#include <algorithm>

namespace bistro {

ItemTickets::Ticket ItemTickets::Issue() {
  if (live_.size() >= kMaxLive) live_.erase(live_.begin());
  // After 4294967295 the counter wraps to 0, which means no ticket, so it steps on to 1.
  if (++next_ == 0) ++next_;
  live_.push_back(next_);
  return next_;
}

bool ItemTickets::Live(Ticket t) const {
  return t != 0 && std::find(live_.begin(), live_.end(), t) != live_.end();
}

void ItemTickets::End(Ticket t) {
  auto it = std::find(live_.begin(), live_.end(), t);
  if (it != live_.end()) live_.erase(it);
}

}  // namespace bistro
