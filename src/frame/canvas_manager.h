#pragma once
// The restaurant's screen overlay. For now it holds the money counter's label,
// which the wallet writes after every change.
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "platform/ui/ui.h"

namespace bistro {

class CanvasManager : public Component {
  BISTRO_COMPONENT(CanvasManager)

 public:
  // The canvas created last is the one the game writes to.
  static inline WorldInstance<CanvasManager> instance;

  Ref<Text> moneyCount;

  void Describe(FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace bistro
