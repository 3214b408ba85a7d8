#pragma once
// A glass door that trembles back and forth until told to stop.
#include "platform/core/scene.h"

namespace bistro {

class GlassDoorShake : public Component {
  BISTRO_COMPONENT(GlassDoorShake)

 public:
  ObjRef glassDoor;

  void Describe(FieldVisitor& v) override { Field(v, "glassDoor", glassDoor); }

  void ShakeDoor();
  // Stops the trembling where the door is.
  void KillDoor();
};

}  // namespace bistro
