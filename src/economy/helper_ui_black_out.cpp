/*
 * Switches an upgrade button between a blacked-out and a normal look, by whether a listed helper
 * object is active. Awake hooks the button's enable event, and both that event and Start end in
 * OnEnableEvent, which works the look out afresh.
 */
#include "economy/helper_ui_black_out.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(HelperUIBlackOut);

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr const char* kUnknown = "???";
}  // namespace

void HelperUIBlackOut::Describe(FieldVisitor& v) {
  Field(v, "upgradeSprite", upgradeSprite);
  Field(v, "infoText", infoText);
  Field(v, "nameText", nameText);
  Field(v, "blackOutTxt", blackOutTxt);
  Field(v, "purchaseButton", purchaseButton);
  Field(v, "infoTxt", infoTxt);
  Field(v, "nameCache", nameCache);
  Field(v, "helpers", helpers);
  Field(v, "upgradeButton", upgradeButton);
}

void HelperUIBlackOut::Awake() {
  if (!upgradeButton.get()) upgradeButton = GetComponent<UpgradeButton>();
  if (UpgradeButton* button = upgradeButton.get()) onShown_ = button->OnEnableEvent.Add([this] { OnEnableEvent(); });
}

// The look is set once here too, so the first display does not hang on the event.
void HelperUIBlackOut::Start() { OnEnableEvent(); }

void HelperUIBlackOut::OnEnableEvent() {
  Text* name = nameText.get();
  Text* info = infoText.get();
  Image* sprite = upgradeSprite.get();
  // The real name must be saved before the label is overwritten; a filled cache is kept, so a
  // later run does not take the placeholder for the name.
  if (nameCache.empty() && name) nameCache = name->text;
  bool hired = false;
  // Missing and inactive helpers do not count, so an empty list leaves the button black.
  for (const ObjRef& helper : helpers)
    if (GameObject* h = helper.get(); h && h->activeSelf()) hired = true;
  Color look = hired ? kWhite : kBlack;
  if (name) {
    name->text = hired ? nameCache : kUnknown;
    name->color = look;
  }
  if (info) {
    if (!hired) info->text = kUnknown;
    info->color = look;
  }
  if (sprite) sprite->color = look;
  if (Text* line = blackOutTxt.get()) {
    line->gameObject().SetActive(!hired);
    if (!hired) line->text = infoTxt;
  }
  if (GameObject* buy = purchaseButton.get()) buy->SetActive(hired);
}

}  // namespace bistro
