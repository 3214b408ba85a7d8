/*
 * Keeps an ordered list of objects parented to this one, the last being the top. Both ways of
 * adding meet in Stack, which places the object in the next slot, hides the input hint and then
 * notifies OnStackAdded. Objects come from the shared pool by name or are handed over directly,
 * and removal only takes them off the list: the caller must send them back or place them
 * elsewhere. The methods that set a kind or a dirty look act on the top, so they belong right
 * after a successful add.
 */
#include "stacks/stack_manager.h"

#include <string>

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/present/mesh_renderer.h"
#include "platform/tween/local_jump.h"
#include "stacks/tray_behavior.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(StackManager);

namespace {

constexpr float kSlideDuration = 0.3f;

// Changes the height alone: x and z are read again at each step, so a sideways move made meanwhile
// survives. The reference is checked each time because the object may be gone before the slide
// ends.
void SlideLocalY(GameObject& obj, float y, float duration) {
  ObjRef ref = &obj;
  world().tweens.FloatTo(
      [ref] { return ref ? ref->localPosition().y : 0.0f; },
      [ref](float v) {
        if (GameObject* o = ref.get()) {
          Vec3 p = o->localPosition();
          o->SetLocalPosition({p.x, v, p.z});
        }
      },
      y, duration, ref);
}

// Gives null for a missing parent or an index out of range, which lets lookups be nested and their
// result passed to SetActive unchecked.
GameObject* Child(GameObject* o, int i) { return o && i >= 0 && i < o->childCount() ? o->child(i) : nullptr; }

void SetActive(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void StackManager::Describe(FieldVisitor& v) {
  Field(v, "XSpace", XSpace);
  Field(v, "YSpace", YSpace);
  Field(v, "ZSpace", ZSpace);
  Field(v, "stackStart", stackStart);
  Field(v, "baseCount", baseCount);
  Field(v, "baseDivider", baseDivider);
  Field(v, "stackElementEulerRot", stackElementEulerRot);
  Field(v, "stacks", stacks);
  Field(v, "levelManager", levelManager);
  Field(v, "inputvisual", inputvisual);
  Field(v, "targetStackPosOffset", targetStackPosOffset);
}

void StackManager::Start() {
  // The level manager is cached here once the level map exists; nothing in
  // the stacks reads it before then.
}

// Returns null, with the stack unchanged, when there is no pool or it has no object to give. The
// jump power is ignored, as Place uses kJumpHeight.
GameObject* StackManager::AddStack(std::string_view stackName, Vec3 sourcePos, float, bool hasAnimation, bool) {
  Pool* pool = Pool::Instance();
  if (!pool) return nullptr;
  GameObject* obj = pool->Get(stackName);
  if (!obj) return nullptr;
  return Stack(*obj, sourcePos, hasAnimation);
}

GameObject* StackManager::AddStackObject(GameObject& stackable, Vec3 sourcePos, float, bool hasAnimation, bool) {
  return Stack(stackable, sourcePos, hasAnimation);
}

GameObject* StackManager::Stack(GameObject& obj, Vec3 sourcePos, bool hasAnimation) {
  // The count is read before the object joins the list, so it is the index of the free slot: 0 for
  // an empty stack, 3 when three objects are there.
  Place(obj, gameObject(), stacks, SlotPosition(count()), sourcePos, hasAnimation);
  HideInputVisual();
  OnStackAdded.Invoke();
  return &obj;
}

// The source is a world position while the slot is local to the parent. The list is a parameter so
// that a derived class can pass one of its own.
void StackManager::Place(GameObject& obj, GameObject& parent, std::vector<ObjRef>& list, Vec3 slot, Vec3 sourcePos,
                         bool hasAnimation) {
  obj.SetParent(&parent, true);
  obj.SetLocalScale(kStackedScale);
  obj.SetLocalEulerAngles(stackElementEulerRot);
  obj.SetPosition(sourcePos);
  // Whatever moved the object before is over: from now on the stack places it.
  world().tweens.KillTweensOf(obj);
  // In the parent's space, so that an object jumping onto a moving carrier
  // lands in its slot however far the carrier walked meanwhile.
  if (hasAnimation) JumpLocal(world().tweens, obj, slot, kJumpHeight, kJumpDuration);
  else obj.SetLocalPosition(slot);
  // Counted at once, while still in the air, so capacities react at once.
  list.push_back(&obj);
}

void StackManager::HideInputVisual() {
  if (GameObject* hint = inputvisual.get()) hint->SetActive(false);
}

// Null can also mean that the top entry no longer refers to an object; that entry is dropped all
// the same.
GameObject* StackManager::RemoveStack() {
  if (stacks.empty()) return nullptr;
  ObjRef last = stacks.back();
  stacks.pop_back();
  return last.get();
}

void StackManager::SendBackAllObjects() {
  Pool* pool = Pool::Instance();
  while (!stacks.empty()) {
    std::size_t before = stacks.size();
    // Goes through the virtual RemoveStack so that an override's bookkeeping runs too, such as
    // HelperStack clearing its kind. Without a pool the objects merely leave the list.
    GameObject* obj = RemoveStack();
    if (obj && pool) pool->SendBack(obj);
    if (stacks.size() >= before) break;  // an override that keeps its top
  }
}

// World position of the next free slot, plus the configured offset. Since it depends on the count,
// asking before or after a removal gives different slots.
Vec3 StackManager::GetTargetStackPos() const {
  return gameObject().position() + layout().SlotOffset(count()) + targetStackPosOffset;
}

bool StackManager::RemoveAndSlide(std::vector<ObjRef>& list, const GameObject& match) {
  ObjRef wanted = &match;
  std::size_t i = 0;
  while (i < list.size() && !(list[i] == wanted)) ++i;
  if (i == list.size()) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  // Those below the gap stay put, and each one above drops to the height of its new index. With
  // YSpace 0.5 and four objects, removing index 1 sends the former 2 and 3 to heights 0.5 and 1.0.
  for (std::size_t j = i; j < list.size(); ++j)
    if (GameObject* o = list[j].get()) SlideLocalY(*o, YSpace * static_cast<float>(j), kSlideDuration);
  return true;
}

// The enum's number is the child index, so the order of a prefab's children has to match
// PoolTypes. A number without a child shows nothing.
void StackManager::ShowKindChild(GameObject& obj, PoolTypes type) {
  SetActive(Child(&obj, static_cast<int>(type)), true);
}

// Taco and hamburger plates have a nested pair of looks: child 0 is hidden and child 1 shown.
// Other kinds leave the plate as it is.
void StackManager::ShowFilledVariant(GameObject& plate, PoolTypes type) {
  GameObject* variants = nullptr;
  if (type == PoolTypes::Taco) variants = Child(&plate, 6);
  else if (type == PoolTypes::Hamburger) variants = Child(Child(&plate, 4), 0);
  if (!variants) return;
  SetActive(Child(variants, 0), false);
  SetActive(Child(variants, 1), true);
}

void StackManager::GiveNewTypeToFoodBox(PoolTypes type) {
  GameObject* box = top();
  if (!box) return;
  ShowKindChild(*box, type);
  // The kind is recorded on the box as well as shown, since FoodTakeStackManager reads foodType
  // when it counts the box.
  if (auto* food = box->GetComponent<FoodElementStackManager>()) food->foodType = type;
}

void StackManager::GiveNewTypeToReadyFood(PoolTypes type, int, bool) {
  GameObject* plate = top();
  if (!plate) return;
  ShowKindChild(*plate, type);
  if (auto* dish = plate->GetComponent<PlateElementStackManager>()) dish->plateType = type;
  ShowFilledVariant(*plate, type);
}

// The material is applied whatever isTrue says, so the caller must pass the look that fits the
// state.
void StackManager::DirtyTray(const std::string& mat, bool isTrue) {
  GameObject* tray = top();
  if (!tray) return;
  if (auto* look = Child(tray, 0) ? Child(tray, 0)->GetComponent<MeshRenderer>() : nullptr) look->material = mat;
  if (auto* behavior = tray->GetComponent<TrayBehavior>()) {
    behavior->GivePlate(isTrue);
    // A tray that looks dirty is dirty: the dishwasher takes from the player
    // only trays marked so.
    behavior->isDirty = isTrue;
  }
}

}  // namespace bistro
