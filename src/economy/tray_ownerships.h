#pragma once
// The purchase zones of the clean tray pile and of the service line's tray
// station: buying one switches it on. The tray station is the first thing a
// new player buys, which ends the tutorial's opening step.
#include "economy/ownership.h"
#include "stacks/tray_stack_manager.h"
#include "stacks/tray_take_stack_manager.h"

namespace bistro {

class TrayOwnership : public Ownership {
  BISTRO_COMPONENT(TrayOwnership)

 public:
  Ref<TrayStackManager> trayStackManager;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override { Enable(trayStackManager); }
  void OnCheckOpen(bool opened) override {
    if (opened) Enable(trayStackManager);
  }
};

class TrayTakeOwnership : public Ownership {
  BISTRO_COMPONENT(TrayTakeOwnership)

 public:
  Ref<TrayTakeStackManager> trayTakeStackManager;

  static constexpr int kFirstPurchaseTutorialStep = 0;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override;
  void OnCheckOpen(bool opened) override {
    if (opened) Enable(trayTakeStackManager);
  }
};

}  // namespace bistro
