/*
 * Turns money gains into experience, fills the bar and runs the promotion when it is full. AddExp
 * tweens the bar, and its completion calls IncreaseLevel, which stores the new level, reloads the
 * view through SetCurrentValues and starts the scene; SkillPanelUnlock then shows the skill
 * choice, and SkillManage ends the scene and hands control back. SetCurrentValues reads currentExp
 * and currentLevel from the store, so changes must be written there before it runs. The
 * kEnablePromoteScene flag is 1 from ShowPromotion until SkillManage, which lets Awake replay an
 * unfinished promotion.
 */
#include "player/exp_manager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "frame/money_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/skill_button.h"
#include "player/skill_effects.h"
#include "shared/seam.h"
#include "shared/stored_keys.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ExpAnimator);
BISTRO_REGISTER_COMPONENT(ExpManager);

namespace {
// Every money gain reaches the experience of the scene's ladder.
const Seam<ExperienceCounter>::Provide kExperience{[]() -> ExperienceCounter* { return ExpManager::Instance(); }};

// The promotion panel grows to 0.9 in half a second, then settles at 0.761 in a quarter; the
// characters swap between the two.
constexpr float kPanelSwell = 0.9f;
constexpr float kPanelSwellSeconds = 0.5f;
constexpr float kPanelRest = 0.761f;
constexpr float kPanelRestSeconds = 0.25f;

void Show(const ObjRef& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
// Takes the result of Entry, which is null for an empty list.
void Show(const ObjRef* o, bool on) {
  if (o) Show(*o, on);
}
void SetText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) t->text = std::move(text);
}

// Upper case as in English (United States), whatever the device's language:
// an i becomes I, never a dotted capital.
std::string UpperEnUs(std::string s) {
  // toupper accepts only unsigned char values or EOF, so a char that may be negative is cast
  // first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void ExpManager::Skill::Describe(FieldVisitor& v) {
  Field(v, "skillName", skillName);
  Field(v, "skillImage", skillImage);
  Field(v, "skillBonus", skillBonus);
  Field(v, "skillType", skillType);
  Field(v, "animator", animator);
}

void ExpManager::SkillList::Describe(FieldVisitor& v) { Field(v, "skillList", skillList); }

// Awake replaces currentExp and currentLevel with the stored values, whatever a visitor wrote to
// them.
void ExpManager::Describe(FieldVisitor& v) {
  Field(v, "PlayerParent", PlayerParent);
  Field(v, "playerController", playerController);
  Field(v, "lvlText", lvlText);
  Field(v, "currentExp", currentExp);
  Field(v, "targetExp", targetExp);
  Field(v, "currentLevel", currentLevel);
  Field(v, "targetExpList", targetExpList);
  Field(v, "levelNameList", levelNameList);
  Field(v, "characterImage", characterImage);
  Field(v, "characterSprites", characterSprites);
  Field(v, "expProgressionBar", expProgressionBar);
  Field(v, "currentLevelTM", currentLevelTM);
  Field(v, "expPanel", expPanel);
  Field(v, "skillPart", skillPart);
  Field(v, "increaseColor", increaseColor);
  Field(v, "normalColor", normalColor);
  Field(v, "increaseSprite", increaseSprite);
  Field(v, "normalSprite", normalSprite);
  Field(v, "promoteObject", promoteObject);
  Field(v, "gameUI", gameUI);
  Field(v, "promoteUI", promoteUI);
  Field(v, "mainCharacterAnimators", mainCharacterAnimators);
  Field(v, "characters", characters);
  Field(v, "promoteCharacterAnimators", promoteCharacterAnimators);
  Field(v, "levelInfoTM", levelInfoTM);
  Field(v, "expAnimator", expAnimator);
  Field(v, "handTransformList", handTransformList);
  Field(v, "toolList", toolList);
  Field(v, "confetti", confetti);
  Field(v, "totalExpText", totalExpText);
  Field(v, "totalExp", totalExp);
  Field(v, "skillButons", skillButons);
  Field(v, "levelSkills", levelSkills);
}

// Returns a pointer into the list itself, so it holds only while the list is unchanged. With three
// entries, 5 logs an error and gives entry 2, while -1 gives entry 0 without a log line.
template <class T>
const T* ExpManager::Entry(const std::vector<T>& list, int i, const char* listName) const {
  if (list.empty()) {
    world().log.Error("ExpManager: " + std::string(listName) + " is empty; level " + std::to_string(i) +
                      " has nothing there");
    return nullptr;
  }
  if (i < 0) i = 0;
  if (i >= static_cast<int>(list.size())) {
    world().log.Error("ExpManager: " + std::string(listName) + " has no entry for level " + std::to_string(i) +
                      "; its last entry is used");
    return &list.back();
  }
  return &list[static_cast<std::size_t>(i)];
}

// SetCurrentValues comes first because PromoteSceneView picks the skills and the level name by
// currentLevel.
void ExpManager::Awake() {
  instance = this;
  SetCurrentValues();
  PromoteSceneView();
}

// Rereads level and experience from the store and brings the label, model, tools, animator, bar
// and portrait in line with them. Changes to either field that were not stored are lost here.
void ExpManager::SetCurrentValues() {
  SettingsStore& store = *world().store;
  currentExp = store.GetInt(StoredKeys::kCurrentExp, 0);
  currentLevel = store.GetInt(StoredKeys::kCurrentLevel, 0);
  // Levels count from 0 in the code and from 1 on screen.
  SetText(lvlText, "LVL " + std::to_string(currentLevel + 1));
  GameObject* models = PlayerParent.get();
  const int last = lastLevel();
  auto setLook = [&](int level) {
    if (const std::string* name = Entry(levelNameList, level, "levelNameList")) SetText(currentLevelTM, *name);
    if (const std::string* sprite = Entry(characterSprites, level, "characterSprites"))
      if (Image* portrait = characterImage.get()) portrait->sprite = *sprite;
  };

  // Past the last target there is no further level. With three targets, level 3 shows LVL 4, a
  // full bar, the name and sprite of entry 2 and the last model.
  if (currentLevel >= last) {
    if (Image* bar = expProgressionBar.get()) bar->SetFillAmount(1);
    setLook(last - 1);
    if (models && models->childCount() > 0) {
      for (GameObject* model : models->children()) model->SetActive(false);
      models->child(models->childCount() - 1)->SetActive(true);
    }
    return;
  }

  PlayerController* pc = playerController.get();
  if (models) {
    for (int i = 0; i < models->childCount(); ++i) {
      models->child(i)->SetActive(i == currentLevel);
      // Only the current level's model goes on to supply the animator and the hand for the tools.
      if (i != currentLevel) continue;
      const Ref<Animator>* next = Entry(mainCharacterAnimators, i, "mainCharacterAnimators");
      Animator* nextAnimator = next ? next->get() : nullptr;
      if (pc) {
        // The carry and cutting flags are copied while the controller still holds the old
        // animator; SetPlayerAnimator below replaces it.
        Animator* current = pc->PlayerAnimator();
        if (current && nextAnimator && current != nextAnimator)
          PlayerController::CopyAnimatorState(*current, *nextAnimator);
      }
      const ObjRef* hand = Entry(handTransformList, i, "handTransformList");
      if (GameObject* anchor = hand ? hand->get() : nullptr)
        for (const ObjRef& tool : toolList)
          if (GameObject* t = tool.get()) t->SetParent(anchor, false);
      if (pc) {
        if (hand) pc->handTransform = *hand;
        if (nextAnimator) pc->SetPlayerAnimator(nextAnimator);
      }
    }
  }
  if (const int* target = Entry(targetExpList, currentLevel, "targetExpList")) targetExp = *target;
  if (Image* bar = expProgressionBar.get()) {
    // A target of 0 or less counts as full, which also avoids the division. 50 of 200 gives 0.25
    // and a fill of 0.87 * 0.25 + 0.13 = 0.3475.
    float progress = targetExp > 0 ? static_cast<float>(currentExp) / static_cast<float>(targetExp) : 1.0f;
    bar->SetFillAmount(kBarSpan * progress + kBarBase);
  }
  setLook(currentLevel);
}

// Adds a gain and animates the bar toward it; a level-up waits for the bar's tween to complete, or
// happens at once when there is no bar. Experience beyond the target is not carried over, since
// IncreaseLevel sets it to 0.
void ExpManager::AddExp(int expValue, bool isLocal) {
  currentExp += expValue;
  totalExp += expValue;
  SetText(totalExpText, std::to_string(totalExp));
  // Worked out as 1 / (target / experience), in single precision, so that
  // reaching the target gives exactly 1.
  float p = 1.0f;
  // Handled before the quotient below, which would divide by 0 at zero experience. With a target
  // of 200, 50 gives 1 / 4 = 0.25, and 250 gives 1 / 0.8 = 1.25, cut to 1.
  if (currentExp <= 0) p = 0.0f;
  else if (targetExp > 0) p = std::min(1.0f, 1.0f / (static_cast<float>(targetExp) / static_cast<float>(currentExp)));

  // Shared by the tween's end and the case without a bar. At the last level a full bar promotes no
  // further, and the bar returns to its normal look either way.
  auto settle = [](ExpManager& self, float progress) {
    if (progress == 1.0f && self.currentLevel < self.lastLevel()) self.IncreaseLevel();
    if (Image* b = self.expProgressionBar.get()) {
      b->color = self.normalColor;
      b->sprite = self.normalSprite;
    }
  };
  Tweens& tweens = world().tweens;
  // One tween at a time should write the fill; the new one starts from wherever the bar stands.
  tweens.Kill(barTween_);
  if (Image* bar = expProgressionBar.get()) {
    bar->color = increaseColor;
    bar->sprite = increaseSprite;
    Ref<Image> barRef = bar;
    Ref<ExpManager> self = this;
    barTween_ = tweens
                    .FloatTo([barRef] { return barRef ? barRef->fillAmount() : 0.0f; },
                             [barRef](float f) {
                               if (Image* b = barRef.get()) b->SetFillAmount(f);
                             },
                             kBarSpan * p + kBarBase, kBarSeconds, &bar->gameObject())
                    .SetEase(Ease::Linear)
                    .OnComplete([self, p, settle] {
                      if (ExpManager* m = self.get()) settle(*m, p);
                    });
  } else {
    settle(*this, p);  // nothing to animate: the bar's end is now
  }
  // A local gain stays in memory until a later StoreExp or a promotion writes the store.
  if (!isLocal) StoreExp();
}

void ExpManager::StoreExp() {
  world().store->SetInt(StoredKeys::kCurrentExp, currentExp);
  world().store->Flush();
}

void ExpManager::OnApplicationPause(bool) {
  // The wallet stores its balance now (after its grace at load): the
  // experience of the same gains goes with it.
  if (world().time.time < MoneyManager::kStoreGraceSeconds) return;
  StoreExp();
}

void ExpManager::OnApplicationQuit() { StoreExp(); }

void ExpManager::IncreaseLevel() {
  if (PlayerController* pc = playerController.get()) {
    pc->canMove = false;
    if (Joystick* stick = pc->MoveJoystick.get()) {
      stick->Reset();
      if (stick->gameObject().childCount() > 0) stick->gameObject().child(0)->SetActive(false);
    }
  }
  // Runs before currentLevel rises, so this is the character of the level just finished;
  // ShowPromotion swaps it for the next one.
  Show(Entry(characters, currentLevel, "characters"), true);
  Show(gameUI, false);
  Show(promoteUI, true);
  currentExp = 0;
  currentLevel += 1;
  SetSkillSelections();
  // Written before SetCurrentValues, which would otherwise read back the old level and experience.
  SettingsStore& store = *world().store;
  store.SetInt(StoredKeys::kCurrentExp, currentExp);
  store.SetInt(StoredKeys::kCurrentLevel, currentLevel);
  store.Flush();
  SetCurrentValues();
  world().haptics.Pulse(HapticPulse::Success);
  ShowPromotion();
  OnPromotedLevel.Invoke();
  Invoke("SkillPanelUnlock", kSkillPanelDelay, [this] { SkillPanelUnlock(); });
}

// Resumes at startup a promotion whose skill was not chosen. IncreaseLevel already stored the new
// level, so nothing is raised again here.
void ExpManager::PromoteSceneView() {
  if (world().store->GetInt(StoredKeys::kEnablePromoteScene, 0) != 1) return;
  Show(gameUI, false);
  Show(promoteUI, true);
  SetSkillSelections();
  ShowPromotion();
  Invoke("SkillPanelUnlock", kSkillPanelDelay, [this] { SkillPanelUnlock(); });
}

// Expects currentLevel to be raised already, so level - 1 is the character to hide. For level 0
// both lookups give entry 0, which is hidden and then shown.
void ExpManager::SwapPromotionCharacters(int level) {
  Show(Entry(characters, level - 1, "characters"), false);
  Show(Entry(characters, level, "characters"), true);
  if (const Ref<Animator>* anim = Entry(promoteCharacterAnimators, level, "promoteCharacterAnimators"))
    if (Animator* a = anim->get()) a->SetTrigger("point");
}

void ExpManager::ShowPromotion() {
  const int level = currentLevel;
  if (GameObject* panel = expPanel.get()) {
    Tweens& tweens = world().tweens;
    // The swap runs half a second later, when this component may be gone, so the callback holds a
    // handle and checks it.
    Ref<ExpManager> self = this;
    Tween seq = tweens.Sequence();
    seq.Append(tweens.Scale(*panel, kPanelSwell, kPanelSwellSeconds));
    seq.AppendCallback([self, level] {
      if (ExpManager* m = self.get()) m->SwapPromotionCharacters(level);
    });
    seq.Append(tweens.Scale(*panel, kPanelRest, kPanelRestSeconds));
  } else {
    SwapPromotionCharacters(level);
  }
  EnableLooping();
  Show(promoteObject, true);
  Invoke("DisableLooping", kConfettiSeconds, [this] { DisableLooping(); });
  // Stays 1 until SkillManage clears it; PromoteSceneView tests it at the next start.
  world().store->SetInt(StoredKeys::kEnablePromoteScene, 1);
  if (const std::string* name = Entry(levelNameList, currentLevel, "levelNameList"))
    SetText(levelInfoTM, UpperEnUs(*name));
}

// Gives each button the skill at its own position in the level's offer. Three buttons with two
// skills put the second skill on the third button too, with an error logged.
void ExpManager::SetSkillSelections() {
  const SkillList* offer = Entry(levelSkills, currentLevel, "levelSkills");
  if (!offer) return;
  for (int i = 0; i < static_cast<int>(skillButons.size()); ++i)
    if (SkillButton* button = skillButons[static_cast<std::size_t>(i)].get())
      if (const Skill* skill = Entry(offer->skillList, i, "levelSkills' skillList")) button->SetSkill(*skill);
}

void ExpManager::SkillManage(const Skill& skill) {
  if (SkillEffects* effects = Seam<SkillEffects>::Find()) effects->SkillCompleted(skill.skillType);
  world().haptics.Pulse(HapticPulse::Soft);
  Show(promoteObject, false);
  // Drops the call still pending from ShowPromotion, which could otherwise fire during a later
  // promotion and end its confetti early.
  CancelInvoke("DisableLooping");
  // Cleared here and flushed below, so the next start does not replay the scene.
  world().store->SetInt(StoredKeys::kEnablePromoteScene, 0);
  Show(gameUI, true);
  Show(skillPart, false);
  Show(promoteUI, false);
  world().store->Flush();
  if (PlayerController* pc = playerController.get()) {
    pc->canMove = true;
    if (Joystick* stick = pc->MoveJoystick.get())
      if (stick->gameObject().childCount() > 0) stick->gameObject().child(0)->SetActive(true);
  }
}

void ExpManager::SkillPanelUnlock() { Show(skillPart, true); }

void ExpManager::EnableLooping() {
  if (ParticleEffect* effect = confetti.get()) {
    effect->loop = true;
    effect->Play();
  }
}

void ExpManager::DisableLooping() {
  // Only the loop flag is cleared; the effect is not told to stop.
  if (ParticleEffect* effect = confetti.get()) effect->loop = false;
}

}  // namespace bistro
