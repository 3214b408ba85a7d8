#pragma once
// A trolley of finished soup pots, as the pot that loads it and the pot
// counter that unloads it see it. The staff's pot helper pushes one; the
// trolley itself lives with the staff above, so the pot and the counter reach
// it through these interfaces, found on the pushing body or one of its
// parents.
#include "platform/core/scene.h"
#include "stacks/scene_search.h"

namespace bistro {

class PotTrolley {
 public:
  virtual bool hasPot() const = 0;
  // Below its capacity: the pot may add one more.
  virtual bool hasRoom() const = 0;
  // The caller checks hasRoom first.
  virtual void AddPot(GameObject& pot) = 0;
  // The last pot added; the caller checks hasPot first and places it.
  virtual GameObject* RemovePot() = 0;

 protected:
  ~PotTrolley() = default;
};

// Whoever pushes a trolley: a pot helper ("PotHelper").
class PotTrolleyPusher {
 public:
  virtual PotTrolley* PushedTrolley() = 0;

  static PotTrolleyPusher* On(const GameObject& body) { return FindInterfaceAbove<PotTrolleyPusher>(body); }

 protected:
  ~PotTrolleyPusher() = default;
};

}  // namespace bistro
