/*
 * Each zone holds a reference to its counter and enables it from two paths, the purchase and the
 * check of the stored state.
 */
#pragma once
// The purchase zones of the two simple dish counters: buying one switches it on.
#include "dining/counters/meat_service_stack_manager.h"
#include "dining/counters/salad_service_stack_manager.h"
#include "economy/ownership.h"

namespace bistro {

class MeatServiceOwnership : public Ownership {
  BISTRO_COMPONENT(MeatServiceOwnership)

 public:
  Ref<MeatServiceStackManager> meatServiceStackManager;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override { Enable(meatServiceStackManager); }
  // A zone found closed leaves the counter as the scene has it; nothing here switches it off.
  void OnCheckOpen(bool opened) override {
    if (opened) Enable(meatServiceStackManager);
  }
};

class SaladServiceOwnership : public Ownership {
  BISTRO_COMPONENT(SaladServiceOwnership)

 public:
  Ref<SaladServiceStackManager> saladServiceStackManager;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override { Enable(saladServiceStackManager); }
  // Acts on an opened zone only, so a counter that should start off must be authored that way.
  void OnCheckOpen(bool opened) override {
    if (opened) Enable(saladServiceStackManager);
  }
};

}  // namespace bistro
