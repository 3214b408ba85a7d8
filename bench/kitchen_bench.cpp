// A kitchen in full swing: one station of each of the twelve recipes, the
// chopping board worked by the player and the others by cook helpers, with
// the player's carry stacks full. Inputs are kept stocked and outputs drained
// as delivering and collecting would, so every station keeps cooking and the
// chains that finish a plate (oven, press, burger and taco assembly) keep
// overlapping the next item.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "frame/pool.h"
#include "kitchen/recipes/broccoli_cook.h"
#include "kitchen/recipes/burger_cook.h"
#include "kitchen/recipes/chips_cook.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/cook_station_take_sm.h"
#include "kitchen/recipes/drink_cook.h"
#include "kitchen/recipes/meat_cook.h"
#include "kitchen/recipes/mexican_soup_cook.h"
#include "kitchen/recipes/nachos_cook.h"
#include "kitchen/recipes/pepper_cook.h"
#include "kitchen/recipes/pizza_cook.h"
#include "kitchen/recipes/quesedilla_cook.h"
#include "kitchen/recipes/soup_cook.h"
#include "kitchen/station_workers.h"
#include "kitchen/recipes/taco_cook.h"
#include "platform/present/animator.h"
#include "platform/physics/collider.h"
#include "platform/present/particles.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/skinned_mesh.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "player/player_stack_manager.h"

namespace bistro {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BenchCookHelper : public Component, public CookStationHelper {
  BISTRO_COMPONENT(BenchCookHelper)
 public:
  Ref<Animator> anim;
  Animator* CookingAnimator() override { return anim.get(); }
  float CookingAnimSpeed() const override { return 1.0f; }
};

struct Line {
  CookStationTakeSM* in = nullptr;
  CookStationDropSM* out = nullptr;
  PoolTypes food = PoolTypes::Potato;
  long long collected = 0;  // plates taken off the output

  void Stock() {
    while (in->count() < 2)
      if (in->AddStack("FoodBox", in->gameObject().position(), 1.5f, false, false)) in->GiveNewTypeToFoodBox(food);
  }
  void Collect(Pool& pool) {
    if (out->count() < out->maxCapacity - 2) return;
    pool.SendBack(out->RemoveStack());
    out->CheckText();
    ++collected;
  }
};

class Kitchen {
 public:
  World w;
  Pool* pool = nullptr;
  PlayerStackManager* carry = nullptr;
  std::vector<Line> lines;

  Kitchen() {
    w.scene.BeginLoading();
    GameObject* p = Object("Pool", {0, -50, 0});
    FoodBoxTemplate(p);
    PlateTemplate(p);
    pool = p->AddComponent<Pool>();
    w.Boot();
    MakePlayer();
    // The player works the chopping board; everything else has a helper.
    Station<BroccoliCook>("ChopCut", PoolTypes::Tomato, PoolTypes::Tomato, false);
    Station<BurgerCook>("Burger", PoolTypes::Meat, PoolTypes::Hamburger);
    Station<ChipsCook>("Chips", PoolTypes::Potato, PoolTypes::Potato);
    Station<DrinkCook>("Drink", PoolTypes::Orange, PoolTypes::Orange);
    Station<MeatCook>("Meat", PoolTypes::Meat, PoolTypes::Meat);
    Station<MexicanSoupCook>("MexicanSoup", PoolTypes::Tomato, PoolTypes::MexicanSoup);
    Station<NachosCook>("Nachos", PoolTypes::Potato, PoolTypes::Nachos);
    Station<PepperCook>("Pepper", PoolTypes::Pepper, PoolTypes::Pepper);
    Station<PizzaCook>("Pizza", PoolTypes::Pizza, PoolTypes::Pizza);
    Station<QuesedillaCook>("Quesedilla", PoolTypes::Tomato, PoolTypes::Quesedilla);
    Station<SoupCook>("Soup", PoolTypes::Tomato, PoolTypes::Tomato);
    Station<TacoCook>("Taco", PoolTypes::Taco, PoolTypes::Taco);
  }

  // One frame of play: the stations' stocks looked after, then the frame.
  void Frame() {
    for (Line& l : lines) {
      l.Stock();
      l.Collect(*pool);
    }
    w.Frame(kFrame);
  }

  // Every pooled box and plate through its first showing, as a loading
  // screen would: the components of a pooled object and of its dish models
  // start the first time they are shown, which is a cost of its own.
  void WarmPool(const char* kind) {
    GameObject* idle = pool->SubPool(kind);
    std::vector<GameObject*> taken;
    while (idle->childCount() > 1) {
      GameObject* o = pool->Get(kind);
      for (GameObject* model : o->children()) model->SetActive(true);
      taken.push_back(o);
    }
    w.Frame(kFrame);
    for (GameObject* o : taken) pool->SendBack(o);
  }

  long long Collected() const {
    long long n = 0;
    for (const Line& l : lines) n += l.collected;
    return n;
  }
  bool EveryStationServed() const {
    for (const Line& l : lines)
      if (l.collected == 0) return false;
    return true;
  }

 private:
  float x_ = 0;

  GameObject* Object(std::string name, Vec3 at = {}, GameObject* parent = nullptr) {
    GameObject* o = w.scene.CreateObject(std::move(name), parent);
    o->SetPosition(at);
    return o;
  }

  GameObject* Body(const char* tag, Vec3 at) {
    GameObject* o = Object(tag, at);
    o->SetTag(tag);
    o->AddComponent<Rigidbody>()->isKinematic = true;
    o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    return o;
  }

  BoxCollider* Zone(GameObject& o) {
    auto* z = o.AddComponent<BoxCollider>();
    z->isTrigger = true;
    z->size = {2, 2, 2};
    return z;
  }

  void MakePlayer() {
    GameObject* body = Body("Player", {-20, 0, 0});
    carry = body->AddComponent<PlayerStackManager>();
    auto* player = body->AddComponent<PlayerController>();
    player->moveSpeeds = {5};
    player->stackManager = carry;
    player->_playerAnimator = Object("Model", {}, body)->AddComponent<Animator>();
    player->handTransform = Object("Hand", {}, body);
    GameObject* knife = Object("Knife", {}, body);
    knife->SetActive(false);
    player->tools = {nullptr, knife};
    carry->frontStackTransform = Object("Front", {}, body);
    carry->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    carry->PoolBasedCapacities.Set(PoolTypes::FoodBox, 12);
    carry->SetPoolType(PoolTypes::FoodBox);
    carry->playerStackCollectPeriod = 0.09f;
    w.Frame(kFrame);
    for (int i = 0; i < 12; ++i) {
      if (carry->AddStack("FoodBox", body->position(), 1.5f, false, false))
        carry->GiveNewTypeToFoodBox(PoolTypes::Watermelon);
      if (carry->AddFrontStack("PlateReady", body->position(), false))
        carry->GiveNewFrontTypeToReadyFood(PoolTypes::Meat, 0, false);
    }
  }

  template <class C>
  void Station(const char* name, PoolTypes food, PoolTypes dish, bool helper = true) {
    Vec3 at{x_, 0, 0};
    x_ += 10;
    GameObject* root = Object(name, at);
    GameObject* inObj = Object("Input", at + Vec3{0, 0, 4}, root);
    GameObject* outObj = Object("Output", at + Vec3{0, 0, -4}, root);
    auto* in = inObj->AddComponent<CookStationTakeSM>();
    in->col = Zone(*inObj);
    in->types = {std::string(PoolTypeName(food))};
    in->type = dish;
    in->infoText = Object("Label", {}, inObj)->AddComponent<Text>();
    in->maxVisual = Object("Full", {}, inObj);
    auto* out = outObj->AddComponent<CookStationDropSM>();
    out->col = Zone(*outObj);
    out->index = dish;
    out->infoText = Object("Label", {}, outObj)->AddComponent<Text>();
    out->maxVisual = Object("Full", {}, outObj);
    GameObject* fire = Object("Fire", at, root);
    fire->SetActive(false);
    C* cook = root->template AddComponent<C>();
    cook->col = Zone(*root);
    cook->cookStationTake = in;
    cook->cookStationDrop = out;
    cook->cuttingPosition = Object("CuttingPosition", at, root);
    cook->fireObject = fire;
    cook->cookVar = 1;
    cook->cutTimes = {0.5f};
    Props(*root, *cook);
    lines.push_back({in, out, food});
    w.Frame(kFrame);
    // The player only starts at a station whose input holds a box.
    lines.back().Stock();
    if (helper) {
      GameObject* body = Body("CookHelper", at);
      body->AddComponent<BenchCookHelper>()->anim = Object("Model", {}, body)->AddComponent<Animator>();
    } else {
      carry->gameObject().SetPosition(at);
    }
    w.Frame(kFrame);
  }

  void Props(GameObject& root, Cook& cook) {
    Vec3 at = root.position();
    auto prop = [&](const char* n, Vec3 offset = {}) { return Object(n, at + offset, &root); };
    auto smoke = [&] {
      auto* fx = prop("Smoke")->AddComponent<ParticleEffect>();
      fx->playOnAwake = false;
      return fx;
    };
    if (auto* c = dynamic_cast<DrinkCook*>(&cook)) {
      c->blender = prop("Blender");
      c->orangeRenderer = prop("Orange");
      c->orangeRenderer->AddComponent<SkinnedMesh>()->blendShapeWeights = {100};
    } else if (auto* soup = dynamic_cast<SoupShapeCook*>(&cook)) {
      soup->soupShape = prop("Ladle");
    } else if (auto* fryer = dynamic_cast<FryerCook*>(&cook)) {
      fryer->fryerParent = prop("FryerRest");
      fryer->fryer = Object("Basket", at, fryer->fryerParent.get());
      fryer->fryerJumpPoint = prop("Oil", {0, 1, 0});
      fryer->helperHandTransform = prop("HelperHand", {0, 1, 1});
    } else if (auto* meat = dynamic_cast<MeatCook*>(&cook)) {
      meat->smoke = smoke();
    } else if (auto* burger = dynamic_cast<BurgerCook*>(&cook)) {
      burger->smoke = smoke();
    } else if (auto* pepper = dynamic_cast<PepperCook*>(&cook)) {
      pepper->smoke = smoke();
    } else if (auto* taco = dynamic_cast<TacoCook*>(&cook)) {
      taco->smoke = smoke();
    } else if (auto* pizza = dynamic_cast<PizzaCook*>(&cook)) {
      pizza->pizzaOvenDoor = prop("Door");
      pizza->pizzaInsidePosition = prop("Inside", {0, 1, -0.5f});
      pizza->pizzaOutsidePosition = prop("Outside", {0, 1, 0.5f});
      pizza->pizza = Object("Baked", at + Vec3{0, 1, -0.5f}, pizza->pizzaInsidePosition.get());
      pizza->pizza->SetActive(false);
    } else if (auto* press = dynamic_cast<QuesedillaCook*>(&cook)) {
      press->cookerLid = prop("Lid");
    }
  }

  // A food box holds one model per food; meat, burger and taco have a raw
  // and a cooked state, and the pizza its dough mesh.
  void FoodBoxTemplate(GameObject* parent) {
    GameObject* t = Object("FoodBox", {}, parent);
    t->SetTag("FoodBox");
    t->AddComponent<FoodElementStackManager>();
    for (int i = 0; i < 12; ++i) {
      GameObject* c = Object("food" + std::to_string(i), {}, t);
      if (i == 1 || i == 4 || i == 6) {
        Object("raw", {}, c);
        Object("cooked", {}, c)->SetActive(false);
      }
      if (i == 5) Object("dough", {}, Object("base", {}, c))->AddComponent<SkinnedMesh>()->blendShapeWeights = {0};
      c->SetActive(false);
    }
  }

  // A plate holds one model per dish; the burger and taco have their parts.
  void PlateTemplate(GameObject* parent) {
    GameObject* t = Object("PlateReady", {}, parent);
    t->SetTag("PlateReady");
    auto* parts = t->AddComponent<PlateElementStackManager>();
    for (int i = 0; i < 12; ++i) {
      GameObject* dish = Object("dish" + std::to_string(i), {}, t);
      GameObject* holder = i == 4 ? Object("bun", {}, dish) : dish;
      if (i == 4 || i == 6) {
        Object("open", {}, holder);
        Object("finished", {}, holder)->SetActive(false);
      }
      if (i == 4) {
        GameObject* open = holder->child(0);
        parts->patty = Object("patty", {}, open);
        parts->pattyPoint = Object("pattyPoint", {0, 0.1f, 0}, open);
        parts->cheese = Object("cheese", {}, open);
        parts->cheesePoint = Object("cheesePoint", {0, 0.2f, 0}, open);
        parts->tomato = Object("tomato", {}, open);
        parts->tomatoPoint = Object("tomatoPoint", {0, 0.3f, 0}, open);
        parts->topBread = Object("topBread", {}, open);
        parts->topBreadPoint = Object("topBreadPoint", {0, 0.4f, 0}, open);
      }
      if (i == 6) {
        parts->mince = Object("mince", {}, holder->child(0));
        parts->lavashRenderer = Object("lavash", {}, holder->child(0));
        parts->lavashRenderer->AddComponent<SkinnedMesh>()->blendShapeWeights = {100};
      }
      dish->SetActive(false);
    }
  }
};

// Argument 0: a pool fresh from loading, so objects still meet their first
// use now and then; 1: every pooled box and plate shown once beforehand.
// What allocates at all is a first use (a plate's burger holder taking its
// first patty grows its child list once) and the headless haptics log.
void BM_KitchenFrameAllStationsWorking(benchmark::State& state) {
  Kitchen k;
  if (state.range(0) != 0) {
    k.WarmPool("FoodBox");
    k.WarmPool("PlateReady");
  }
  // Twenty seconds of play: every station has made plates and the chains of
  // one item overlap the next.
  for (int i = 0; i < 1200; ++i) k.Frame();
  if (!k.EveryStationServed()) {
    state.SkipWithError("a station made no plate");
    return;
  }
  const std::size_t allocs = bench::AllocationCount();
  const long long plates = k.Collected();
  for (auto _ : state) k.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocs), benchmark::Counter::kAvgIterations);
  state.counters["plates/frame"] =
      benchmark::Counter(static_cast<double>(k.Collected() - plates), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KitchenFrameAllStationsWorking)->ArgName("warmPool")->Arg(0)->Arg(1);

}  // namespace
}  // namespace bistro
