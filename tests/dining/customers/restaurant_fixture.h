#pragma once
// The restaurant of scenes/customers.json, loaded for a test: the customer
// pool, the wave controller, the entry path past the tray station and three
// stocked counters, two tables of two seats, the dinner zone, the money pile
// in the exit gap and the exit. A test may change the scene before it boots.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dining/customers/costumer_controller_v.h"
#include "dining/customers/costumer_new.h"
#include "dining/customers/costumer_pool.h"
#include "dining/dinner/dinner_manager.h"
#include "dining/orders/service_manager.h"
#include "dining/tables/table_manager.h"
#include "platform/core/world.h"
#include "platform/data/scene_file.h"

namespace bistro::customers_testing {

struct Restaurant {
  static constexpr float kFrame = 1.0f / 64.0f;

  World w;
  // Another test of the binary may provide its own dinner; here the scene's
  // dinner manager answers.
  Seam<DinnerEvents>::Override dinnerSeam{[]() -> DinnerEvents* { return DinnerManager::Instance(); }};
  CostumerControllerV* controller = nullptr;
  CostumerPool* pool = nullptr;
  ServiceManager* orders = nullptr;
  TableManager* tables = nullptr;
  GameObject* player = nullptr;

  Restaurant() = default;
  Restaurant(const Restaurant&) = delete;
  Restaurant& operator=(const Restaurant&) = delete;

  // Loads the scene, lets `change` edit it, and boots it.
  void Load(const std::function<void()>& change = {}, uint64_t seed = 1) {
    w.random.Seed(seed);
    SceneError error;
    ASSERT_TRUE(LoadSceneFile(w, "scenes/customers.json", error)) << error.ToString();
    controller = Find("Restaurant/Customers")->GetComponent<CostumerControllerV>();
    pool = Find("CustomerPool")->GetComponent<CostumerPool>();
    orders = Find("Restaurant/Dining/Orders")->GetComponent<ServiceManager>();
    tables = Find("Restaurant/Dining/TableManager")->GetComponent<TableManager>();
    player = Find("Player");
    if (change) change();
    w.Boot();
  }

  GameObject* Find(std::string_view path) const {
    GameObject* o = w.scene.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  double Now() const { return w.time.time; }
  void Run(float seconds) {
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n; ++i) w.Frame(kFrame);
  }
  bool RunUntil(const std::function<bool()>& done, float limit) {
    for (long i = 0; i < std::lround(limit / kFrame); ++i) {
      if (done()) return true;
      w.Frame(kFrame);
    }
    return done();
  }

  // The player stands still in the dinner zone until the dinner starts.
  bool StartDinner(float limit = 10) {
    player->SetPosition(Find("Restaurant/Dining/DinnerZone")->position());
    bool started = RunUntil([&] { return DinnerManager::Instance()->OnDinner(); }, limit);
    player->SetPosition({4, 0, 0});
    return started;
  }
  bool OnDinner() const { return DinnerManager::Instance()->OnDinner(); }

  std::vector<CostumerNew*> Wave() const {
    std::vector<CostumerNew*> out;
    for (const Ref<CostumerNew>& r : controller->costumers)
      if (CostumerNew* c = r.get()) out.push_back(c);
    return out;
  }
  int InPlay() const { return static_cast<int>(pool->costumers.size()) - pool->idleCount(); }

  int LogLinesWith(std::string_view text) const {
    int n = 0;
    for (const LogLine& l : w.log.lines())
      if (l.text.find(text) != std::string::npos) ++n;
    return n;
  }
  // Every "Customer Count: n" logged so far, in order.
  std::vector<int> WaveSizes() const {
    std::vector<int> out;
    const std::string key = "Customer Count: ";
    for (const LogLine& l : w.log.lines())
      if (l.text.rfind(key, 0) == 0) out.push_back(std::stoi(std::string(l.text.substr(key.size()))));
    return out;
  }
};

class RestaurantFixture : public ::testing::Test, public Restaurant {
 protected:
  using Restaurant::Run;
};

}  // namespace bistro::customers_testing
