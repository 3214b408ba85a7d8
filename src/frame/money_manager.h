#pragma once
// The player's one balance. It lives in memory for the whole run and is
// written to the store when a caller says so, and at pause, resume and quit.
//
// Callers that move money in many small steps (notes flying into the player,
// a purchase zone draining the balance tick by tick) pass isLocal = true, so
// only memory changes; they write the balance once at the end with a
// non-local increment of 0, or leave it to the write at pause and quit.
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"

namespace bistro {

class MoneyManager : public Component {
  BISTRO_COMPONENT(MoneyManager)

 public:
  // Each world (one a thread) has a balance of its own.
  static inline thread_local int _money = 0;
  static inline WorldInstance<MoneyManager> instance;
  static int money() { return _money; }

  // The balance of a first start.
  static constexpr int kStartingMoney = 30;
  // Money changes vibrate lightly, no more often than this.
  static constexpr int kHapticSpacingMs = 120;
  // Right after the level loads, pausing or resuming stores nothing.
  static constexpr double kStoreGraceSeconds = 2.0;

  // Writes the balance into the canvas's money label, when there is one, and
  // returns it: the label refresh after every change.
  static int GetMoney();
  // Every gain is also experience. Nothing checks the balance on the way
  // down: callers look at GetMoney() first, and it may go below zero.
  static void Increment(int newMoney, bool isLocal);
  static void Decrement(int spendMoney, bool isLocal);
  // For an on-screen button.
  static void IncrementButtonClicked(int incrementValue);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void LightHaptic();
  static void Store();
};

}  // namespace bistro
