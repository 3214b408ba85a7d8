#pragma once
// The player's carrying as the tray, table, dishwasher and trash stations see
// it: the back stack of trays or boxes, and the plates held in front. The
// player's carry stack provides it (Seam<PlayerCarry>); a body tagged
// "Player" is served from it, wherever that body is.
#include "shared/seam.h"

namespace bistro {

class GameObject;
class TypedStack;

class PlayerCarry {
 public:
  virtual TypedStack& BackStack() = 0;
  virtual bool hasFrontStack() const = 0;
  // The top plate in front, taken off; none when there is none. The player
  // still carries until told otherwise (SetCarrying).
  virtual GameObject* RemoveFrontStack() = 0;
  // The player's animator bool "is_carry".
  virtual void SetCarrying(bool carrying) = 0;

  static PlayerCarry* Find() { return Seam<PlayerCarry>::Find(); }

 protected:
  ~PlayerCarry() = default;
};

}  // namespace bistro
