/*
 * Builds float tweens for an image's fill and a mesh's blend-shape weight from a getter, a setter
 * and an owning object.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/core/world.h"

namespace bistro {

Tween FillTo(Image& image, float to, float duration) {
  Ref<Image> ref(&image);
  return world().tweens.FloatTo(
      [ref] {
        // The tween may outlive the image; reads then give 0 and writes are skipped.
        Image* i = ref.get();
        return i != nullptr ? i->fillAmount() : 0.0f;
      },
      [ref](float v) {
        if (Image* i = ref.get()) i->SetFillAmount(v);
      },
      to, duration, ObjRef(&image.gameObject()));
}

Tween BlendShapeTo(SkinnedMesh& mesh, int index, float to, float duration) {
  Ref<SkinnedMesh> ref(&mesh);
  return world().tweens.FloatTo(
      [ref, index] {
        SkinnedMesh* m = ref.get();
        return m != nullptr ? m->GetBlendShapeWeight(index) : 0.0f;
      },
      [ref, index](float v) {
        // The eased value is passed on without a clamp, unlike the fill above.
        if (SkinnedMesh* m = ref.get()) m->SetBlendShapeWeight(index, v);
      },
      to, duration, ObjRef(&mesh.gameObject()));
}

}  // namespace bistro
