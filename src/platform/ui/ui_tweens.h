#pragma once
// Tweens of overlay and mesh values that the tween store has no verb for.
// They run on the current world's store and end with the object they belong to.
#include "platform/present/skinned_mesh.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui.h"

namespace bistro {

// The image's fill, from wherever it is when the tween starts; kept in [0, 1]
// even by overshooting eases.
Tween FillTo(Image& image, float to, float duration);

// One blend-shape weight, from its value when the tween starts.
Tween BlendShapeTo(SkinnedMesh& mesh, int index, float to, float duration);

}  // namespace bistro
