/*
 * Moves the player by the joystick, drives the animator's flags and keeps the height at yPosition.
 * Update reads the stick and passes it to Move, which applies moveSpeed unless canMove is off; the
 * promotion scene and CanMoveAfterASecond switch that flag. The speed comes from moveSpeeds by the
 * stored PlayerSpeed level. Model changes, the trolley, versus areas and map changes are handled
 * alongside.
 */
#include "player/player_controller.h"

#include <string>

#include "frame/pool.h"
#include "platform/physics/collider.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/stored_keys.h"
#include "shared/tags.h"
#include "shared/versus_match.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PlayerController);

namespace {
const Seam<CrateVisitor>::Provide kThePlayerAtCrates{[]() -> CrateVisitor* { return PlayerController::Instance(); }};
}  // namespace

void PlayerController::Describe(FieldVisitor& v) {
  Field(v, "Controller", Controller);
  Field(v, "_playerAnimator", _playerAnimator);
  Field(v, "MoveJoystick", MoveJoystick);
  Field(v, "stackManager", stackManager);
  Field(v, "handTransform", handTransform);
  Field(v, "type", type);
  Field(v, "trolleyParent", trolleyParent);
  Field(v, "tools", tools);
  Field(v, "isBackward", isBackward);
  Field(v, "fireParticle", fireParticle);
  Field(v, "confettiParticle", confettiParticle);
  Field(v, "yPosition", yPosition);
  Field(v, "Speed", Speed);
  Field(v, "is_moving", is_moving);
  Field(v, "picker", picker);
  Field(v, "moveSpeeds", moveSpeeds);
  Field(v, "moveSpeed", moveSpeed);
  Field(v, "canMove", canMove);
}

// A level outside the table logs an error and leaves moveSpeed as it was.
void PlayerController::ApplyMoveSpeed(int level) {
  if (level < 0 || static_cast<std::size_t>(level) >= moveSpeeds.size()) {
    world().log.Error("PlayerController: no move speed for PlayerSpeed level " + std::to_string(level));
    return;
  }
  moveSpeed = moveSpeeds[static_cast<std::size_t>(level)];
}

void PlayerController::Start() {
  instance = this;
  ApplyMoveSpeed(world().store->GetInt(StoredKeys::SkillLevel(SkillType::PlayerSpeed), 0));
}

void PlayerController::Update() {
  Joystick* stick = MoveJoystick.get();
  // With the stick missing or disabled, is_moving and the animator keep their last values.
  if (!stick || !stick->isActiveAndEnabled()) return;
  Animator* anim = PlayerAnimator();
  float h = stick->Horizontal();
  float v = stick->Vertical();
  if (h != 0 || v != 0) {
    is_moving = true;
    if (anim) anim->SetBool("is_run", true);
    Move(h, v);
  } else {
    is_moving = false;
    if (anim) {
      anim->SetBool("is_run", false);
      anim->SetFloat("speed", 0);
    }
  }
}

void PlayerController::Move(float h, float v) {
  if (!canMove) return;  // keeps the running pose without moving
  Animator* anim = PlayerAnimator();
  if (anim) anim->SetBool("is_run", is_moving);
  float step = moveSpeed * world().time.deltaTime;
  // Both axes are negated to agree with the LookAt below: h = 1 moves toward -x and faces -x.
  Vec3 displacement{-h * step, 0, -v * step};
  if (CharacterController* body = Controller.get()) body->Move(displacement);
  else gameObject().Translate(displacement);
  // A handle distance of 25 gives a Speed of 0.5.
  Speed = MoveJoystick->HandleDistance() / 50.0f;
  if (anim) anim->SetFloat("speed", Speed);
  // Movement may have changed the height, so y is set back to yPosition; the facing is worked out
  // afterwards, from the final position.
  Vec3 p = gameObject().position();
  gameObject().SetPosition({p.x, yPosition, p.z});
  gameObject().LookAt(gameObject().position() - Vec3{h, 0, v});
}

// Outside a running match, entering the versus area puts the player at the position the match
// gives as the one before it.
void PlayerController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(Tags::kPvPArea)) return;
  VersusMatch* match = Seam<VersusMatch>::Find();
  if (!match || match->MatchRunning()) return;
  gameObject().SetPosition(match->PlayerPosBeforeMatch());
}

void PlayerController::OnApplicationQuit() {
  Vec3 p = gameObject().position();
  SettingsStore& s = *world().store;
  s.SetFloat(StoredKeys::kPlayerX, p.x);
  s.SetFloat(StoredKeys::kPlayerY, p.y);
  s.SetFloat(StoredKeys::kPlayerZ, p.z);
  s.Flush();
}

// The picker's marker sits on a character model, so it is looked up again with each new animator;
// a null animator clears it.
void PlayerController::SetPlayerAnimator(Animator* animator) {
  _playerAnimator = animator;
  if (PlayerPicker* p = picker.get())
    p->activeOperator = animator ? animator->GetComponent<PickerCharOperator>() : nullptr;
}

// is_run and speed need no copy, since Update and Move set them again from the stick.
void PlayerController::CopyAnimatorState(const Animator& source, Animator& destination) {
  destination.SetBool("is_carry", source.GetBool("is_carry"));
  destination.SetBool("is_cutting", source.GetBool("is_cutting"));
}

Routine PlayerController::CanMoveAfterASecond() {
  canMove = false;
  co_await Seconds(1.0f);
  canMove = true;
}

void PlayerController::SetCanMove() { StartCoroutine(CanMoveAfterASecond()); }

// With a stored level of 1 this applies moveSpeeds[2].
void PlayerController::UpgradeMoveSpeed() {
  // Runs before the skill's stored level is raised, hence the + 1.
  ApplyMoveSpeed(world().store->GetInt(StoredKeys::SkillLevel(SkillType::PlayerSpeed), 0) + 1);
}

void PlayerController::SetTrolley(bool isTrolley) {
  // Set before the animator check, so the state is recorded even without a model to turn.
  isBackward = isTrolley;
  Animator* anim = PlayerAnimator();
  if (!anim) return;
  anim->SetBool("is_Trolley", isTrolley);
  anim->gameObject().SetLocalEulerAngles({0, isTrolley ? 180.0f : 0.0f, 0});
}

void PlayerController::OnMapChange() {
  PlayerStackManager* stack = stackManager.get();
  Pool* pool = Pool::Instance();
  if (!stack || !pool) return;
  // Objects go back to the pool before the lists are cleared, because the lists are how they are
  // reached here. Without a stack manager or a pool, nothing is cleared.
  for (auto& o : stack->stacks) pool->SendBack(o.get());
  for (auto& o : stack->frontStacks) pool->SendBack(o.get());
  stack->stacks.clear();
  stack->frontStacks.clear();
}

void PlayerController::PlayConfettiParticle() {
  if (ParticleEffect* p = confettiParticle.get()) p->Play();
}

}  // namespace bistro
