/*
 * Shared helpers that ease or set blend shape 0, fetch children and switch visuals on or off.
 * Those taking a pointer accept null, so lookups can be passed straight in.
 */
#include "kitchen/cook_motion.h"

#include "platform/present/skinned_mesh.h"
#include "platform/core/world.h"

namespace bistro {

Tween BlendShapeTo(GameObject& obj, float to, float duration, ObjRef owner) {
  // Held as a Ref for the tween's lifetime: if the mesh disappears, reads give 0 and writes are
  // skipped.
  Ref<SkinnedMesh> mesh = obj.GetComponent<SkinnedMesh>();
  return world().tweens.FloatTo(
      [mesh] { return mesh ? mesh->GetBlendShapeWeight(0) : 0.0f; },
      [mesh](float w) {
        if (SkinnedMesh* m = mesh.get()) m->SetBlendShapeWeight(0, w);
      },
      to, duration, owner ? owner : ObjRef(&obj));
}

void SetBlendShape(GameObject* obj, float weight) {
  if (!obj) return;
  if (auto* m = obj->GetComponent<SkinnedMesh>()) m->SetBlendShapeWeight(0, weight);
}

float BlendShape(GameObject* obj) {
  if (!obj) return 0;
  auto* m = obj->GetComponent<SkinnedMesh>();
  return m ? m->GetBlendShapeWeight(0) : 0.0f;
}

GameObject* ChildAt(GameObject* obj, int index) {
  // An index outside 0 to childCount() - 1 gives null, which SetShown ignores.
  return obj && index >= 0 && index < obj->childCount() ? obj->child(index) : nullptr;
}

void SetShown(GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void ShowSecondState(GameObject* visual, bool second) {
  SetShown(ChildAt(visual, 0), !second);
  SetShown(ChildAt(visual, 1), second);
}

}  // namespace bistro
