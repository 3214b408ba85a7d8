#pragma once
// A drawn mesh. The game only swaps the material it is drawn with, named as
// the scene names its materials.
#include <string>

#include "platform/core/scene.h"

namespace bistro {

class MeshRenderer : public Component {
  BISTRO_COMPONENT(MeshRenderer)

 public:
  std::string material;

  void Describe(FieldVisitor& v) override { Field(v, "material", material); }
};

}  // namespace bistro
