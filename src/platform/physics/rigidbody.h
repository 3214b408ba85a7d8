#pragma once
// Marks its object and everything below it as one body for trigger zones.
// Nothing moves it: kinematic or not, the game places the object itself.
#include "platform/core/scene.h"

namespace bistro {

class Physics;

class Rigidbody : public Component {
  BISTRO_COMPONENT(Rigidbody)
 public:
  ~Rigidbody() override;

  bool isKinematic = false;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;
};

}  // namespace bistro
