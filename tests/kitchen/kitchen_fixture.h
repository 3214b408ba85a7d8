#pragma once
// The station tests' kitchen: the shared kitchen kit at a frame time exact in
// binary, so that times add up without drift.
#include <gtest/gtest.h>

#include "testkit/kitchen_kit.h"

namespace bistro::kitchen_testing {

using testkit::At;
using testkit::FakeCookHelper;
using testkit::FakeOpponent;
using testkit::FakeTutorial;
using testkit::Shown;
using testkit::Station;

class KitchenFixture : public ::testing::Test, public testkit::KitchenKit {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;

  // A test may set `frame` to another frame time before SetUp.
  KitchenFixture() : KitchenKit(kFrame) {}
  void SetUp() override { Boot(); }
  using KitchenKit::Run;
};

}  // namespace bistro::kitchen_testing
