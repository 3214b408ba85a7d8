#pragma once
// Who works a cook station. The player is reached through its controller;
// the two others, a hired cook helper and the versus opponent, are asked only
// for what the station needs of them, through the interfaces below. The staff
// helper and the versus opponent implement them on their own components; a
// body carrying the tag but no such component still takes the station over,
// it just has no animator for the station to drive.
#include <cstdint>

#include "shared/pool_types.h"
#include "platform/core/scene.h"

namespace bistro {

class Animator;
class HelperStack;
class PlayerController;

// A cook helper ("CookHelper"): its animator and the speed of its cooking
// animation.
class CookStationHelper {
 public:
  virtual Animator* CookingAnimator() = 0;   // Helper.helperAnimator
  virtual float CookingAnimSpeed() const = 0;  // Helper.animSpeed

 protected:
  ~CookStationHelper() = default;
};

// The versus opponent ("PvPPlayer"): its animator and cooking speed, the dish
// of the line it works now, whether it is on its way to collect at an output,
// and the front stack its plates go onto.
class CookStationOpponent {
 public:
  virtual Animator* CookingAnimator() = 0;     // PvPChar.helperAnimator
  virtual float CookingAnimSpeed() const = 0;  // PvPChar.animSpeed
  virtual PoolTypes GetFoodTypeReal() const = 0;
  // currentDirection is ToCookOutput.
  virtual bool isGoingToCookOutput() const = 0;
  virtual HelperStack* FrontStack() = 0;  // PvPChar.pvpFrontStackManager

 protected:
  ~CookStationOpponent() = default;
};

// A component implementing interface I, held by handle so that it can be
// kept across frames; it reads as none once the component is gone.
template <class I>
class WorkerRef {
 public:
  WorkerRef() = default;

  // The first component on `body` or one of its parents implementing I.
  static WorkerRef Find(const GameObject& body) {
    WorkerRef r;
    for (const GameObject* o = &body; o; o = o->parent())
      for (const auto& c : o->components())
        if (dynamic_cast<I*>(c.get())) {
          r.ref_.handle = c->handle();
          return r;
        }
    return r;
  }

  I* get() const {
    Component* c = ref_.get();
    return c ? dynamic_cast<I*>(c) : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  AnyRef ref_;
};

// The worker of one working sequence. Small, so that it fits in the
// callbacks of the animation chains that finish an item.
struct CookWorker {
  enum class Kind : uint8_t { Player, Helper, Opponent };
  Kind kind = Kind::Player;
  Ref<PlayerController> player;        // Kind::Player
  WorkerRef<CookStationHelper> helper;  // Kind::Helper (may read as none)

  static CookWorker Player(Ref<PlayerController> pc) { return {Kind::Player, pc, {}}; }
  static CookWorker Helper(WorkerRef<CookStationHelper> h) { return {Kind::Helper, {}, h}; }
  static CookWorker Opponent() { return {Kind::Opponent, {}, {}}; }

  bool isPlayer() const { return kind == Kind::Player; }
  bool isOpponent() const { return kind == Kind::Opponent; }
};

}  // namespace bistro
