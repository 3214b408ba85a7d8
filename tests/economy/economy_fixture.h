#pragma once
// A world with the wallet, the purchase log, the dust and a player body that
// walks in and out of purchase zones, one physics step per frame. A restart
// carries the store over into a fresh world.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/ownership.h"
#include "frame/event_manager.h"
#include "frame/money_manager.h"
#include "frame/particle_manager.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "player/player_controller.h"

namespace bistro::economy_testing {

class EconomyFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // one physics step per frame
  static constexpr Vec3 kAway{50, 0, 50};

  std::unique_ptr<World> world_ = std::make_unique<World>();
  World& w() { return *world_; }
  GameObject* player = nullptr;
  GameObject* content = nullptr;  // the purchase log's entries
  GameObject* dust = nullptr;     // the dust template

  // Builds the frame of the scene with `money` in the wallet; `more` adds
  // objects before loading ends.
  template <class More>
  void Build(int money, More&& more) {
    if (money >= 0) w().store->SetInt("money", money);  // below 0: the stored balance stays
    w().scene.BeginLoading();
    w().scene.CreateObject("Wallet")->AddComponent<MoneyManager>();
    GameObject* log = w().scene.CreateObject("EventLog");
    GameObject* entry = w().scene.CreateObject("Entry", log);
    w().scene.CreateObject("Label", entry)->AddComponent<Text>();
    content = w().scene.CreateObject("Content", log);
    auto* events = log->AddComponent<EventManager>();
    events->entryTemplate = entry;
    events->contentTransform = content;
    GameObject* particles = w().scene.CreateObject("Particles");
    dust = w().scene.CreateObject("Dust", particles);
    dust->SetActive(false);
    particles->AddComponent<ParticleManager>()->dustParticle = dust;
    player = w().scene.CreateObject("Player");
    player->SetTag("Player");
    player->SetPosition(kAway);
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.5f};
    auto* pc = player->AddComponent<PlayerController>();
    pc->moveSpeeds = {5};
    pc->_playerAnimator = w().scene.CreateObject("Model", player)->AddComponent<Animator>();
    more();
    w().Boot();
    w().Frame(kStep);
  }

  // A zone at `at` with its item, floor marker, labels, ring and landing point.
  template <class T = Ownership>
  T* Zone(std::string name, Vec3 at, int price, int level = 0) {
    GameObject* o = w().scene.CreateObject(std::move(name));
    o->SetPosition(at);
    auto* trigger = o->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {2, 2, 2};
    auto* zone = o->AddComponent<T>();
    zone->openAmount = price;
    zone->currentLevel = level;
    zone->OwnershipEventName = o->name();
    zone->objectName = "Stove";
    GameObject* item = w().scene.CreateObject("Item", o);
    item->SetLocalScale({0.2f, 0.2f, 0.2f});
    item->SetActive(false);
    zone->root = item;
    GameObject* ui = w().scene.CreateObject("UI", o);
    zone->uiRoot = ui;
    zone->openingAmountTxt = w().scene.CreateObject("Price", ui)->AddComponent<WorldText>();
    zone->nameText = w().scene.CreateObject("Name", ui)->AddComponent<WorldText>();
    zone->filledIMG = w().scene.CreateObject("Ring", ui)->AddComponent<Image>();
    GameObject* landing = w().scene.CreateObject("Landing", o);
    landing->SetLocalPosition({0, 0, -3});
    zone->afterUnlockPoint = landing;
    zone->dustPoint = item;
    zone->dustScale = {2, 2, 2};
    return zone;
  }

  void Run(float seconds) {
    long n = std::lround(seconds / kStep);
    for (long i = 0; i < n; ++i) w().Frame(kStep);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w().Frame(kStep);
  }
  // Into the zone; the contact begins on the next step.
  void StandIn(const Ownership& zone) {
    player->SetPosition(zone.gameObject().position());
    w().Frame(kStep);
  }
  void Leave() {
    player->SetPosition(kAway);
    w().Frame(kStep);
  }

  // A new world with nothing stored, for the next case of a table; the old
  // one goes first, so that the new one stays current.
  void Fresh() {
    world_.reset();
    world_ = std::make_unique<World>();
  }

  // Quits (what the game keeps at quit is stored) and starts a fresh world
  // on the same store; Build must follow().
  void Restart() {
    w().Quit();
    std::vector<SettingsStore::Entry> kept = w().store->Entries();
    world_.reset();
    world_ = std::make_unique<World>();
    for (const SettingsStore::Entry& e : kept) {
      if (e.kind == SettingsStore::Kind::Int) w().store->SetInt(e.key, e.intValue);
      else w().store->SetFloat(e.key, e.floatValue);
    }
  }

  int StoredInt(const std::string& key, int def = -1) const { return world_->store->GetInt(key, def); }
  std::size_t Flushes() const { return static_cast<MemoryStore&>(*world_->store).flushCount(); }
};

}  // namespace bistro::economy_testing
