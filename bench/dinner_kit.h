#pragma once
// Dinners played by the game's own rules, for the frame benchmarks. The scene
// is loaded by the runner's own loading step, as `bistro run` loads it; the
// cook goes round the room as a player would (teleported from stop to stop,
// standing still at each as long as the stop has work: crate, station input,
// the station itself where no helper cooks, station output, counter, tables
// holding dirty trays, the dishwasher, tray pile, service line, money piles,
// the dinner zone when a wave waits); and only the frames of dinners in play
// are timed, each split into logic, physics and navigation, with the heap
// allocations made inside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "dining/counters/dish_intake.h"
#include "dining/counters/service_area_sm.h"
#include "dining/customers/costumer_controller_v.h"
#include "dining/dinner/dinner_area.h"
#include "dining/dinner/dinner_manager.h"
#include "frame/money_manager.h"
#include "kitchen/cook.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/cook_station_take_sm.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "player/player_stack_manager.h"
#include "runner/runner.h"
#include "runner/store_value.h"
#include "stacks/dishwasher_stack_manager.h"
#include "stacks/food_stack_manager.h"
#include "stacks/money_stack_manager.h"
#include "stacks/table_stack_manager.h"
#include "stacks/trash_take_stack_manager.h"
#include "stacks/tray_stack_manager.h"
#include "stacks/tray_take_stack_manager.h"

#ifndef BISTRO_SOURCE_DIR
#error "the benchmarks find their scenes below BISTRO_SOURCE_DIR"
#endif

namespace bistro::bench {

inline constexpr float kDinnerFrameTime = 1.0f / 60.0f;

inline std::string ScenePath(const char* relative) { return std::string(BISTRO_SOURCE_DIR) + "/" + relative; }

// The cook's round, found in the scene: for every station whose input and
// output are open, the crate of its food, the input, the output and the
// counter of its dish; then every table holding dirty trays and the
// dishwasher, every money pile, and the trash if anything is still carried;
// the dinner zone whenever a wave waits and the tray pile and the service
// line whenever the line runs short come first.
class CookRound {
 public:
  explicit CookRound(World& w) : w_(w) {}

  void Plan() {
    // Planned again every round, into buffers kept between rounds: the cook
    // makes no allocation of his own among the frames measured.
    stops_.clear();
    inputs_.clear();
    outputs_.clear();
    crates_.clear();
    counters_.clear();
    piles_.clear();
    tables_.clear();
    cooks_.clear();
    w_.scene.FindObjectsOfType(inputs_);
    w_.scene.FindObjectsOfType(outputs_);
    w_.scene.FindObjectsOfType(crates_);
    w_.scene.FindObjectsOfType(counters_);
    w_.scene.FindObjectsOfType(piles_);
    w_.scene.FindObjectsOfType(tables_);
    w_.scene.FindObjectsOfType(cooks_);
    for (CookStationTakeSM* in : inputs_) {
      GameObject* station = in->gameObject().parent();
      CookStationDropSM* out = nullptr;
      for (CookStationDropSM* o : outputs_)
        if (o->gameObject().parent() == station) out = o;
      if (!out) continue;
      for (FoodStackManager* crate : crates_)
        if (in->Accepts(crate->type)) {
          Add(Stop::Crate, crate);
          break;
        }
      Add(Stop::Input, in);
      for (Cook* cook : cooks_)
        if (cook->gameObject().parent() == station) Add(Stop::Cook, cook);
      Add(Stop::Output, out);
      for (ServiceAreaSM* c : counters_)
        if (c->type == out->index) Add(Stop::Counter, c);
    }
    pile_ = w_.scene.FindObjectOfType<TrayStackManager>();
    line_ = w_.scene.FindObjectOfType<TrayTakeStackManager>();
    // Dirty trays left on the tables go to the dishwasher, table by table.
    for (TableStackManager* table : tables_) Add(Stop::Table, table);
    Add(Stop::Dishwasher, w_.scene.FindObjectOfType<DishwasherStackManager>());
    for (MoneyStackManager* pile : piles_) Add(Stop::Money, pile);
    dinnerZone_ = w_.scene.FindObjectOfType<DinnerArea>();
    customers_ = w_.scene.FindObjectOfType<CostumerControllerV>();
    dinner_ = w_.scene.FindObjectOfType<DinnerManager>();
    Add(Stop::Trash, w_.scene.FindObjectOfType<TrashTakeStackManager>());
    next_ = 0;
    left_ = 0;
  }

  std::size_t stops() const { return stops_.size(); }

  // Before each frame: the cook stays while its stop has work, else moves on.
  void Step() {
    PlayerController* pc = PlayerController::Instance();
    if (!pc || stops_.empty()) return;
    PlayerStackManager& carry = *pc->stackManager;
    if (left_ > 0 && !Done(carry)) {
      --left_;
      ++stayed_;
      return;
    }
    // Trays first whenever the service line holds fewer than the wave needs,
    // has room, and his back is free, as a player would: a guest who finds no tray
    // turns back, and the line keeps every tray brought to it, so more would
    // only pile up there.
    if (trayRun_ == TrayRun::ToLine) {
      trayRun_ = TrayRun::None;
      GoTo(*pc, {Stop::TrayLine, line_});
      return;
    }
    const bool traysShort = pile_ && line_ && line_->count() < TraysWanted() && line_->hasRoom();
    if (traysShort && carry.count() == 0) {
      trayRun_ = TrayRun::ToLine;
      GoTo(*pc, {Stop::TrayPile, pile_});
      return;
    }
    // Then a waiting wave, once the line holds its trays or the pile has
    // none left to give.
    if (dinnerZone_ && customers_ && customers_->readyToDinner && !(traysShort && pile_->count() > 0)) {
      GoTo(*pc, {Stop::DinnerZone, dinnerZone_});
      return;
    }
    for (std::size_t tries = 0; tries < stops_.size(); ++tries) {
      const Stop s = stops_[next_];
      next_ = (next_ + 1) % stops_.size();
      if (next_ == 0) Plan();  // what is open may have changed
      if (!Wanted(s, carry)) continue;
      GoTo(*pc, s);
      return;
    }
  }

 private:
  struct Stop {
    enum Kind { Crate, Input, Cook, Output, Counter, Table, Dishwasher, TrayPile, TrayLine, Money, DinnerZone, Trash } kind;
    Component* where;
  };
  static constexpr int kLongestStay = 150;  // frames
  static constexpr int kLongestCooking = 480;  // frames: a few items, then the round goes on
  static constexpr int kShortestStay = 12;  // frames: long enough for a zone to notice the cook
  static constexpr int kFewTrays = 8;

  enum class TrayRun { None, ToLine };

  // A tray for every guest of the wave, and a few over.
  int TraysWanted() const {
    const int wave = customers_ ? static_cast<int>(customers_->costumers.size()) : 0;
    return std::max(kFewTrays, wave + 2);
  }

  void GoTo(PlayerController& pc, Stop s) {
    here_ = s;
    pc.gameObject().SetPosition(s.where->gameObject().position());
    left_ = s.kind == Stop::Cook ? kLongestCooking : kLongestStay;
    stayed_ = 0;
  }

  void Add(Stop::Kind kind, Component* where) {
    if (where) stops_.push_back({kind, where});
  }

  bool Wanted(const Stop& s, const PlayerStackManager& carry) const {
    switch (s.kind) {
      case Stop::Trash: return carry.count() > 0;
      case Stop::Crate: return carry.count() == 0;
      // He works the stations no helper works, while their input holds boxes.
      case Stop::Cook: {
        auto* cook = static_cast<Cook*>(s.where);
        const CookStationTakeSM* in = cook->cookStationTake.get();
        return !cook->isHelperInside && cook->playerWorkable() && in && in->count() > 0;
      }
      case Stop::Table: return carry.count() == 0 && static_cast<StackManager*>(s.where)->count() > 0;
      case Stop::Dishwasher: return carry.count() > 0;
      case Stop::Input: return carry.count() > 0;
      case Stop::Output: return carry.hasFrontCapacity() && static_cast<StackManager*>(s.where)->count() > 0;
      case Stop::Counter: {
        auto* counter = static_cast<ServiceAreaSM*>(s.where);
        if (counter->count() >= counter->maxCapacity) return false;
        for (const ObjRef& plate : carry.frontStacks)
          if (plate && DishKindOf(*plate) == counter->type) return true;
        return false;
      }
      case Stop::Money: return static_cast<StackManager*>(s.where)->count() > 0;
      default: return true;
    }
  }

  bool Done(const PlayerStackManager& carry) const {
    if (stayed_ < kShortestStay) return false;
    const Stop& s = here_;
    switch (s.kind) {
      case Stop::Crate:
      case Stop::TrayPile: return !carry.hasCapacity();
      case Stop::Table: return !carry.hasCapacity() || static_cast<StackManager*>(s.where)->count() == 0;
      case Stop::Dishwasher: return carry.count() == 0;
      case Stop::Input:
      case Stop::TrayLine:
      case Stop::Trash: return carry.count() == 0;
      case Stop::Cook: {
        auto* cook = static_cast<Cook*>(s.where);
        const CookStationTakeSM* in = cook->cookStationTake.get();
        const CookStationDropSM* out = cook->cookStationDrop.get();
        return !in || !out || (in->count() == 0 && cook->canCut) || !out->hasCapacity();
      }
      case Stop::Output: return !carry.hasFrontCapacity() || static_cast<StackManager*>(s.where)->count() == 0;
      case Stop::Counter: return carry.frontCount() == 0;
      case Stop::Money: return static_cast<StackManager*>(s.where)->count() == 0;
      case Stop::DinnerZone: return dinner_ && dinner_->OnDinner();
    }
    return true;
  }

  World& w_;
  std::vector<Stop> stops_;
  std::vector<CookStationTakeSM*> inputs_;
  std::vector<CookStationDropSM*> outputs_;
  std::vector<FoodStackManager*> crates_;
  std::vector<ServiceAreaSM*> counters_;
  std::vector<MoneyStackManager*> piles_;
  std::vector<TableStackManager*> tables_;
  std::vector<Cook*> cooks_;
  TrayStackManager* pile_ = nullptr;
  TrayTakeStackManager* line_ = nullptr;
  TrayRun trayRun_ = TrayRun::None;
  DinnerArea* dinnerZone_ = nullptr;
  CostumerControllerV* customers_ = nullptr;
  DinnerManager* dinner_ = nullptr;
  Stop here_{Stop::Trash, nullptr};
  std::size_t next_ = 0;
  int left_ = 0, stayed_ = 0;
};

// One world playing dinners: loaded, booted, the cook on his round.
class DinnerPlay {
 public:
  std::unique_ptr<World> w = std::make_unique<World>();
  FrameTimings timings;
  CookRound cook{*w};
  DinnerManager* dinner = nullptr;
  CostumerControllerV* customers = nullptr;
  int dinnersEnded = 0;

  // The problem, or empty: the scene through the runner's loading step, the
  // stored values put in before the game starts, as `--store` does.
  std::string Load(const std::string& scenePath, const std::vector<StoreSetting>& store = {}) {
    Script none;
    std::ostringstream err;
    if (!LoadRunWorld(*w, none, "", scenePath, 1, err)) return err.str();
    for (const StoreSetting& s : store) PutStoreValue(*w->store, s.key, s.value);
    w->Boot();
    w->timings = &timings;
    w->Frame(kDinnerFrameTime);
    dinner = w->scene.FindObjectOfType<DinnerManager>();
    customers = w->scene.FindObjectOfType<CostumerControllerV>();
    if (!dinner || !customers) return "the scene has no dinner manager or customer controller";
    cook.Plan();
    return {};
  }

  void Frame() {
    cook.Step();
    const bool wasOn = dinner->OnDinner();
    w->Frame(kDinnerFrameTime);
    if (wasOn && !dinner->OnDinner()) ++dinnersEnded;
  }

  // Plays until `n` dinners have ended; false if they take longer than `seconds`.
  bool PlayDinners(int n, double seconds) {
    for (long long f = 0; dinnersEnded < n; ++f) {
      if (static_cast<double>(f) * kDinnerFrameTime > seconds) return false;
      Frame();
    }
    return true;
  }
};

namespace detail {
inline double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}
}  // namespace detail

// Times frames of dinners in play, one an iteration (manual time), after
// `warmDinners` whole dinners have been played: the frames between dinners
// (the next wave walking up, waiting for the cook at the dinner zone) are
// played untimed. Counters: the median frame and the medians of its logic,
// physics and navigation parts, in microseconds; heap allocations per
// frame; the guests of the wave still in play, on average.
inline void MeasureDinnerFrames(benchmark::State& state, DinnerPlay& play, int warmDinners) {
  if (!play.PlayDinners(warmDinners, 60.0 * 30)) {
    state.SkipWithError("the dinners did not end: the cook's round or the scene is stuck");
    return;
  }
  const auto n = static_cast<std::size_t>(state.max_iterations);
  std::vector<double> frame, logic, physics, navigation;
  frame.reserve(n);
  logic.reserve(n);
  physics.reserve(n);
  navigation.reserve(n);
  std::size_t allocations = 0, guests = 0, framesAllocating = 0;
  const int dinnersBefore = play.dinnersEnded;
  const int moneyBefore = MoneyManager::money();
  for (auto _ : state) {
    while (!play.dinner->OnDinner()) play.Frame();
    play.cook.Step();
    play.timings = {};
    const std::size_t heapBefore = AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    play.w->Frame(kDinnerFrameTime);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::size_t made = AllocationCount() - heapBefore;
    allocations += made;
    framesAllocating += made ? 1 : 0;
    if (!play.dinner->OnDinner()) ++play.dinnersEnded;
    state.SetIterationTime(s);
    frame.push_back(s * 1e6);
    physics.push_back(play.timings.physics * 1e6);
    navigation.push_back(play.timings.navigation * 1e6);
    logic.push_back(std::max(0.0, s - play.timings.physics - play.timings.navigation) * 1e6);
    guests += play.customers->costumers.size();
  }
  const double frames = static_cast<double>(frame.empty() ? 1 : frame.size());
  state.counters["median_us"] = detail::Median(frame);
  state.counters["logic_us"] = detail::Median(logic);
  state.counters["physics_us"] = detail::Median(physics);
  state.counters["nav_us"] = detail::Median(navigation);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["allocFrames"] = static_cast<double>(framesAllocating);
  state.counters["guests"] = static_cast<double>(guests) / frames;
  const int dinners = play.dinnersEnded - dinnersBefore;
  state.counters["dinners"] = static_cast<double>(dinners);
  // What the cook collected from the money piles, by dinner: the guests were served and paid.
  state.counters["money/dinner"] =
      static_cast<double>(MoneyManager::money() - moneyBefore) / static_cast<double>(dinners ? dinners : 1);
}

}  // namespace bistro::bench
