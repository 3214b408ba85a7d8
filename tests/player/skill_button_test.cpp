#include "player/skill_button.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

constexpr float kDt = 1 / 60.0f;

// A skill button on a promotion panel hidden at start, as the skills are
// until the promotion shows them.
struct SkillButtonTest : ::testing::Test {
  World w;
  GameObject* panel = nullptr;
  SkillButton* skill = nullptr;

  void SetUp() override {
    w.scene.BeginLoading();
    panel = w.scene.CreateObject("Skills");
    panel->SetActive(false);
    GameObject* b = w.scene.CreateObject("Skill0", panel);
    Button* press = b->AddComponent<Button>();
    skill = b->AddComponent<SkillButton>();
    skill->button = press;
    skill->skillName = w.scene.CreateObject("Name", b)->AddComponent<Text>();
    skill->skillBonus = w.scene.CreateObject("Bonus", b)->AddComponent<Text>();
    w.Boot();
    w.Frame(kDt);
  }
  int ChosenLevel() { return w.store->GetInt("SkillLevelPlayerSpeed", 0); }
};

// The skills appear in the middle of a frame; a press before the button's
// first frame, the next one, used to find nothing wired and do nothing.
TEST_F(SkillButtonTest, APressInTheFrameTheSkillsAppearChoosesTheSkill) {
  skill->SetSkill({"Faster feet", "feet", "", SkillType::PlayerSpeed, {}});
  panel->SetActive(true);
  ASSERT_FALSE(skill->button->started());
  ASSERT_TRUE(skill->button->Click());
  EXPECT_EQ(ChosenLevel(), 1);
}

TEST_F(SkillButtonTest, ShownAgainItStillChoosesOncePerPress) {
  skill->SetSkill({"Faster feet", "feet", "", SkillType::PlayerSpeed, {}});
  for (int shown = 0; shown < 3; ++shown) {
    panel->SetActive(true);
    w.Frame(kDt);
    panel->SetActive(false);
    w.Frame(kDt);
  }
  panel->SetActive(true);
  ASSERT_TRUE(skill->button->Click());
  EXPECT_EQ(ChosenLevel(), 1);
  EXPECT_EQ(skill->button->listenerCount(), 1u);
}

}  // namespace
}  // namespace bistro
