#pragma once
// A deformable mesh; the game only drives its blend-shape weights (0 to 100
// by convention, not enforced: the engine accepts overshoot as well).
#include <vector>

#include "platform/core/scene.h"

namespace bistro {

class SkinnedMesh : public Component {
  BISTRO_COMPONENT(SkinnedMesh)

 public:
  // Setting a shape beyond the authored list grows it with zero weights;
  // negative indices are ignored.
  void SetBlendShapeWeight(int index, float weight);
  // Shapes that do not exist read 0.
  float GetBlendShapeWeight(int index) const;

  std::vector<float> blendShapeWeights;

  void Describe(FieldVisitor& v) override { Field(v, "blendShapeWeights", blendShapeWeights); }
};

}  // namespace bistro
