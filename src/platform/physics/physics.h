#pragma once
// Trigger contacts between colliders, stepped once per fixed step. There are
// no dynamics: bodies go where the game puts them, and the physics world only
// reports which trigger zones they are in.
//
// A pair of colliders is in contact when at least one is a trigger, at least
// one belongs to a body (an object with a Rigidbody or a character mover on it
// or above it), they are not parts of the same body and their shapes overlap.
// Each step reports, for the pairs sorted by the colliders' handles, first the
// contacts that ended, then the new ones, then the lasting ones, so a body
// crossing from one zone into the next hears the leave before the enter.
// Once a frame, after its steps, the lasting contacts hear a frame stay in the
// same order: a contact begun during the frame's steps first hears one on the
// next frame.
//
// Each collider's world shape, bounds and body are kept from one step to the
// next and worked out again only when its object or one of its parents has
// moved (or been re-parented), or a body has come or gone above it: a floor
// full of zones that stand still costs nothing per step. A collider's own
// fields (size, centre, trigger) are read when it joins the world and when it
// moves. Pairs are looked for around the bodies only, in grids of the floor:
// one of triggers and one of solids, since a solid part of a body only ever
// meets triggers (a stack of boxes carried by the player never looks at
// itself).
#include <cstddef>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/floor_grid.h"
#include "platform/physics/geometry.h"

namespace bistro {

class Collider;
class GameObject;
class Rigidbody;
class Scene;

class Physics {
 public:
  Physics() = default;
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void Step(float dt);
  // The frame stays of this frame: every contact that already existed before
  // the steps since the last call and still does.
  void DeliverFrameStays();
  // Forgets every collider, body and contact without telling anyone.
  void Clear();

  // Colliders in the world whose shapes overlap the sphere, in handle order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, bool includeTriggers = true);
  void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers = true);

  // In contact as of the last step.
  bool IsTouching(const Collider& a, const Collider& b) const;
  std::size_t colliderCount() const { return registered_; }
  std::size_t contactCount() const { return contacts_.size(); }
  // True while a step delivers its events.
  bool locked() const { return locked_; }

  // Shapes of the solid colliders a mover on `self` can bump into within
  // `region`, in handle order: not triggers, not on `self` or below it.
  void GatherSolids(const Bounds& region, const GameObject& self, std::vector<Shape>& out);

 private:
  friend class Collider;
  friend class Rigidbody;

  enum class Kind : uint8_t { Enter, Stay, FrameStay, Exit };
  struct Contact {
    Handle ha, hb;  // ha before hb
    Collider* a;
    Collider* b;
    uint64_t since = 0;  // the step that began it
  };
  struct Event {
    Contact pair;
    bool toA, toB;
  };
  // A collider in the world, as of the last time its object moved.
  struct Proxy {
    Collider* collider = nullptr;  // none: a free slot
    const GameObject* body = nullptr;  // the object carrying its body, if any
    Shape shape;
    Bounds bounds;
    FloorGrid::Span span;
    bool trigger = false;
    bool filed = false;  // in triggers_ or solids_, as `trigger` says
    bool stale = false;  // waiting in stale_ to be worked out again
    int bodyAt = -1;     // place in bodies_
  };
  struct Near {
    Handle h;
    uint32_t proxy;
  };

  void Register(Collider& c);
  // With `hierarchyIntact` false the collider's object is being torn down and
  // is not looked at.
  void Unregister(Collider& c, bool hierarchyIntact = true);
  // The collider is going away; with `notify`, the other side of each of its
  // contacts hears the leave now, while the collider can still be named.
  void Forget(Collider& c, bool notify, bool hierarchyIntact = true);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb, bool hierarchyIntact = true);
  void AddBodyObject(GameObject& o);
  void RemoveBodyObject(GameObject& o, bool hierarchyIntact);

  // Works out again every collider whose object moved since the last time.
  void Refresh();
  void MarkStale(uint32_t proxy);
  void Recompute(uint32_t proxy);
  const GameObject* BodyOf(const GameObject& o) const;
  // Colliders near `region` that pass `keep`, in handle order, into near_.
  template <class Keep>
  void Gather(const Bounds& region, bool withTriggers, bool withSolids, Keep&& keep);
  void Unfile(Proxy& p, uint32_t id);
  void Diff();
  void Dispatch(const std::vector<Event>& events, Kind kind);
  bool Alive(Handle h, const Collider* c) const;
  static void Send(Kind kind, Collider& self, Collider& other);

  Scene* scene_ = nullptr;
  std::vector<Collider*> linked_;     // every collider pointing at this world
  std::vector<Rigidbody*> rigidbodies_;
  std::vector<Handle> bodyObjects_;   // objects carrying a body, sorted; one entry per body on it
  std::size_t registered_ = 0;

  std::vector<Proxy> proxies_;
  std::vector<uint32_t> freeProxies_;
  std::vector<uint32_t> stale_;
  std::vector<uint32_t> bodies_;      // proxies with a body
  FloorGrid triggers_, solids_;

  // Per-step buffers, kept for their capacity.
  std::vector<Handle> moved_;
  std::vector<Near> near_;
  std::vector<Contact> contacts_;  // sorted by (ha, hb)
  std::vector<Contact> next_;
  std::vector<Event> exits_, enters_, stays_, frameStays_;
  uint64_t steps_ = 0;       // steps taken so far
  uint64_t frameStart_ = 1;  // the first step of the current frame
  bool locked_ = false;
};

}  // namespace bistro
