#pragma once
// The dining room's front wall, which bulges while a large wave waits outside
// and relaxes when the dinner starts: blend shape 0 of the wall and of the
// floor plane, 0 to 50.
#include "dining/dinner/dinner_door.h"
#include "platform/core/world_instance.h"
#include "platform/present/skinned_mesh.h"
#include "scenery/glass_door_shake.h"
#include "shared/callback_list.h"

namespace bistro {

class WallBlendShape1 : public Component {
  BISTRO_COMPONENT(WallBlendShape1)

 public:
  static inline WorldInstance<WallBlendShape1> instance;

  Ref<GlassDoorShake> glassShake;
  Ref<SkinnedMesh> planeSkin;
  Ref<SkinnedMesh> wallSkin;
  ObjRef floor;
  ObjRef customerController;  // the object holding the level's controller
  Vec3 maxScale{15, 1, 15};
  Vec3 minScale{6, 1, 6};
  Vec3 currentScale{};
  int blendCapasity = 0;
  int currentCapasity = 0;
  float timer = 0;
  bool dinnerStarted = false;
  bool canExpand = false;

  static constexpr float kExpandDelay = 1.0f;
  static constexpr float kExpandSeconds = 3.0f;
  static constexpr float kRelaxSeconds = 5.0f;
  static constexpr int kBulge = 50;

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // A large wave is ready: bulge, once until the next dinner ends.
  void ExpandWall();
  // The dinner starts: relax from the bulge reached.
  void ResetShape();
  // The dinner ends: the wall is flat at once and may bulge again.
  void SetCollider();

 private:
  Routine Expanding();
  Routine Relaxing();
  void SetWeights(int weight);

  CallbackConnection onStarted_, onEnded_, onMapChangeEnded_;
};

}  // namespace bistro
