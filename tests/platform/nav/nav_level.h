#pragma once
// A level root with a walkable surface, and floors and walls built under it,
// for the navigation tests.
#include <cmath>

#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"

namespace bistro::navtest {

constexpr float kDt = 1.0f / 60.0f;

// A level root with a surface, floors and walls built under it.
struct Level {
  World w;
  GameObject* root = nullptr;
  NavSurface* surface = nullptr;

  Level() {
    root = w.scene.CreateObject("Level");
    surface = root->AddComponent<NavSurface>();
  }
  BoxCollider* Box(const char* name, Vec3 at, Vec3 size, bool floor) {
    GameObject* o = w.scene.CreateObject(name, root);
    o->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    if (floor) o->AddComponent<NavWalkable>();
    return box;
  }
  // A 20 × 20 floor with its top at y = 0.
  void Floor() { Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, true); }
  NavMeshAgent* Agent(const char* name, Vec3 at) {
    GameObject* o = w.scene.CreateObject(name);
    o->SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) w.Frame(kDt);
  }
  // Runs until the agent has no path left, at most `frames` frames.
  int RunUntilArrived(NavMeshAgent& a, int frames) {
    for (int i = 0; i < frames; ++i) {
      w.Frame(kDt);
      if (!a.hasPath()) return i + 1;
    }
    return frames;
  }
};

inline float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace bistro::navtest
