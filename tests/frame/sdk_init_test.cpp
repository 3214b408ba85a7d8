/*
 * Checks that SDKInit reports one analytics "setup" when its object first becomes active after
 * loading, and that switching the object off and on adds no second report.
 */
#include "frame/sdk_init.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

TEST(SDKInitTest, SetsUpTheAnalyticsOnceAtCreationOnly) {
  World w;
  w.scene.BeginLoading();
  w.scene.CreateObject("SDK")->AddComponent<SDKInit>();
  // Switched off before the component is added, so Boot has to pass it over and the single report
  // comes from "SDK".
  GameObject* later = w.scene.CreateObject("Later");
  later->SetActive(false);
  later->AddComponent<SDKInit>();
  EXPECT_TRUE(w.analytics->reports().empty()) << "nothing runs while loading";
  w.Boot();
  ASSERT_EQ(w.analytics->reports().size(), 1u);
  EXPECT_EQ(w.analytics->reports()[0].kind, "setup");
  for (int i = 0; i < 10; ++i) w.Frame(1 / 60.0f);
  w.scene.FindByPath("SDK")->SetActive(false);
  w.scene.FindByPath("SDK")->SetActive(true);
  EXPECT_EQ(w.analytics->reports().size(), 1u) << "enabling again is not a creation";
  later->SetActive(true);
  EXPECT_EQ(w.analytics->reports().size(), 2u) << "an object switched on later is created then";
}

}  // namespace
}  // namespace bistro
