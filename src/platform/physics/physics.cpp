#include "platform/physics/physics.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene.h"

namespace bistro {

namespace {

constexpr bool HandleLess(Handle a, Handle b) {
  return a.slot != b.slot ? a.slot < b.slot : a.serial < b.serial;
}

bool ColliderLess(const Collider* a, const Collider* b) { return HandleLess(a->handle(), b->handle()); }

template <class C>
bool PairLess(const C& x, const C& y) {
  if (x.ha != y.ha) return HandleLess(x.ha, y.ha);
  return HandleLess(x.hb, y.hb);
}

}  // namespace

Physics::~Physics() { Clear(); }

void Physics::Clear() {
  for (Collider* c : linked_) {
    c->physics_ = nullptr;
    c->linkIndex_ = -1;
    c->registered_ = false;
  }
  for (Rigidbody* rb : rigidbodies_) rb->physics_ = nullptr;
  linked_.clear();
  colliders_.clear();
  rigidbodies_.clear();
  contacts_.clear();
  next_.clear();
  exits_.clear();
  enters_.clear();
  stays_.clear();
  frameStays_.clear();
  broadphase_.Reset();
  scene_ = nullptr;
}

// -------------------------------------------------------------- membership

void Physics::Register(Collider& c) {
  if (c.physics_ != this) {
    c.physics_ = this;
    c.linkIndex_ = static_cast<int>(linked_.size());
    linked_.push_back(&c);
  }
  scene_ = &c.gameObject().scene();
  if (c.registered_) return;
  c.registered_ = true;
  colliders_.insert(std::lower_bound(colliders_.begin(), colliders_.end(), &c, ColliderLess), &c);
}

void Physics::Unregister(Collider& c) {
  // Its contacts stay: the next step ends them with a leave to the other side.
  if (!c.registered_) return;
  c.registered_ = false;
  auto it = std::lower_bound(colliders_.begin(), colliders_.end(), &c, ColliderLess);
  if (it != colliders_.end() && *it == &c) colliders_.erase(it);
}

void Physics::Forget(Collider& c, bool notify) {
  Unregister(c);
  // Take its contacts out before telling anyone, so whatever the callbacks do
  // they never see this collider again.
  std::vector<Event> ending;
  for (const Contact& k : contacts_) {
    if (k.a != &c && k.b != &c) continue;
    bool aGoes = k.a == &c;
    const Collider* other = aGoes ? k.b : k.a;
    if (notify && other->registered_) ending.push_back({k, !aGoes, aGoes});
  }
  std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
  if (c.linkIndex_ >= 0) {
    std::size_t i = static_cast<std::size_t>(c.linkIndex_);
    linked_[i] = linked_.back();
    linked_[i]->linkIndex_ = c.linkIndex_;
    linked_.pop_back();
  }
  c.physics_ = nullptr;
  c.linkIndex_ = -1;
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
}

void Physics::Unregister(Rigidbody& rb) {
  if (rb.physics_ != this) return;
  rb.physics_ = nullptr;
  std::erase(rigidbodies_, &rb);
}

// -------------------------------------------------------------------- step

const GameObject* Physics::BodyOf(const GameObject& o) const {
  for (const GameObject* g = &o; g; g = g->parent())
    if (std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), g->handle(), HandleLess)) return g;
  return nullptr;
}

void Physics::BuildProxies() {
  bodyObjects_.clear();
  for (Rigidbody* rb : rigidbodies_) bodyObjects_.push_back(rb->gameObject().handle());
  for (Collider* c : colliders_)
    if (c->isCharacter()) bodyObjects_.push_back(c->gameObject().handle());
  std::sort(bodyObjects_.begin(), bodyObjects_.end(), HandleLess);
  bodyObjects_.erase(std::unique(bodyObjects_.begin(), bodyObjects_.end()), bodyObjects_.end());

  const std::size_t n = colliders_.size();
  proxies_.resize(n);
  shapes_.resize(n);
  bounds_.resize(n);
  isBody_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    Collider* c = colliders_[i];
    shapes_[i] = c->WorldShape();
    bounds_[i] = BoundsOf(shapes_[i]);
    proxies_[i] = {c, BodyOf(c->gameObject()), c->isTrigger && !c->isCharacter()};
    isBody_[i] = proxies_[i].body != nullptr;
  }
}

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
      bool toA = k.a->registered_, toB = k.b->registered_;
      if (toA || toB) exits_.push_back({k, toA, toB});
    } else if (i == contacts_.size() || PairLess(next_[j], contacts_[i])) {
      enters_.push_back({next_[j++], true, true});
    } else {
      next_[j].since = contacts_[i++].since;
      stays_.push_back({next_[j++], true, true});
    }
  }
}

void Physics::Step(float) {
  if (locked_) return;
  ++steps_;
  if (colliders_.empty() && contacts_.empty()) return;
  BuildProxies();
  // Pairs without a body never report, so the sweep leaves them out.
  broadphase_.Find(bounds_, isBody_, candidates_);

  // Candidates come sorted by index, and colliders_ is in handle order, so
  // the new contacts are sorted by handle too.
  next_.clear();
  for (const IndexPair& p : candidates_) {
    const Proxy& a = proxies_[p.first];
    const Proxy& b = proxies_[p.second];
    if (!a.trigger && !b.trigger) continue;
    if (!a.body && !b.body) continue;
    if (a.body == b.body) continue;  // two parts of one body
    if (!Overlap(shapes_[p.first], shapes_[p.second])) continue;
    next_.push_back({a.collider->handle(), b.collider->handle(), a.collider, b.collider, steps_});
  }
  Diff();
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
  frameStart_ = steps_ + 1;
  // Not locked: like every-frame steps, the receivers may switch colliders off
  // or destroy them, and a destroyed one's contacts end with a leave at once.
  Dispatch(frameStays_, Kind::FrameStay);
}

bool Physics::Alive(Handle h, const Collider* c) const {
  return scene_ && scene_->ResolveComponent(h) == c;
}

void Physics::Dispatch(const std::vector<Event>& events, Kind kind) {
  // By index: Clear() from a callback empties the list under us.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event e = events[i];
    if (!Alive(e.pair.ha, e.pair.a) || !Alive(e.pair.hb, e.pair.b)) continue;
    if (e.toA) Send(kind, *e.pair.a, *e.pair.b);
    if (e.toB && Alive(e.pair.ha, e.pair.a) && Alive(e.pair.hb, e.pair.b)) Send(kind, *e.pair.b, *e.pair.a);
  }
}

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

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) const {
  out.clear();
  const Shape probe = Sphere{center, radius};
  const Bounds region = BoundsOf(probe);
  for (Collider* c : colliders_) {
    if (!includeTriggers && c->isTrigger && !c->isCharacter()) continue;
    Shape s = c->WorldShape();
    if (BoundsOf(s).Intersects(region) && Overlap(probe, s)) out.push_back(c);
  }
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, bool includeTriggers) const {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, includeTriggers);
  return out;
}

bool Physics::IsTouching(const Collider& a, const Collider& b) const {
  Contact key{a.handle(), b.handle(), nullptr, nullptr};
  if (HandleLess(key.hb, key.ha)) std::swap(key.ha, key.hb);
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, PairLess<Contact>);
  return it != contacts_.end() && it->ha == key.ha && it->hb == key.hb;
}

void Physics::GatherSolids(const Bounds& region, const GameObject& self, std::vector<Shape>& out) const {
  for (Collider* c : colliders_) {
    if (c->isTrigger && !c->isCharacter()) continue;
    if (c->gameObject().IsChildOf(self)) continue;
    Shape s = c->WorldShape();
    if (BoundsOf(s).Intersects(region)) out.push_back(s);
  }
}

}  // namespace bistro
