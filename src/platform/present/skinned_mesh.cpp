/*
 * Reads and writes blend-shape weights by index; a write may lengthen the list, a read never does.
 */
#include "platform/present/skinned_mesh.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(SkinnedMesh);

void SkinnedMesh::SetBlendShapeWeight(int index, float weight) {
  if (index < 0) return;
  auto i = static_cast<std::size_t>(index);
  // With two shapes, setting index 4 makes five entries, 2 and 3 at zero.
  if (i >= blendShapeWeights.size()) blendShapeWeights.resize(i + 1, 0.0f);
  blendShapeWeights[i] = weight;
}

float SkinnedMesh::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= blendShapeWeights.size()) return 0.0f;
  return blendShapeWeights[static_cast<std::size_t>(index)];
}

}  // namespace bistro
