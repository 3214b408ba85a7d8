/*
 * Builds a working kitchen in code, wires its components by hand and steps it frame by frame. Boot
 * comes first, since it makes the pool and boots the world that the other helpers add to;
 * MakePlayer must run before GiveToPlayer, which uses the carry stack it sets up. Bodies are then
 * placed in a station's zones by position, and Run or RunUntil gives the world time to react. The
 * helpers share one World and one frame length, and the pointers they hand out refer to objects in
 * its scene.
 */
#pragma once
// A small kitchen, shared by the kitchen tests and the kitchen benchmark: a
// pool whose food boxes and plates follow the game's model layout for every
// food, a player, and stations built of a cook, its input and its output,
// each with its own zone. Blend-shape meshes come with their one weight, so
// that a first use does not grow them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frame/pool.h"
#include "kitchen/cook.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/cook_station_take_sm.h"
#include "kitchen/recipes/broccoli_cook.h"
#include "kitchen/recipes/burger_cook.h"
#include "kitchen/recipes/chips_cook.h"
#include "kitchen/recipes/drink_cook.h"
#include "kitchen/recipes/meat_cook.h"
#include "kitchen/recipes/mexican_soup_cook.h"
#include "kitchen/recipes/nachos_cook.h"
#include "kitchen/recipes/pepper_cook.h"
#include "kitchen/recipes/pizza_cook.h"
#include "kitchen/recipes/quesedilla_cook.h"
#include "kitchen/recipes/soup_cook.h"
#include "kitchen/recipes/taco_cook.h"
#include "kitchen/station_workers.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "platform/present/particles.h"
#include "platform/present/skinned_mesh.h"
#include "platform/ui/ui.h"
#include "player/player_controller.h"
#include "player/player_stack_manager.h"
#include "shared/tutorial_steps.h"
#include "stacks/helper_stack.h"

namespace bistro::testkit {

// Stands in for a hired cook helper.
class FakeCookHelper : public Component, public CookStationHelper {
  BISTRO_COMPONENT(FakeCookHelper)
 public:
  Ref<Animator> anim;
  float speed = 1.25f;
  Animator* CookingAnimator() override { return anim.get(); }
  float CookingAnimSpeed() const override { return speed; }
};

// Stands in for the versus opponent.
class FakeOpponent : public Component, public CookStationOpponent {
  BISTRO_COMPONENT(FakeOpponent)
 public:
  Ref<Animator> anim;
  Ref<HelperStack> front;
  PoolTypes line = PoolTypes::None;
  bool toOutput = false;
  Animator* CookingAnimator() override { return anim.get(); }
  float CookingAnimSpeed() const override { return 0.75f; }
  PoolTypes GetFoodTypeReal() const override { return line; }
  bool isGoingToCookOutput() const override { return toOutput; }
  HelperStack* FrontStack() override { return front.get(); }
};

// Stands in for the tutorial: records what the stations ask of it.
class FakeTutorial : public Component, public TutorialSteps {
  BISTRO_COMPONENT(FakeTutorial)
 public:
  // One entry per call, oldest first, with the arguments spelled out: StartTutorial(3, true) is
  // kept as "Start(3,true)".
  std::vector<std::string> calls;
  void EndTutorial(bool startNext) override { calls.push_back(startNext ? "End(true)" : "End(false)"); }
  void StartTutorial(int id, bool saveToPref) override {
    calls.push_back("Start(" + std::to_string(id) + (saveToPref ? ",true)" : ",false)"));
  }
};

// Handles to one station's parts, filled in by MakeStation. A copy refers to the same objects, and
// nothing here frees them.
struct Station {
  GameObject* root = nullptr;
  Cook* cook = nullptr;
  CookStationTakeSM* in = nullptr;
  CookStationDropSM* out = nullptr;
  GameObject* fire = nullptr;
  GameObject* inputSign = nullptr;
  GameObject* outputSign = nullptr;
  Text* inputLabel = nullptr;
  Text* outputLabel = nullptr;
};

// Follows child indexes down from `o`: {4, 0} gives the first child of the fifth child. A null
// start or an index out of range gives null, and an empty path gives `o` itself.
inline GameObject* At(GameObject* o, std::initializer_list<int> path) {
  for (int i : path) {
    if (!o || i < 0 || i >= o->childCount()) return nullptr;
    o = o->child(i);
  }
  return o;
}

// Null counts as not shown, so a result of At can be passed straight in.
inline bool Shown(const GameObject* o) { return o && o->activeSelf(); }

class KitchenKit {
 public:
  // Where new bodies appear by default and where Leave sends them. Stations must be built well
  // clear of it, or a body that has left would still stand in a zone.
  static constexpr Vec3 kAway{60, 0, 60};
  // Zones are 2 on a side, so centres 4 apart keep the cook, input and output zones from
  // overlapping, and a body stands in one at a time.
  static constexpr Vec3 kInputOffset{0, 0, 4};
  static constexpr Vec3 kOutputOffset{0, 0, -4};

  explicit KitchenKit(float frameTime) : frame(frameTime) {}
  // The pointers below refer to objects in this kit's own World, so a copied kit would still point
  // at the first one's objects.
  KitchenKit(const KitchenKit&) = delete;
  KitchenKit& operator=(const KitchenKit&) = delete;

  // The frame time Run plays at; a user may pick another one (1/30, 1/120)
  // before Boot.
  float frame;
  // Blend-shape meshes start with their one weight, so that a first use does
  // not grow them; off, they start empty as a fresh mesh does.
  bool meshWeights = false;

  World w;
  // Null until Boot.
  Pool* pool = nullptr;
  // This and the three pointers after it stay null until MakePlayer.
  PlayerController* player = nullptr;
  PlayerStackManager* carry = nullptr;
  Animator* playerAnim = nullptr;
  GameObject* tool = nullptr;

  // Builds the pool and boots the world; nothing else is there yet.
  void Boot() {
    // Loading opens before the first object is made and the world boots after the last, so the
    // pool and both its templates are in place by then.
    w.scene.BeginLoading();
    GameObject* p = w.scene.CreateObject("Pool");
    p->SetPosition({0, -50, 0});
    FoodBoxTemplate(p);
    PlateTemplate(p);
    pool = p->AddComponent<Pool>();
    w.Boot();
  }

  double Now() const { return w.time.time; }
  void Run(float seconds) {
    // Rounds to whole frames: 0.5 seconds at 1/60 gives 30, and less than half a frame gives none.
    long n = std::lround(seconds / frame);
    for (long i = 0; i < n; ++i) w.Frame(frame);
  }
  // Frames until `done` holds; false if it never did within `limit` seconds.
  bool RunUntil(const std::function<bool()>& done, float limit = 10) {
    // The condition is asked before each frame, so one that already holds costs no frame. The
    // default limit at 1/60 allows 600 frames.
    for (long i = 0; i < std::lround(limit / frame); ++i) {
      if (done()) return true;
      w.Frame(frame);
    }
    // The last frame may be the one that made it true, so it is asked once more.
    return done();
  }

  GameObject* Object(std::string name, Vec3 at = {}, GameObject* parent = nullptr) {
    // `at` goes to SetPosition, so it is a world position even when there is a parent. That is why
    // MakeStation adds the station's own place to each offset.
    GameObject* o = w.scene.CreateObject(std::move(name), parent);
    o->SetPosition(at);
    return o;
  }

  // A body the zones notice.
  GameObject* Body(const char* tag, Vec3 at = kAway) {
    GameObject* o = Object(tag, at);
    o->SetTag(tag);
    // Kinematic, so that neither gravity nor a collision shifts the body from where StandAt put
    // it.
    o->AddComponent<Rigidbody>()->isKinematic = true;
    o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    return o;
  }

  // Adds a trigger box, which notices bodies without blocking them, and returns it because each
  // station component keeps its own zone in `col`.
  BoxCollider* Zone(GameObject& o) {
    auto* z = o.AddComponent<BoxCollider>();
    z->isTrigger = true;
    z->size = {2, 2, 2};
    return z;
  }

  // Needs a booted world. The player starts at kAway, outside the stations, and one frame runs
  // before the caller gets control back.
  void MakePlayer(int foodCapacity = 10) {
    GameObject* body = Body("Player");
    carry = body->AddComponent<PlayerStackManager>();
    GameObject* model = Object("Model", {}, body);
    playerAnim = model->AddComponent<Animator>();
    player = body->AddComponent<PlayerController>();
    player->moveSpeeds = {5};
    player->stackManager = carry;
    player->_playerAnimator = playerAnim;
    player->handTransform = Object("Hand", {}, body);
    tool = Object("Knife", {}, body);
    tool->SetActive(false);
    // Slot 0 holds no tool, so the knife is tool 1.
    player->tools = {nullptr, tool};
    carry->frontStackTransform = Object("Front", {}, body);
    // Spacing and capacity are stored per kind, so the entries for food boxes are made before the
    // stack is switched to that kind.
    carry->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    carry->PoolBasedCapacities.Set(PoolTypes::FoodBox, foodCapacity);
    carry->SetPoolType(PoolTypes::FoodBox);
    carry->playerStackCollectPeriod = 0.09f;
    w.Frame(frame);
  }

  // A box is added first and given its food second. When AddStack returns false nothing is
  // retyped, so the player may end up with fewer than `n`.
  void GiveToPlayer(PoolTypes food, int n = 1) {
    for (int i = 0; i < n; ++i)
      if (carry->AddStack("FoodBox", carry->gameObject().position(), 1.5f, false, false))
        carry->GiveNewTypeToFoodBox(food);
  }

  // Puts a body somewhere at once. Whatever was moving it stops first: a
  // station leading the player to his place would otherwise pull him back
  // within the frame, before a physics step saw him gone whenever that frame
  // has no step of its own.
  void StandAt(GameObject& body, Vec3 at) {
    w.tweens.KillTweensOf(body);
    body.SetPosition(at);
  }
  // The cook's zone is centred on the station's root; the other two use the same offsets that
  // MakeStation placed them with.
  void StandInCook(GameObject& body, const Station& s) { StandAt(body, s.root->position()); }
  void StandInInput(GameObject& body, const Station& s) { StandAt(body, s.root->position() + kInputOffset); }
  void StandInOutput(GameObject& body, const Station& s) { StandAt(body, s.root->position() + kOutputOffset); }
  void Leave(GameObject& body) { StandAt(body, kAway); }

  // A station of cook C named `name` at `at`, accepting `food` and making
  // plates of `dish`; its first frame has run.
  template <class C>
  Station MakeStation(std::string name, Vec3 at, float cutTime, PoolTypes food = PoolTypes::Potato,
                      PoolTypes dish = PoolTypes::Potato) {
    Station s;
    s.root = Object(std::move(name), at);
    GameObject* inObj = Object("Input", at + kInputOffset, s.root);
    GameObject* outObj = Object("Output", at + kOutputOffset, s.root);
    s.in = inObj->AddComponent<CookStationTakeSM>();
    s.in->col = Zone(*inObj);
    // The input lists what it accepts by name, not by enum value, hence the conversion. `food` is
    // what goes in, `dish` what is made of it.
    s.in->types = {std::string(PoolTypeName(food))};
    s.in->type = dish;
    s.in->baseCount = 1;
    s.in->baseDivider = 1;
    s.inputLabel = Object("Label", {}, inObj)->AddComponent<Text>();
    s.inputSign = Object("Full", {}, inObj);
    s.in->infoText = s.inputLabel;
    s.in->maxVisual = s.inputSign;
    s.out = outObj->AddComponent<CookStationDropSM>();
    s.out->col = Zone(*outObj);
    s.out->index = dish;
    s.out->pvpType = dish;
    s.out->baseCount = 1;
    s.out->baseDivider = 1;
    s.outputLabel = Object("Label", {}, outObj)->AddComponent<Text>();
    s.outputSign = Object("Full", {}, outObj);
    s.out->infoText = s.outputLabel;
    s.out->maxVisual = s.outputSign;
    s.out->PvPPoint = Object("PvPPoint", at + kOutputOffset, s.root);
    s.fire = Object("Fire", at, s.root);
    s.fire->SetActive(false);
    C* cook = s.root->template AddComponent<C>();
    // Kept as the base type; Props finds the concrete type again by casting.
    s.cook = cook;
    cook->col = Zone(*s.root);
    cook->cookStationTake = s.in;
    cook->cookStationDrop = s.out;
    // Half a unit from the centre, still within the cook's zone, so a body led here does not leave
    // the station.
    cook->cuttingPosition = Object("CuttingPosition", at + Vec3{0, 0, 0.5f}, s.root);
    cook->fireObject = s.fire;
    cook->cookVar = 1;
    cook->cutTimes = {cutTime};
    // The recipe's own props go in before the frame below, so the cook never runs a frame without
    // them.
    Props(*s.root, *cook);
    w.Frame(frame);
    return s;
  }

  // Puts boxes straight into the input stack, with no body carrying them there. CheckText is
  // called once, after the last box, and also when none was added.
  void FillInput(Station& s, int n, PoolTypes food = PoolTypes::Potato) {
    for (int i = 0; i < n; ++i)
      if (s.in->AddStack("FoodBox", s.in->gameObject().position(), 1.5f, false, false)) s.in->GiveNewTypeToFoodBox(food);
    s.in->CheckText();
  }

  // The helper waits at kAway until it is stood somewhere. Pass `anim` to get the same animator
  // that the fake hands to a station.
  GameObject* CookHelper(Animator** anim = nullptr) {
    GameObject* body = Body("CookHelper");
    auto* h = body->AddComponent<FakeCookHelper>();
    h->anim = Object("Model", {}, body)->AddComponent<Animator>();
    if (anim) *anim = h->anim.get();
    return body;
  }

  // The front stack has the player's spacing and collect period but room for 5 boxes by default,
  // not 10. It shares the opponent's animator, so carrying and cooking act on one model.
  FakeOpponent* Opponent(PoolTypes line, int frontCapacity = 5) {
    GameObject* body = Body("PvPPlayer");
    auto* o = body->AddComponent<FakeOpponent>();
    o->anim = Object("Model", {}, body)->AddComponent<Animator>();
    auto* front = Object("Front", {}, body)->AddComponent<HelperStack>();
    front->playerStackCollectPeriod = 0.09f;
    front->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    front->PoolBasedCapacities.Set(PoolTypes::FoodBox, frontCapacity);
    front->SetPoolType(PoolTypes::FoodBox);
    front->carrierAnimator = o->anim;
    o->front = front;
    o->line = line;
    return o;
  }

  // The step is stored before the object is made, so it can already be read when the tutorial
  // appears.
  FakeTutorial* Tutorial(int storedStep) {
    w.store->SetInt("CurrentTutorial*", storedStep);
    return Object("Tutorial")->AddComponent<FakeTutorial>();
  }

  // Idle food boxes in the pool.
  int IdleBoxes() const { return pool->SubPool("FoodBox")->childCount(); }

 private:
  // Props of the recipe stations, found by their fields.
  void Props(GameObject& root, Cook& cook);

  // The twelve foods are told apart by their order, so a child inserted in the middle would shift
  // every index after it.
  void FoodBoxTemplate(GameObject* parent) {
    GameObject* t = w.scene.CreateObject("FoodBox", parent);
    t->SetTag("FoodBox");
    t->AddComponent<FoodElementStackManager>();
    for (int i = 0; i < 12; ++i) {
      GameObject* c = w.scene.CreateObject("food" + std::to_string(i), t);
      // Foods 1, 4 and 6 have two looks: raw at child 0, shown, and cooked at child 1, hidden.
      if (i == 1 || i == 4 || i == 6) {
        w.scene.CreateObject("raw", c);
        w.scene.CreateObject("cooked", c)->SetActive(false);
      }
      // The dough mesh lies at {5, 0, 0} from the template, a path At can follow.
      if (i == 5) {
        GameObject* base = w.scene.CreateObject("base", c);
        auto* dough = w.scene.CreateObject("dough", base)->AddComponent<SkinnedMesh>();
        if (meshWeights) dough->blendShapeWeights = {0};
      }
      // Every food starts hidden, so a fresh box shows none until one is switched on.
      c->SetActive(false);
    }
  }

  void PlateTemplate(GameObject* parent) {
    GameObject* t = w.scene.CreateObject("PlateReady", parent);
    t->SetTag("PlateReady");
    auto* parts = t->AddComponent<PlateElementStackManager>();
    for (int i = 0; i < 12; ++i) {
      GameObject* dish = w.scene.CreateObject("dish" + std::to_string(i), t);
      // Dish 4 has one level more than the others: its open look is at {4, 0, 0}, while that of
      // dish 6 is at {6, 0}.
      GameObject* holder = i == 4 ? w.scene.CreateObject("bun", dish) : dish;
      if (i == 4 || i == 6) {
        w.scene.CreateObject("open", holder);
        w.scene.CreateObject("finished", holder)->SetActive(false);
      }
      if (i == 4) {
        // Child 0 is the open look made just above. The parts hang under it, so hiding it hides
        // them too.
        GameObject* open = holder->child(0);
        // Heights are local to the open look. The patty starts on its point at 0.1, while cheese,
        // tomato and top bread start at 1, above their points at 0.2, 0.3 and 0.4.
        auto part = [&](const char* n, Vec3 at) {
          GameObject* o = w.scene.CreateObject(n, open);
          o->SetLocalPosition(at);
          return o;
        };
        parts->patty = part("patty", {0, 0.1f, 0});
        parts->pattyPoint = part("pattyPoint", {0, 0.1f, 0});
        parts->cheese = part("cheese", {0, 1, 0});
        parts->cheesePoint = part("cheesePoint", {0, 0.2f, 0});
        parts->tomato = part("tomato", {0, 1, 0});
        parts->tomatoPoint = part("tomatoPoint", {0, 0.3f, 0});
        parts->topBread = part("topBread", {0, 1, 0});
        parts->topBreadPoint = part("topBreadPoint", {0, 0.4f, 0});
      }
      if (i == 6) {
        parts->mince = w.scene.CreateObject("mince", holder->child(0));
        parts->lavashRenderer = w.scene.CreateObject("lavash", holder->child(0));
        auto* lavash = parts->lavashRenderer->AddComponent<SkinnedMesh>();
        if (meshWeights) lavash->blendShapeWeights = {100};
      }
      dish->SetActive(false);
    }
  }
};

// Tries one cast after another and returns at the first match, so a class derived from another one
// listed here must be tested before its base. A cook that matches none gets no props, and that is
// not an error.
inline void KitchenKit::Props(GameObject& root, Cook& cook) {
  Vec3 at = root.position();
  auto prop = [&](const char* n, Vec3 offset = {}) { return Object(n, at + offset, &root); };
  auto smoke = [&]() {
    auto* fx = prop("Smoke")->AddComponent<ParticleEffect>();
    // Off, so that smoke seen in a test was started by the cook and not by the effect itself.
    fx->playOnAwake = false;
    return fx;
  };
  if (auto* c = dynamic_cast<DrinkCook*>(&cook)) {
    c->blender = prop("Blender");
    c->orangeRenderer = prop("Orange");
    auto* orange = c->orangeRenderer->AddComponent<SkinnedMesh>();
    if (meshWeights) orange->blendShapeWeights = {100};
    c->orangeRenderer->SetActive(false);
    return;
  }
  // The cast also accepts classes derived from SoupShapeCook, so one branch can serve several
  // recipes; the same goes for FryerCook below.
  if (auto* c = dynamic_cast<SoupShapeCook*>(&cook)) {
    c->soupShape = prop("Ladle");
    c->soupShape->SetActive(false);
    return;
  }
  if (auto* c = dynamic_cast<FryerCook*>(&cook)) {
    c->fryerParent = prop("FryerRest");
    // The basket starts under its rest, not directly under the station's root.
    c->fryer = Object("Basket", at, c->fryerParent.get());
    c->fryerJumpPoint = prop("Oil", {0, 1, 0});
    c->helperHandTransform = prop("HelperHand", {0, 1, 1});
    c->fryerHandPos = {0, 0.2f, 0};
    c->fryerNormalPos = {0, 0.5f, 0};
    return;
  }
  // This branch and the next three are alike, but each reaches `smoke` through its own concrete
  // type.
  if (auto* c = dynamic_cast<MeatCook*>(&cook)) {
    c->smoke = smoke();
    return;
  }
  if (auto* c = dynamic_cast<BurgerCook*>(&cook)) {
    c->smoke = smoke();
    return;
  }
  if (auto* c = dynamic_cast<PepperCook*>(&cook)) {
    c->smoke = smoke();
    return;
  }
  if (auto* c = dynamic_cast<TacoCook*>(&cook)) {
    c->smoke = smoke();
    return;
  }
  if (auto* c = dynamic_cast<PizzaCook*>(&cook)) {
    c->pizzaOvenDoor = prop("Door");
    c->pizzaInsidePosition = prop("Inside", {0, 1, -0.5f});
    c->pizzaOutsidePosition = prop("Outside", {0, 1, 0.5f});
    // Placed exactly where its parent is, so its local offset is zero.
    c->pizza = Object("Baked", at + Vec3{0, 1, -0.5f}, c->pizzaInsidePosition.get());
    c->pizza->SetActive(false);
    return;
  }
  if (auto* c = dynamic_cast<QuesedillaCook*>(&cook)) {
    c->cookerLid = prop("Lid");
    // Set locally, so the quarter turn is measured from the station's own rotation.
    c->cookerLid->SetLocalEulerAngles({0, 0, -90});
    return;
  }
}

}  // namespace bistro::testkit
