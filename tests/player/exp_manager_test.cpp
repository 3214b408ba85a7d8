/*
 * Takes the experience manager through a whole game: gains fill a bar, a full bar promotes the
 * player, and choosing a skill ends the promotion. Build makes the scene, boots it and runs one
 * frame; the tests then add money or experience, let time pass with Run, and look at the screens,
 * models and stored settings. Restart replaces the world but carries the stored integers over, and
 * Build has to follow it before the scene pointers are used again.
 */
#include "player/exp_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "frame/money_manager.h"
#include "platform/core/world.h"
#include "player/skill_button.h"
#include "player/skill_effects.h"

namespace bistro {
namespace {

constexpr float kDt = 1 / 60.0f;

// Records the skills reported as completed, in call order, so a test can check the choice itself.
struct SkillsHeard final : SkillEffects {
  std::vector<SkillType> heard;
  void SkillCompleted(SkillType s) override { heard.push_back(s); }
};
// The lambda given to the override captures nothing, so it finds the recorder through this
// pointer. Build sets it and the fixture's destructor clears it.
SkillsHeard* heardSkills = nullptr;

// A ladder of three levels to finish (targets 100, 200, 400), a model per
// level, two skill buttons and the screens of a promotion.
struct ExpTest : ::testing::Test {
  // Held by pointer so that Restart can replace it. The raw pointers below lead into this world
  // and dangle after Restart until Build sets them again.
  std::unique_ptr<World> world_ = std::make_unique<World>();
  World& w() { return *world_; }
  ExpManager* exp = nullptr;
  PlayerController* player = nullptr;
  GameObject *models = nullptr, *gameUI = nullptr, *promoteUI = nullptr, *skillPart = nullptr, *stage = nullptr;
  Image* bar = nullptr;
  Text *lvl = nullptr, *levelName = nullptr, *levelInfo = nullptr;
  std::vector<SkillButton*> buttons;
  std::vector<Animator*> animators;
  GameObject* knife = nullptr;
  SkillsHeard skills;
  // Declared after the world, so it is destroyed before it, the same order that Restart follows.
  std::unique_ptr<Seam<SkillEffects>::Override> seam;

  // Values that a test wants the game to start with must be in the store before this call, because
  // the manager has already taken them up when it returns.
  void Build(std::vector<int> targets = {100, 200, 400}) {
    heardSkills = &skills;
    seam = std::make_unique<Seam<SkillEffects>::Override>([]() -> SkillEffects* { return heardSkills; });
    World& W = w();
    W.scene.BeginLoading();
    W.scene.CreateObject("Wallet")->AddComponent<MoneyManager>();
    GameObject* body = W.scene.CreateObject("Player");
    player = body->AddComponent<PlayerController>();
    player->moveSpeeds = {5};
    auto* stick = W.scene.CreateObject("Joystick")->AddComponent<Joystick>();
    // The handle must be the joystick's first child: the promotion test finds it as child(0) to
    // check that it is hidden.
    W.scene.CreateObject("Handle", &stick->gameObject());
    player->MoveJoystick = stick;
    models = W.scene.CreateObject("Models", body);
    GameObject* canvas = W.scene.CreateObject("Canvas");
    gameUI = W.scene.CreateObject("Game", canvas);
    promoteUI = W.scene.CreateObject("Promote", canvas);
    promoteUI->SetActive(false);
    skillPart = W.scene.CreateObject("Skills", promoteUI);
    skillPart->SetActive(false);
    stage = W.scene.CreateObject("Stage");
    stage->SetActive(false);
    GameObject* expObject = W.scene.CreateObject("Exp");
    exp = expObject->AddComponent<ExpManager>();
    exp->playerController = player;
    exp->PlayerParent = models;
    exp->gameUI = gameUI;
    exp->promoteUI = promoteUI;
    exp->skillPart = skillPart;
    exp->promoteObject = stage;
    exp->targetExpList = std::move(targets);
    exp->levelNameList = {"Dishwasher", "Line cook", "Sous chef", "Chef"};
    GameObject* hud = W.scene.CreateObject("Hud", gameUI);
    bar = W.scene.CreateObject("Bar", hud)->AddComponent<Image>();
    lvl = W.scene.CreateObject("Lvl", hud)->AddComponent<Text>();
    levelName = W.scene.CreateObject("Name", hud)->AddComponent<Text>();
    levelInfo = W.scene.CreateObject("Info", promoteUI)->AddComponent<Text>();
    exp->expProgressionBar = bar;
    exp->lvlText = lvl;
    exp->currentLevelTM = levelName;
    exp->levelInfoTM = levelInfo;
    exp->expPanel = hud;
    knife = W.scene.CreateObject("Knife", body);
    exp->toolList = {knife};
    // Three targets give four levels, 0 to 3, since finishing the last target leads to one more.
    // Models, animators, hands and stage characters are all added in level order, so one index
    // serves them all.
    for (int i = 0; i < 4; ++i) {
      GameObject* model = W.scene.CreateObject("Model" + std::to_string(i), models);
      animators.push_back(model->AddComponent<Animator>());
      exp->mainCharacterAnimators.push_back(animators.back());
      exp->handTransformList.push_back(W.scene.CreateObject("Hand", model));
      GameObject* character = W.scene.CreateObject("Character" + std::to_string(i), stage);
      character->SetActive(false);
      exp->characters.push_back(character);
    }
    player->_playerAnimator = animators[0];
    for (int i = 0; i < 2; ++i) {
      GameObject* b = W.scene.CreateObject("Skill" + std::to_string(i), skillPart);
      auto* press = b->AddComponent<Button>();
      auto* skill = b->AddComponent<SkillButton>();
      skill->button = press;
      skill->skillName = W.scene.CreateObject("Name", b)->AddComponent<Text>();
      skill->skillBonus = W.scene.CreateObject("Bonus", b)->AddComponent<Text>();
      buttons.push_back(skill);
      exp->skillButons.push_back(skill);
    }
    // Every level offers the same two skills in the same order, so a skill chosen at one promotion
    // comes up again at the next, one level higher.
    for (int level = 0; level < 4; ++level) {
      ExpManager::SkillList offer;
      offer.skillList.push_back({"Faster feet", "feet", "", SkillType::PlayerSpeed, {}});
      offer.skillList.push_back({"Better prices", "coin", "+10%", SkillType::MoneyGainIncrease, {}});
      exp->levelSkills.push_back(offer);
    }
    // All the manager's fields are set before the game boots. The extra frame means that tests
    // look at a game already under way.
    W.Boot();
    W.Frame(kDt);
  }
  void Run(float seconds) {
    // Rounding keeps a small float error from losing a frame: 0.3 s comes to 18 frames, even if
    // the quotient falls just short of 18.
    long n = std::lround(seconds / kDt);
    for (long i = 0; i < n; ++i) w().Frame(kDt);
  }
  void Restart() {
    // Quitting first gives the game its chance to store what it still holds. The entries are then
    // copied out, because the store goes away with its world. Only their integer values are
    // carried over.
    w().Quit();
    std::vector<SettingsStore::Entry> kept = w().store->Entries();
    seam.reset();
    world_.reset();
    world_ = std::make_unique<World>();
    for (const SettingsStore::Entry& e : kept) w().store->SetInt(e.key, e.intValue);
    // Build appends to these lists, so old entries left in front would make buttons[0] point into
    // the destroyed world.
    buttons.clear();
    animators.clear();
  }
  // A result of -1 means that the key was never stored, which tells it apart from a stored 0.
  int Stored(const char* key) { return w().store->GetInt(key, -1); }
  ~ExpTest() override { heardSkills = nullptr; }
};

TEST_F(ExpTest, AFreshGameShowsTheFirstLevelAndAThirteenthOfABar) {
  Build();
  EXPECT_EQ(lvl->text, "LVL 1");
  EXPECT_EQ(levelName->text, "Dishwasher");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.13f);
  EXPECT_EQ(exp->targetExp, 100);
  EXPECT_TRUE(models->child(0)->activeSelf());
  EXPECT_FALSE(models->child(1)->activeSelf());
  EXPECT_EQ(knife->parent(), exp->handTransformList[0].get());
}

TEST_F(ExpTest, EveryMoneyGainIsExperience) {
  Build();
  // The gain goes through the money manager, not AddExp, so this also covers the link between the
  // two.
  MoneyManager::Increment(40, false);
  EXPECT_EQ(exp->currentExp, 40);
  EXPECT_EQ(Stored("CurrentExp"), 40);
  Run(0.3f);
  // The bar starts at 0.13 and the remaining 0.87 follows the experience: 40 of 100 gives 0.348 +
  // 0.13 = 0.478. It moves there over time, hence the run before the check.
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.87f * 0.4f + 0.13f);
  MoneyManager::Increment(10, true);
  EXPECT_EQ(exp->currentExp, 50);
  EXPECT_EQ(Stored("CurrentExp"), 40) << "a local gain is not stored at once";
}

TEST_F(ExpTest, LocalExperienceIsStoredWhereverTheBalanceIs) {
  Build();
  MoneyManager::Increment(30, true);
  Run(3);
  w().Pause(true);
  // The balance and the experience are checked together after the pause and again after quitting,
  // so that neither is stored without the other.
  EXPECT_EQ(Stored("money"), 60);
  EXPECT_EQ(Stored("CurrentExp"), 30);
  w().Pause(false);
  MoneyManager::Increment(5, true);
  w().Quit();
  EXPECT_EQ(Stored("money"), 65);
  EXPECT_EQ(Stored("CurrentExp"), 35);
}

TEST_F(ExpTest, ReachingTheTargetPromotesOnceAndTheExcessIsDropped) {
  Build();
  int promotions = 0;
  CallbackConnection c = exp->OnPromotedLevel.Add([&] { ++promotions; });
  exp->AddExp(90, false);
  Run(0.1f);
  exp->AddExp(30, false);  // the first bar animation stops here
  // The sum of 120 is past the target of 100, yet the level must wait until the bar has finished
  // moving. The 20 left over is not carried into the next level.
  EXPECT_EQ(exp->currentLevel, 0);
  Run(0.3f);
  EXPECT_EQ(promotions, 1);
  EXPECT_EQ(exp->currentLevel, 1);
  EXPECT_EQ(exp->currentExp, 0);
  EXPECT_EQ(Stored("CurrentLevel"), 1);
  EXPECT_EQ(Stored("CurrentExp"), 0);
  EXPECT_EQ(Stored("enablePromoteScene"), 1);
  EXPECT_EQ(lvl->text, "LVL 2");
  EXPECT_EQ(levelInfo->text, "LINE COOK");
  EXPECT_TRUE(models->child(1)->activeSelf());
  EXPECT_FALSE(models->child(0)->activeSelf());
  EXPECT_EQ(player->PlayerAnimator(), animators[1]);
  EXPECT_EQ(knife->parent(), exp->handTransformList[1].get());
  EXPECT_FALSE(player->canMove);
  EXPECT_FALSE(player->MoveJoystick->gameObject().child(0)->activeSelf());
  EXPECT_FALSE(gameUI->activeSelf());
  EXPECT_TRUE(promoteUI->activeSelf());
  EXPECT_TRUE(stage->activeSelf());
  EXPECT_EQ(w().haptics.Count(HapticPulse::Success), 1u);
  EXPECT_FALSE(skillPart->activeSelf());
  Run(1.5f);
  EXPECT_TRUE(skillPart->activeSelf()) << "the skills appear 1.5 s after the promotion starts";
  EXPECT_TRUE(exp->characters[1]->activeSelf());
  EXPECT_FALSE(exp->characters[0]->activeSelf());
  EXPECT_EQ(buttons[0]->skillName->text, "Faster feet");
  EXPECT_EQ(buttons[0]->skillBonus->text, "Level 1");
  EXPECT_EQ(buttons[1]->skillBonus->text, "+10%");
}

TEST_F(ExpTest, ChoosingASkillAppliesItThenRaisesItsLevelAndPlayGoesOn) {
  Build();
  exp->AddExp(100, false);
  // Two seconds cover both the bar's movement and the 1.5 s before the skills appear, so the
  // button can be pressed.
  Run(2);
  ASSERT_TRUE(buttons[0]->button->Click());
  EXPECT_EQ(skills.heard, std::vector<SkillType>{SkillType::PlayerSpeed});
  EXPECT_EQ(Stored("SkillLevelPlayerSpeed"), 1);
  EXPECT_EQ(Stored("enablePromoteScene"), 0);
  EXPECT_TRUE(player->canMove);
  EXPECT_TRUE(gameUI->activeSelf());
  EXPECT_FALSE(promoteUI->activeSelf());
  EXPECT_FALSE(stage->activeSelf());
  // The next promotion offers the same skill one level on.
  exp->AddExp(200, false);
  // Experience began again from zero, so 200 just meets the second level's target.
  Run(2);
  EXPECT_EQ(buttons[0]->skillBonus->text, "Level 2");
}

TEST_F(ExpTest, APromotionCutShortComesBackAtTheNextStartUntilASkillIsChosen) {
  Build();
  exp->AddExp(100, false);
  // Half a second is enough for the promotion to start and be stored, but too short for the skills
  // to appear, so no choice has been made at the restart.
  Run(0.5f);
  Restart();
  Build();
  EXPECT_EQ(exp->currentLevel, 1);
  EXPECT_FALSE(gameUI->activeSelf());
  EXPECT_TRUE(promoteUI->activeSelf());
  EXPECT_TRUE(stage->activeSelf());
  EXPECT_EQ(levelInfo->text, "LINE COOK");
  // The wait for the skills starts afresh in the new world; the time spent before the restart does
  // not count.
  Run(1.6f);
  EXPECT_TRUE(skillPart->activeSelf());
  EXPECT_EQ(buttons[1]->skillName->text, "Better prices");
  ASSERT_TRUE(buttons[1]->button->Click());
  EXPECT_EQ(Stored("SkillLevelMoneyGainIncrease"), 1);
  // The choice has cleared the stored promotion, so this start opens on the game screen.
  Restart();
  Build();
  EXPECT_TRUE(gameUI->activeSelf());
  EXPECT_FALSE(promoteUI->activeSelf());
}

TEST_F(ExpTest, AtTheLastLevelTheBarFillsButNeverPromotes) {
  // The three targets belong to levels 0 to 2, so level 3 has none left to reach. The bar is shown
  // full and even a huge gain leaves the level alone.
  w().store->SetInt("CurrentLevel", 3);
  Build();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(levelName->text, "Sous chef");
  EXPECT_TRUE(models->child(3)->activeSelf());
  EXPECT_FALSE(models->child(0)->activeSelf());
  exp->AddExp(100000, false);
  Run(1);
  EXPECT_EQ(exp->currentLevel, 3);
  EXPECT_EQ(Stored("enablePromoteScene"), -1);
}

TEST_F(ExpTest, ListsShorterThanTheLadderKeepTheirLastEntryAndSaySo) {
  w().store->SetInt("CurrentLevel", 1);
  w().store->SetInt("CurrentExp", 399);
  Build({100, 200, 400});
  // The lists are cut after Build, so startup still sees the full ones. The promotion to level 2
  // then asks for index 2, which neither list has any more.
  exp->levelNameList.resize(2);
  exp->levelSkills.resize(1);
  exp->AddExp(1, false);
  Run(0.3f);
  EXPECT_EQ(exp->currentLevel, 2);
  EXPECT_EQ(levelName->text, "Line cook");
  EXPECT_TRUE(w().log.Contains("ExpManager: levelNameList has no entry for level 2; its last entry is used"));
  EXPECT_TRUE(w().log.Contains("ExpManager: levelSkills has no entry for level 2"));
  EXPECT_EQ(buttons[0]->skillName->text, "Faster feet");
}

}  // namespace
}  // namespace bistro
