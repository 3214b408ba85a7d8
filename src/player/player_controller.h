/*
 * Declares the player component and makes it a visitor that crates can hand food to. The object
 * does not hold carried items itself: it points to the stack manager that does, and that manager
 * comes back through Instance() to reach the animator.
 */
#pragma once
// The player's cook, steered by the on-screen joystick.
#include <vector>

#include "shared/pool_types.h"
#include "frame/start_order.h"
#include "platform/present/animator.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/joystick.h"
#include "platform/present/particles.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "player/equipment.h"
#include "player/player_stack_manager.h"
#include "stacks/crate_visitor.h"

namespace bistro {

class PlayerController : public Component, public CrateVisitor {
  BISTRO_COMPONENT(PlayerController)

 public:
  static inline WorldInstance<PlayerController> instance;
  // Can be null, so the stack manager tests the result before it reaches through it.
  static PlayerController* Instance() { return instance.get(); }

  Ref<CharacterController> Controller;
  Ref<Animator> _playerAnimator;
  Ref<Joystick> MoveJoystick;
  Ref<PlayerStackManager> stackManager;
  ObjRef handTransform;
  PoolTypes type = PoolTypes::None;
  Ref<TrolleyParent> trolleyParent;
  std::vector<ObjRef> tools;  // by a cook station's cooking variant
  bool isBackward = false;
  ObjRef fireParticle;
  Ref<ParticleEffect> confettiParticle;
  float yPosition = 0;
  float Speed = 0;
  bool is_moving = false;
  Ref<PlayerPicker> picker;
  std::vector<float> moveSpeeds;  // by PlayerSpeed skill level, 0 = not taken
  float moveSpeed = 0;
  bool canMove = true;

  void Describe(FieldVisitor& v) override;
  int StartOrder() const override { return kStartPlayer; }
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnApplicationQuit() override;

  // SetCarry asks for this on each call and leaves the carry flag alone when it is null.
  Animator* PlayerAnimator() const { return _playerAnimator.get(); }
  void SetPlayerAnimator(Animator* animator);
  // Static, so it needs no player: it works on the two animators passed in, and the source is
  // const.
  static void CopyAnimatorState(const Animator& source, Animator& destination);
  void SetCanMove();
  void UpgradeMoveSpeed();
  void SetTrolley(bool isTrolley);
  void OnMapChange();
  void PlayConfettiParticle();

  // At a crate the player takes every food, onto its back stack, and from
  // then on holds that food.
  TypedStack* CrateStack() override { return stackManager.get(); }
  // The offered food is not looked at, so no type is refused here.
  bool WantsFood(PoolTypes) const override { return true; }
  // Each take overwrites `type`, which starts as None.
  void TookFood(PoolTypes food) override { type = food; }

 private:
  void Move(float h, float v);
  void ApplyMoveSpeed(int level);
  Routine CanMoveAfterASecond();
};

}  // namespace bistro
