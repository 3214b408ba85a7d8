#pragma once
// A purchase zone's idle marker breathes: it swells by a tenth and back,
// for as long as it lives.
#include "platform/core/scene.h"

namespace bistro {

class OwnershipIdle1 : public Component {
  BISTRO_COMPONENT(OwnershipIdle1)

 public:
  ObjRef uiIdle;

  static constexpr float kSwell = 1.1f;
  static constexpr float kHalfBreath = 0.75f;

  void Describe(FieldVisitor& v) override;
  void Start() override;
};

}  // namespace bistro
