#pragma once
// A world with a small pool of food boxes, plates and trays, for the stack
// tests. Models follow the game's layout, for a few foods only: a box's
// child k and a plate's child k show food k; the burger and the taco keep a
// plain and a filled variant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/pool.h"
#include "platform/present/mesh_renderer.h"
#include "platform/present/animator.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "player/player_stack_manager.h"
#include "stacks/tray_behavior.h"

namespace bistro::testing {

class StackFixture : public ::testing::Test {
 protected:
  World w;
  Pool* pool = nullptr;

  void SetUp() override {
    w.scene.BeginLoading();
    GameObject* p = w.scene.CreateObject("Pool");
    p->SetPosition({0, -50, 0});
    FoodBoxTemplate(p);
    PlateTemplate(p, "PlateReady");
    TrayTemplate(p);
    pool = p->AddComponent<Pool>();
    w.Boot();
  }

  static constexpr float kStep = 0.02f;  // one physics step per frame
  // The frame time Run plays at; a test may pick another one before SetUp,
  // so that frames and physics steps part.
  float frame = kStep;

  void Run(float seconds) {
    long n = std::lround(seconds / frame);
    for (long i = 0; i < n; ++i) w.Frame(frame);
  }

  GameObject* Object(std::string name, Vec3 at = {}) {
    GameObject* o = w.scene.CreateObject(std::move(name));
    o->SetPosition(at);
    return o;
  }

  template <class T>
  T* Stack(std::string name, Vec3 at = {}) {
    return Object(std::move(name), at)->AddComponent<T>();
  }

  // A player with its carry stack; registered by its first frame.
  PlayerStackManager* Player(Vec3 at = {}) {
    GameObject* body = Object("Player", at);
    body->SetTag("Player");
    auto* stack = body->AddComponent<PlayerStackManager>();
    auto* anim = w.scene.CreateObject("Model", body)->AddComponent<Animator>();
    auto* pc = body->AddComponent<PlayerController>();
    pc->moveSpeeds = {5};
    pc->stackManager = stack;
    pc->_playerAnimator = anim;
    stack->frontStackTransform = w.scene.CreateObject("Front", body);
    w.Frame(frame);
    return stack;
  }

  static bool Shown(GameObject* o) { return o && o->activeSelf(); }

 private:
  // A tray as the game has it: its first child is the drawn tray with the
  // used plate set below it, then the leftovers and the meal holder.
  void TrayTemplate(GameObject* parent) {
    GameObject* t = w.scene.CreateObject("Tray", parent);
    GameObject* model = w.scene.CreateObject("Model", t);
    model->AddComponent<MeshRenderer>()->material = "Clean";
    w.scene.CreateObject("Plate", model)->SetActive(false);
    w.scene.CreateObject("Cutlery", model)->SetActive(false);
    w.scene.CreateObject("Leftovers", t);
    t->AddComponent<TrayBehavior>()->mealHolder1 = w.scene.CreateObject("Meal", t);
  }

  void FoodBoxTemplate(GameObject* parent) {
    GameObject* t = w.scene.CreateObject("FoodBox", parent);
    t->SetTag("FoodBox");
    t->AddComponent<FoodElementStackManager>();
    // Foods 0 to 3 are enough here and keep the pre-filled pool small.
    for (int i = 0; i < 4; ++i) {
      GameObject* c = w.scene.CreateObject("food" + std::to_string(i), t);
      w.scene.CreateObject("a", c);
      w.scene.CreateObject("b", c)->SetActive(false);
      c->SetActive(false);
    }
  }

  void PlateTemplate(GameObject* parent, const char* name) {
    GameObject* t = w.scene.CreateObject(name, parent);
    t->SetTag("PlateReady");
    t->AddComponent<PlateElementStackManager>();
    for (int i = 0; i < 8; ++i) {
      GameObject* dish = w.scene.CreateObject("dish" + std::to_string(i), t);
      GameObject* holder = i == 4 ? w.scene.CreateObject("bun", dish) : dish;
      if (i == 4 || i == 6) {
        w.scene.CreateObject("plain", holder);
        w.scene.CreateObject("filled", holder)->SetActive(false);
      }
      dish->SetActive(false);
    }
  }
};

// Child `i` of `o`, then its child `j`, and so on.
inline GameObject* At(GameObject* o, std::initializer_list<int> path) {
  for (int i : path) {
    if (!o || i >= o->childCount()) return nullptr;
    o = o->child(i);
  }
  return o;
}

}  // namespace bistro::testing
