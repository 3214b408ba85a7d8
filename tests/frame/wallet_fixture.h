#pragma once
// A world with the wallet, the money label on a canvas and the haptic engine,
// for the wallet's tests.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/canvas_manager.h"
#include "frame/haptic_engine.h"
#include "frame/money_manager.h"
#include "platform/core/world.h"

namespace bistro::testing {

class WalletFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1 / 60.0f;

  World w;
  Text* label = nullptr;
  MoneyManager* wallet = nullptr;
  HapticEngine* haptics = nullptr;

  // Builds the scene; `more` adds objects before loading ends.
  template <class More>
  void Build(More&& more) {
    w.scene.BeginLoading();
    GameObject* canvas = w.scene.CreateObject("Canvas");
    label = w.scene.CreateObject("Count", canvas)->AddComponent<Text>();
    canvas->AddComponent<CanvasManager>()->moneyCount = label;
    haptics = w.scene.CreateObject("HapticEngine")->AddComponent<HapticEngine>();
    wallet = w.scene.CreateObject("Wallet")->AddComponent<MoneyManager>();
    more();
    w.Boot();
  }
  void Build() {
    Build([] {});
  }

  void Run(float seconds) {
    long n = std::lround(seconds / kDt);
    for (long i = 0; i < n; ++i) w.Frame(kDt);
  }
  std::size_t Flushes() const { return static_cast<MemoryStore&>(*w.store).flushCount(); }
};

}  // namespace bistro::testing
