/*
 * Plays the label animation that follows a press of an upgrade button. Start connects the press to
 * OnUpgrade, which launches Play as a coroutine on the upgrade manager. Play hides the panel, puts
 * a label on each anchor, moves the labels twice, destroys them and shows the panel again, about
 * 2.9 seconds after the press. Objects can vanish during the waits, so they are held as references
 * and resolved again afterwards.
 */
#include "economy/upgrade_animator.h"

#include <algorithm>

#include "economy/upgrade_button.h"
#include "economy/upgrade_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/present/world_text.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(UpgradeAnimator);

void UpgradeAnimator::Describe(FieldVisitor& v) {
  Field(v, "upgradeName", upgradeName);
  Field(v, "animPosRefs", animPosRefs);
  Field(v, "animPosOffset", animPosOffset);
  Field(v, "animMoveOffset", animMoveOffset);
  Field(v, "refLocalRot", refLocalRot);
  Field(v, "animElement", animElement);
  Field(v, "DOParenting", DOParenting);
  Field(v, "noCamera", noCamera);
  Field(v, "upgradePanel", upgradePanel);
}

void UpgradeAnimator::Awake() {
  // A panel set in the scene wins; the search through the parents only fills an empty reference.
  if (!upgradePanel.get()) upgradePanel = GetComponentInParent<UpgradePanel>();
}

void UpgradeAnimator::Start() {
  UpgradeButton* button = GetComponent<UpgradeButton>();
  Button* press = button ? button->upgradeButton.get() : nullptr;
  if (press) onClick_ = press->Connect([this] { OnUpgrade(false); });
}

void UpgradeAnimator::OnUpgrade(bool notRemoveInactive) {
  // On the manager's object: the panel this animator sits in is hidden meanwhile.
  UpgradeManager* manager = UpgradeManager::instance.get();
  // Without a manager nothing could run the coroutine, so the panel is not hidden either.
  if (!manager) return;
  manager->StartCoroutine(Play(notRemoveInactive));
}

Routine UpgradeAnimator::Play(bool notRemoveInactive) {
  // The animator may go while this runs; what the later steps need is kept here.
  Ref<UpgradeAnimator> self = this;
  // Copied because the second rise and the clean-up go on even if the animator is destroyed, when
  // its fields can no longer be read.
  const Vec3 offset = animPosOffset;
  const Vec3 rise = animMoveOffset;
  co_await Seconds(kWait);
  if (!self) co_return;
  if (UpgradePanel* panel = upgradePanel.get()) {
    // Remembered before hiding, and cleared only at the very end, so code that runs on the panel's
    // reopening can still see that an animation had hidden it.
    panel->panelCached = panel->panelIndex;
    panel->gameObject().SetActive(false);
  }
  // Helpers not hired yet are dropped for good.
  if (!notRemoveInactive)
    std::erase_if(animPosRefs, [](const ObjRef& r) {
      // This shortens the field itself, not a copy. With notRemoveInactive true the list stays
      // whole and inactive anchors get labels too; a button press passes false.
      GameObject* o = r.get();
      return !o || !o->activeSelf();
    });
  std::vector<ObjRef> elements;
  GameObject* original = animElement.get();
  UpgradeManager* manager = UpgradeManager::instance.get();
  Scene& scene = world().scene;
  for (const ObjRef& ref : animPosRefs) {
    GameObject* anchor = ref.get();
    if (!anchor || !original) continue;
    GameObject* element = scene.Instantiate(*original);
    element->SetActive(true);
    // Turned as the manager's object is, so that every label faces the same way.
    if (DOParenting && manager) element->SetRotation(manager->gameObject().rotation());
    if (WorldText* label = element->GetComponentInChildren<WorldText>(true)) label->text = upgradeName;
    // Placed in world space first and then parented, so the label follows its anchor from there
    // on. The local angles come after parenting because they are relative to the anchor; all zeros
    // means the rotation set so far is kept.
    element->SetPosition(anchor->position() + offset);
    element->SetParent(anchor, true);
    if (refLocalRot.x != 0 || refLocalRot.y != 0 || refLocalRot.z != 0) element->SetLocalEulerAngles(refLocalRot);
    elements.push_back(element);
  }
  co_await Seconds(kBeforeRise);
  Tweens& tweens = world().tweens;
  for (const ObjRef& e : elements)
    if (GameObject* g = e.get()) tweens.LocalMove(*g, g->localPosition() + rise, kRiseSeconds);
  // The first rise takes 0.6 of these 0.9 seconds, so the label rests for 0.3 before the second.
  co_await Seconds(kBeforeSecondRise);
  for (const ObjRef& e : elements) {
    GameObject* g = e.get();
    GameObject* anchor = g ? g->parent() : nullptr;
    if (!g || !anchor) continue;
    // The second rise starts over from the anchor's current position plus the offset, not from
    // where the first one ended.
    g->SetPosition(anchor->position() + offset);
    tweens.LocalMove(*g, g->localPosition() + rise, kRiseSeconds);
  }
  co_await Seconds(kBeforeEnd);
  // Done before the check on the animator, so labels are removed even when it is gone.
  for (const ObjRef& e : elements)
    if (GameObject* g = e.get()) scene.Destroy(g);
  if (!self) co_return;
  UpgradePanel* panel = upgradePanel.get();
  if (!panel) co_return;
  panel->gameObject().SetActive(true);
  co_await Seconds(kWait);
  if (UpgradePanel* p = upgradePanel.get()) p->panelCached = -1;
}

}  // namespace bistro
