#pragma once
// Virtual cameras and the blender that picks which one the view shows. A
// frontend places its rendering camera from the live virtual camera; the game
// only moves priorities and follow targets around.
#include <cstdint>
#include <string>

#include "platform/core/scene.h"

namespace bistro {

class VirtualCamera : public Component {
  BISTRO_COMPONENT(VirtualCamera)

 public:
  VirtualCamera() = default;
  ~VirtualCamera() override;

  ObjRef follow;
  ObjRef lookAt;

  int priority() const { return priority_; }
  // A change of priority counts as a fresh activation for breaking ties.
  void SetPriority(int p);

  // Larger means more recently enabled or re-prioritised.
  uint64_t activationOrder() const { return activationOrder_; }

  void OnEnable() override;
  void OnDisable() override;
  void Describe(FieldVisitor& v) override;

 private:
  int priority_ = 10;
  uint64_t activationOrder_ = 0;
};

class CameraBrain : public Component {
  BISTRO_COMPONENT(CameraBrain)

 public:
  // Seconds a change of live camera takes; 0 is a cut. Read at the moment
  // the live camera changes, so a blend keeps the length it started with.
  float defaultBlend = 2;

  // The highest-priority active and enabled camera of this brain's scene;
  // among equal priorities the one activated or re-prioritised last. Live
  // query, not waiting for the brain's step.
  VirtualCamera* ActiveCamera() const;

  // As of the brain's last step.
  bool IsBlending() const { return isBlending_; }
  float blendTimeLeft() const { return blendTimeLeft_; }
  float lastBlendDuration() const { return lastBlendDuration_; }
  const std::string& activeCameraName() const { return activeCameraName_; }

  void Start() override;
  // After every-frame steps and timed sequences, so a priority changed this
  // frame is seen this frame.
  void LateUpdate() override;
  void Describe(FieldVisitor& v) override;

 private:
  void Step(bool mayBlend);

  Ref<VirtualCamera> live_;
  double blendEnd_ = 0;
  float blendTimeLeft_ = 0;
  float lastBlendDuration_ = 0;
  bool isBlending_ = false;
  std::string activeCameraName_;
};

}  // namespace bistro
