/*
 * Tracks colliders and reports when trigger contacts between them begin, last and end. Each
 * registered collider owns a proxy slot holding its cached shape, bounds and body, and is filed in
 * a grid of triggers or one of solids. Changes only mark a proxy stale; Refresh brings the stale
 * ones up to date, so steps and region queries call it before they look into the grids. A step
 * gathers the overlapping pairs around bodies, merges them with the previous sorted list and then
 * calls the components on both sides. Handles give the order throughout and also tell, between
 * callbacks, whether a collider still exists.
 */
#include "platform/physics/physics.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene.h"

namespace bistro {

namespace {

// A total order: slot first, then serial for handles that share a slot. bodyObjects_, contacts_
// and near_ are all sorted by it, so changing it changes the order of callbacks as well as the
// binary searches.
constexpr bool HandleLess(Handle a, Handle b) {
  return a.slot != b.slot ? a.slot < b.slot : a.serial < b.serial;
}

template <class C>
bool PairLess(const C& x, const C& y) {
  if (x.ha != y.ha) return HandleLess(x.ha, y.ha);
  return HandleLess(x.hb, y.hb);
}

}  // namespace

// Colliders and rigidbodies hold a pointer back to this world, which has to be nulled before the
// world goes.
Physics::~Physics() { Clear(); }

// The step counter and locked_ are left alone. When a callback clears the world, the running step
// therefore stays locked, and its remaining events fail the Alive test because scene_ is null.
void Physics::Clear() {
  for (Collider* c : linked_) {
    if (c->registered_) c->gameObject().UnwatchPlacement();
    c->physics_ = nullptr;
    c->linkIndex_ = -1;
    c->proxy_ = -1;
    c->registered_ = false;
  }
  for (Rigidbody* rb : rigidbodies_) rb->physics_ = nullptr;
  linked_.clear();
  rigidbodies_.clear();
  bodyObjects_.clear();
  registered_ = 0;
  proxies_.clear();
  freeProxies_.clear();
  stale_.clear();
  bodies_.clear();
  triggers_.Clear();
  solids_.Clear();
  moved_.clear();
  contacts_.clear();
  next_.clear();
  exits_.clear();
  enters_.clear();
  stays_.clear();
  frameStays_.clear();
  scene_ = nullptr;
}

// -------------------------------------------------------------- membership

void Physics::Register(Collider& c) {
  // Being linked and being registered are separate states. A collider that is switched off stays
  // in linked_, so Clear can still reach its back pointer, and registering it again does not link
  // it twice.
  if (c.physics_ != this) {
    c.physics_ = this;
    c.linkIndex_ = static_cast<int>(linked_.size());
    linked_.push_back(&c);
  }
  GameObject& o = c.gameObject();
  scene_ = &o.scene();
  if (c.registered_) return;
  c.registered_ = true;
  ++registered_;
  uint32_t id;
  if (!freeProxies_.empty()) {
    id = freeProxies_.back();
    freeProxies_.pop_back();
  } else {
    id = static_cast<uint32_t>(proxies_.size());
    proxies_.emplace_back();
  }
  proxies_[id] = {};
  proxies_[id].collider = &c;
  c.proxy_ = static_cast<int>(id);
  o.WatchPlacement();
  // The shape is not worked out yet. Until the next Refresh the proxy is in neither grid, so no
  // query can meet it half filled in.
  MarkStale(id);
  if (c.isCharacter()) AddBodyObject(o);
}

void Physics::Unregister(Collider& c, bool hierarchyIntact) {
  // Its contacts stay: the next step ends them with a leave to the other side.
  if (!c.registered_) return;
  c.registered_ = false;
  --registered_;
  const uint32_t id = static_cast<uint32_t>(c.proxy_);
  Proxy& p = proxies_[id];
  // This has to come before the proxy is reset, because the `trigger` flag says which grid holds
  // the entry.
  Unfile(p, id);
  if (p.bodyAt >= 0) {
    const std::size_t at = static_cast<std::size_t>(p.bodyAt);
    // The last entry fills the gap, so its proxy must be told its new place. If this collider is
    // itself the last, the same lines do no harm.
    bodies_[at] = bodies_.back();
    proxies_[bodies_[at]].bodyAt = p.bodyAt;
    bodies_.pop_back();
  }
  p = {};
  // The id may still be waiting in stale_. Refresh checks the slot's own flags, so a leftover
  // entry for an empty slot is skipped.
  freeProxies_.push_back(id);
  c.proxy_ = -1;
  if (c.isCharacter()) RemoveBodyObject(c.gameObject(), hierarchyIntact);
  if (hierarchyIntact) c.gameObject().UnwatchPlacement();
}

void Physics::Forget(Collider& c, bool notify, bool hierarchyIntact) {
  Unregister(c, hierarchyIntact);
  // Take its contacts out before telling anyone, so whatever the callbacks do
  // they never see this collider again.
  std::vector<Event> ending;
  // Copied to a local list because the callbacks below may change contacts_. A side that is no
  // longer registered gets no leave, as in Diff.
  for (const Contact& k : contacts_) {
    if (k.a != &c && k.b != &c) continue;
    bool aGoes = k.a == &c;
    const Collider* other = aGoes ? k.b : k.a;
    if (notify && other->registered_) ending.push_back({k, !aGoes, aGoes});
  }
  std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
  if (c.linkIndex_ >= 0) {
    std::size_t i = static_cast<std::size_t>(c.linkIndex_);
    // Swap with the last and pop. linkIndex_ is cleared only afterwards, since this still needs it
    // and may be writing to `c` itself.
    linked_[i] = linked_.back();
    linked_[i]->linkIndex_ = c.linkIndex_;
    linked_.pop_back();
  }
  c.physics_ = nullptr;
  c.linkIndex_ = -1;
  // While a step is delivering, the contacts are dropped without a leave, so no Exit is sent from
  // within another callback.
  if (ending.empty() || locked_) return;

  // The dying side can no longer be resolved by handle, so only the
  // receiving side is checked.
  locked_ = true;
  for (const Event& e : ending) {
    Collider& self = e.toA ? *e.pair.a : *e.pair.b;
    Handle hs = e.toA ? e.pair.ha : e.pair.hb;
    if (Alive(hs, &self)) Send(Kind::Exit, self, c);
  }
  locked_ = false;
}

void Physics::Register(Rigidbody& rb) {
  if (rb.physics_ == this) return;
  rb.physics_ = this;
  rigidbodies_.push_back(&rb);
  AddBodyObject(rb.gameObject());
}

void Physics::Unregister(Rigidbody& rb, bool hierarchyIntact) {
  if (rb.physics_ != this) return;
  rb.physics_ = nullptr;
  std::erase(rigidbodies_, &rb);
  RemoveBodyObject(rb.gameObject(), hierarchyIntact);
}

// An object is entered once for each body on it. With a character mover and a Rigidbody it appears
// twice, and it goes on counting as a body when one of them is removed.
void Physics::AddBodyObject(GameObject& o) {
  bodyObjects_.insert(std::upper_bound(bodyObjects_.begin(), bodyObjects_.end(), o.handle(), HandleLess), o.handle());
  // Every collider at or below it now belongs to another body.
  o.NoteHierarchyChange();
}

void Physics::RemoveBodyObject(GameObject& o, bool hierarchyIntact) {
  auto it = std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), o.handle(), HandleLess);
  if (it != bodyObjects_.end() && *it == o.handle()) bodyObjects_.erase(it);
  if (hierarchyIntact) o.NoteHierarchyChange();
}

// ------------------------------------------------------------------ caches

void Physics::Unfile(Proxy& p, uint32_t id) {
  if (!p.filed) return;
  (p.trigger ? triggers_ : solids_).Remove(id);
  p.filed = false;
}

void Physics::MarkStale(uint32_t id) {
  Proxy& p = proxies_[id];
  if (p.stale) return;
  p.stale = true;
  stale_.push_back(id);
}

// The search starts at the object itself and stops at the nearest carrier, so a body nested under
// another takes its own colliders with it.
const GameObject* Physics::BodyOf(const GameObject& o) const {
  for (const GameObject* g = &o; g; g = g->parent())
    if (std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), g->handle(), HandleLess)) return g;
  return nullptr;
}

void Physics::Recompute(uint32_t id) {
  Proxy& p = proxies_[id];
  p.stale = false;
  Collider& c = *p.collider;
  GameObject& o = c.gameObject();
  p.shape = c.WorldShape();
  p.bounds = BoundsOf(p.shape);
  p.body = BodyOf(o);
  // A character's collider counts as solid even when its isTrigger is set.
  const bool trigger = c.isTrigger && !c.isCharacter();
  // The proxy must leave its old grid while `trigger` still names that grid. Changing the flag
  // first would make Unfile look in the wrong one and leave a dead entry behind.
  if (trigger != p.trigger) Unfile(p, id);
  p.trigger = trigger;
  // Both grids are built with the same cell size, so a span from one is valid in the other.
  p.span = triggers_.SpanOf(p.bounds);
  (trigger ? triggers_ : solids_).Place(id, p.span);
  p.filed = true;
  if (p.body && p.bodyAt < 0) {
    p.bodyAt = static_cast<int>(bodies_.size());
    bodies_.push_back(id);
  } else if (!p.body && p.bodyAt >= 0) {
    const std::size_t at = static_cast<std::size_t>(p.bodyAt);
    bodies_[at] = bodies_.back();
    proxies_[bodies_[at]].bodyAt = p.bodyAt;
    bodies_.pop_back();
    // Cleared last, because if this proxy was the final entry the swap above has just written its
    // old index back.
    p.bodyAt = -1;
  }
  o.PlacementSeen();
}

void Physics::Refresh() {
  if (scene_) {
    scene_->TakeMovedWatched(moved_);
    for (Handle h : moved_) {
      // The object may have been destroyed since it was noted as moved, in which case its handle
      // no longer resolves.
      GameObject* o = scene_->Resolve(h);
      if (!o) continue;
      for (const auto& comp : o->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()))
          if (c->physics_ == this && c->registered_) MarkStale(static_cast<uint32_t>(c->proxy_));
    }
    moved_.clear();
  }
  // By index: nothing here adds to the list, but it is cheap to be sure.
  for (std::size_t i = 0; i < stale_.size(); ++i) {
    const uint32_t id = stale_[i];
    // An id can be listed twice when its slot was freed and reused before this ran. The first
    // visit clears the flag and the second does nothing.
    if (proxies_[id].stale && proxies_[id].collider) Recompute(id);
  }
  stale_.clear();
}

template <class Keep>
void Physics::Gather(const Bounds& region, bool withTriggers, bool withSolids, Keep&& keep) {
  // near_ is shared by all region queries, so a caller has to copy out what it needs before the
  // next one runs.
  near_.clear();
  auto look = [&](uint32_t id) {
    const Proxy& p = proxies_[id];
    // The grid only narrows things down to cells of the floor. The bounds test adds the height and
    // comes before `keep`, which may be a costlier shape test.
    if (p.bounds.Intersects(region) && keep(p)) near_.push_back({p.collider->handle(), id});
  };
  const FloorGrid::Span span = triggers_.SpanOf(region);
  if (withTriggers) triggers_.Query(span, look);
  if (withSolids) solids_.Query(span, look);
  std::sort(near_.begin(), near_.end(), [](const Near& a, const Near& b) { return HandleLess(a.h, b.h); });
}

// -------------------------------------------------------------------- step

void Physics::Diff() {
  exits_.clear();
  enters_.clear();
  stays_.clear();
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() || (i < contacts_.size() && PairLess(contacts_[i], next_[j]))) {
      // Ended. A side whose collider left the world hears nothing: it was
      // switched off, deactivated or is going away.
      const Contact& k = contacts_[i++];
      // Reading through these pointers relies on Forget having removed every contact of a collider
      // that is going away.
      bool toA = k.a->registered_, toB = k.b->registered_;
      if (toA || toB) exits_.push_back({k, toA, toB});
    } else if (i == contacts_.size() || PairLess(next_[j], contacts_[i])) {
      enters_.push_back({next_[j++], true, true});
    } else {
      // The fresh contact carries the current step number. Without the old one it would look newly
      // begun each step and never qualify for a frame stay.
      next_[j].since = contacts_[i++].since;
      stays_.push_back({next_[j++], true, true});
    }
  }
}

void Physics::Step(float) {
  // A step asked for from inside a callback does nothing.
  if (locked_) return;
  ++steps_;
  Refresh();
  // With no colliders left but contacts remaining, the step still runs so that the old contacts
  // are cleared out.
  if (registered_ == 0 && contacts_.empty()) return;

  // Every pair with a body in it is met from that body; a pair of two bodies
  // only from the one with the lower handle. A pair needs a trigger, so a
  // solid part of a body looks at the triggers alone.
  next_.clear();
  for (uint32_t b : bodies_) {
    const Proxy& pb = proxies_[b];
    const Handle hb = pb.collider->handle();
    auto meet = [&](uint32_t o) {
      if (o == b) return;
      const Proxy& po = proxies_[o];
      const Handle ho = po.collider->handle();
      // The other collider has a body and a lower handle, so its own pass finds this pair. Without
      // this the pair would be listed twice.
      if (po.body && HandleLess(ho, hb)) return;
      if (!pb.trigger && !po.trigger) return;
      if (pb.body == po.body) return;  // two parts of one body
      if (!pb.bounds.Intersects(po.bounds)) return;
      // Putting the lower handle first gives a pair the same key whichever side found it, which
      // Diff and IsTouching depend on.
      const bool bFirst = HandleLess(hb, ho);
      const Proxy& first = bFirst ? pb : po;
      const Proxy& second = bFirst ? po : pb;
      if (!Overlap(first.shape, second.shape)) return;
      next_.push_back({first.collider->handle(), second.collider->handle(), first.collider, second.collider, steps_});
    };
    triggers_.Query(pb.span, meet);
    if (pb.trigger) solids_.Query(pb.span, meet);
  }
  // The grids yield pairs in cell order, while the merge in Diff and the search in IsTouching need
  // them sorted.
  std::sort(next_.begin(), next_.end(), PairLess<Contact>);
  Diff();
  // Done before the callbacks, so IsTouching already answers for this step and Forget removes
  // contacts from the current list. The old list becomes the buffer for the next step.
  contacts_.swap(next_);

  // Callbacks see the world as it was computed; whatever they switch on or
  // off counts from the next step.
  locked_ = true;
  Dispatch(exits_, Kind::Exit);
  Dispatch(enters_, Kind::Enter);
  Dispatch(stays_, Kind::Stay);
  locked_ = false;
}

void Physics::DeliverFrameStays() {
  if (locked_) return;
  frameStays_.clear();
  for (const Contact& k : contacts_)
    if (k.since < frameStart_) frameStays_.push_back({k, true, true});
  // If the first frame runs steps 1 and 2, a contact begun in step 2 fails 2 < 1 and waits. This
  // then becomes 3, and on the next frame 2 < 3 lets it through.
  frameStart_ = steps_ + 1;
  // Not locked: like every-frame steps, the receivers may switch colliders off
  // or destroy them, and a destroyed one's contacts end with a leave at once.
  Dispatch(frameStays_, Kind::FrameStay);
}

// Only the pointer's value is compared, never what it points to, so this can be asked about a
// collider that has been destroyed.
bool Physics::Alive(Handle h, const Collider* c) const {
  return scene_ && scene_->ResolveComponent(h) == c;
}

void Physics::Dispatch(const std::vector<Event>& events, Kind kind) {
  // By index: Clear() from a callback empties the list under us.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event e = events[i];
    if (!Alive(e.pair.ha, e.pair.a) || !Alive(e.pair.hb, e.pair.b)) continue;
    if (e.toA) Send(kind, *e.pair.a, *e.pair.b);
    // Checked again because the first call may have destroyed either collider or cleared the
    // world.
    if (e.toB && Alive(e.pair.ha, e.pair.a) && Alive(e.pair.hb, e.pair.b)) Send(kind, *e.pair.b, *e.pair.a);
  }
}

// Every active component on the collider's object is told, not just the collider. The list is read
// afresh by index each time, since a callback may add components or remove some; the second bound
// covers a list that has shrunk.
void Physics::Send(Kind kind, Collider& self, Collider& other) {
  GameObject& o = self.gameObject();
  // Components added by a callback start hearing from the next step.
  const std::size_t n = o.components().size();
  for (std::size_t i = 0; i < n && i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    switch (kind) {
      case Kind::Enter: c->OnTriggerEnter(other); break;
      case Kind::Stay: c->OnTriggerStay(other); break;
      case Kind::FrameStay: c->OnTriggerFrameStay(other); break;
      case Kind::Exit: c->OnTriggerExit(other); break;
    }
  }
}

// ----------------------------------------------------------------- queries

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) {
  out.clear();
  Refresh();
  const Shape probe = Sphere{center, radius};
  // Solids are always included; the flag only decides about triggers. `keep` tests the real
  // shapes, since bounds that meet do not prove an overlap.
  Gather(BoundsOf(probe), includeTriggers, true, [&](const Proxy& p) { return Overlap(probe, p.shape); });
  for (const Near& n : near_) out.push_back(proxies_[n.proxy].collider);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, bool includeTriggers) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, includeTriggers);
  return out;
}

// The arguments may come in either order, as the key is put into the lower-handle-first form used
// by contacts_.
bool Physics::IsTouching(const Collider& a, const Collider& b) const {
  Contact key{a.handle(), b.handle(), nullptr, nullptr};
  if (HandleLess(key.hb, key.ha)) std::swap(key.ha, key.hb);
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, PairLess<Contact>);
  return it != contacts_.end() && it->ha == key.ha && it->hb == key.hb;
}

// Adds to `out` without emptying it, unlike OverlapSphere. Only bounds are compared with the
// region, so some of the shapes may lie near it without touching it.
void Physics::GatherSolids(const Bounds& region, const GameObject& self, std::vector<Shape>& out) {
  Refresh();
  Gather(region, false, true, [&](const Proxy& p) { return !p.collider->gameObject().IsChildOf(self); });
  for (const Near& n : near_) out.push_back(proxies_[n.proxy].shape);
}

}  // namespace bistro
