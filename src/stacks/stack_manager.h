#pragma once
// The base of everything that carries or stores pooled objects: an ordered
// pile laid out on a grid above the stack's object, bottom first.
#include <string>
#include <string_view>
#include <vector>

#include "shared/callback_list.h"
#include "shared/pool_types.h"
#include "platform/core/scene.h"

namespace bistro {

// Integer division as the layout needs it: truncating, the remainder takes the
// dividend's sign, and a divisor of 0 gives quotient 0 with the dividend left
// as remainder.
struct SlotDivision {
  int quotient = 0;
  int remainder = 0;
};
constexpr SlotDivision DivideSlot(int dividend, int divisor) {
  if (divisor == 0) return {0, dividend};
  return {dividend / divisor, dividend % divisor};
}

struct StackLayout {
  float XSpace = -0.6f;
  float YSpace = 0.15f;
  float ZSpace = 0.3f;
  int baseCount = 12;   // objects per layer
  int baseDivider = 2;  // columns per row within a layer

  // Offset of slot n from the stack's start: column along x, layer along y,
  // row along z.
  constexpr Vec3 SlotOffset(int n) const {
    SlotDivision layer = DivideSlot(n, baseCount);
    SlotDivision row = DivideSlot(layer.remainder, baseDivider);
    return {XSpace * static_cast<float>(row.remainder), YSpace * static_cast<float>(layer.quotient),
            ZSpace * static_cast<float>(row.quotient)};
  }
};

class StackManager : public Component {
  BISTRO_COMPONENT(StackManager)

 public:
  float XSpace = -0.6f;
  float YSpace = 0.15f;
  float ZSpace = 0.3f;
  Vec3 stackStart{};
  int baseCount = 12;
  int baseDivider = 2;
  Vec3 stackElementEulerRot{};
  std::vector<ObjRef> stacks;  // bottom first; the last is the top
  // The level map's object. It is filled in once the level map exists; until
  // then nothing reads it.
  ObjRef levelManager;
  ObjRef inputvisual;  // optional hint, hidden when something is added
  CallbackList OnStackAdded;
  Vec3 targetStackPosOffset{};

  static constexpr float kJumpHeight = 1.5f;
  static constexpr float kJumpDuration = 0.25f;
  static constexpr Vec3 kStackedScale{1.5f, 1.5f, 1.5f};

  void Describe(FieldVisitor& v) override;
  void Start() override;

  // Takes a new object of kind `stackName` from the pool, lets it come from
  // `sourcePos` and stacks it on top. Returns it (none if the pool had none).
  virtual GameObject* AddStack(std::string_view stackName, Vec3 sourcePos, float jumpPower, bool hasAnimation,
                               bool isDirtyTray);
  // The same with an object that already exists (it moves from wherever it is).
  GameObject* AddStackObject(GameObject& stackable, Vec3 sourcePos, float jumpPower, bool hasAnimation,
                             bool isDirtyTray);
  // Takes the top off the list and returns it untouched; none when empty.
  virtual GameObject* RemoveStack();
  // Gives every object back to the pool, top first.
  void SendBackAllObjects();
  // World position where the next object would stand (without stackStart).
  Vec3 GetTargetStackPos() const;

  // On the top object: a food box shows food `type`.
  void GiveNewTypeToFoodBox(PoolTypes type);
  // On the top object: a plate shows dish `type`, in its filled variant.
  void GiveNewTypeToReadyFood(PoolTypes type, int meat, bool isFront);
  // On the top object: the clean or dirty tray look (material by name) and
  // the used plate shown or hidden.
  void DirtyTray(const std::string& mat, bool isTrue);

  void OnStackAddedEvent() { OnStackAdded.Invoke(); }
  void OnStackAddedEventCall() { OnStackAdded.Invoke(); }

  int count() const { return static_cast<int>(stacks.size()); }
  GameObject* top() const { return stacks.empty() ? nullptr : stacks.back().get(); }
  StackLayout layout() const { return {XSpace, YSpace, ZSpace, baseCount, baseDivider}; }
  // Local position of slot n: stackStart plus the slot's offset.
  Vec3 SlotPosition(int n) const { return stackStart + layout().SlotOffset(n); }

  // Child 4 and 6 of a plate hold a plain and a filled variant of the burger
  // and the taco; a plate handed over shows the filled one.
  static void ShowFilledVariant(GameObject& plate, PoolTypes type);
  // Shows child `type` of an object whose children are models by kind.
  static void ShowKindChild(GameObject& obj, PoolTypes type);

 protected:
  // The shared steps of an addition: parent, scale, rotation, start position,
  // jump or place to `slot`, append to `list`. Does not raise OnStackAdded.
  void Place(GameObject& obj, GameObject& parent, std::vector<ObjRef>& list, Vec3 slot, Vec3 sourcePos,
             bool hasAnimation);
  void HideInputVisual();
  // Removes `match` from `list` and slides everything above it down to
  // YSpace x (its new index) over 0.3 s. False if it is not in the list.
  bool RemoveAndSlide(std::vector<ObjRef>& list, const GameObject& match);

 private:
  GameObject* Stack(GameObject& obj, Vec3 sourcePos, bool hasAnimation);
};

}  // namespace bistro
