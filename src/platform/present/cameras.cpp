#include "platform/present/cameras.h"

#include <algorithm>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(VirtualCamera);
BISTRO_REGISTER_COMPONENT(CameraBrain);

namespace {

// Enabled cameras of every live scene of this thread; the brain keeps to its
// own scene. Walking this short list each frame is far cheaper than searching
// the scene. Per thread, as a world runs on the thread that made it.
std::vector<VirtualCamera*>& EnabledCameras() {
  thread_local std::vector<VirtualCamera*> cameras;
  return cameras;
}

void Forget(VirtualCamera* cam) { std::erase(EnabledCameras(), cam); }

// Only the order of activations within one scene is ever compared.
uint64_t NextActivation() {
  thread_local uint64_t counter = 0;
  return ++counter;
}

// Frames are float steps accumulated in double; a blend that ends within
// this of the clock has ended.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

VirtualCamera::~VirtualCamera() { Forget(this); }

void VirtualCamera::SetPriority(int p) {
  if (p == priority_) return;
  priority_ = p;
  activationOrder_ = NextActivation();
}

void VirtualCamera::OnEnable() {
  activationOrder_ = NextActivation();
  auto& cams = EnabledCameras();
  if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void VirtualCamera::OnDisable() { Forget(this); }

void VirtualCamera::Describe(FieldVisitor& v) {
  Field(v, "priority", priority_);
  Field(v, "follow", follow);
  Field(v, "lookAt", lookAt);
}

VirtualCamera* CameraBrain::ActiveCamera() const {
  const Scene* mine = &gameObject().scene();
  VirtualCamera* best = nullptr;
  for (VirtualCamera* cam : EnabledCameras()) {
    if (&cam->gameObject().scene() != mine || !cam->isActiveAndEnabled()) continue;
    if (best == nullptr || cam->priority() > best->priority() ||
        (cam->priority() == best->priority() && cam->activationOrder() > best->activationOrder()))
      best = cam;
  }
  return best;
}

void CameraBrain::Start() { Step(false); }

void CameraBrain::LateUpdate() { Step(true); }

void CameraBrain::Step(bool mayBlend) {
  const double now = world().time.time;
  VirtualCamera* active = ActiveCamera();
  Ref<VirtualCamera> next(active);
  if (!(next == live_)) {
    // The first camera, or one after a spell with none, is a cut.
    const bool hadLive = static_cast<bool>(live_.handle);
    live_ = next;
    activeCameraName_ = active != nullptr ? active->gameObject().name() : std::string();
    if (mayBlend && hadLive && active != nullptr && defaultBlend > 0) {
      blendEnd_ = now + static_cast<double>(defaultBlend);
      lastBlendDuration_ = defaultBlend;
      isBlending_ = true;
    } else {
      lastBlendDuration_ = 0;
      isBlending_ = false;
    }
  }
  if (isBlending_ && now + kTimeEpsilon >= blendEnd_) isBlending_ = false;
  blendTimeLeft_ = isBlending_ ? static_cast<float>(blendEnd_ - now) : 0.0f;
}

void CameraBrain::Describe(FieldVisitor& v) {
  Field(v, "defaultBlend", defaultBlend);
  Field(v, "activeCameraName", activeCameraName_);
  Field(v, "isBlending", isBlending_);
  Field(v, "blendTimeLeft", blendTimeLeft_);
}

}  // namespace bistro
