#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/relative_path.h"
#include "platform/data/field_copy.h"
#include "platform/core/world.h"
#include "platform/time/scheduler.h"

namespace bistro {

namespace {
// Set by World for its thread; see World.
thread_local Scene* t_current = nullptr;
}  // namespace

Scene* Scene::Current() { return t_current; }
void Scene::SetCurrent(Scene* s) { t_current = s; }

ObjRef::ObjRef(const GameObject* o) {
  if (o) handle = o->handle();
}

GameObject* ObjRef::get() const {
  if (!handle || !t_current) return nullptr;
  return t_current->Resolve(handle);
}

Component* AnyRef::get() const {
  if (!handle || !t_current) return nullptr;
  return t_current->ResolveComponent(handle);
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Scene& s = object_->scene();
  if (s.loading() || !object_->activeInHierarchy() || object_->destroying_) return;
  if (on) {
    s.Activate(*this);
  } else if (live_) {
    s.LeaveLive(*this);
    OnDisable();
  }
}

// --------------------------------------------------------------- GameObject

namespace {
// An object's world position, rotation and scale, gathered in one walk up
// the hierarchy; asking for each on its own walks the parents' chain again
// for every level. The arithmetic is the same either way.
struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  Vec3 ToWorld(Vec3 local) const { return position + rotation * Scale(scale, local); }
  Vec3 ToLocal(Vec3 world) const { return DivideSafe(rotation.Inverse() * (world - position), scale); }
};

Placement WorldPlacement(const GameObject& o) {
  if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
  const Placement p = WorldPlacement(*o.parent());
  return {p.ToWorld(o.localPosition()), p.rotation * o.localRotation(), Scale(p.scale, o.localScale())};
}
}  // namespace

GameObject::~GameObject() = default;

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  scene_->Register(*raw);
  components_.push_back(std::move(c));
  if (!scene_->loading_ && activeInHierarchy_ && !destroying_) scene_->Activate(*raw);
  return raw;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || destroying_) return;
  activeSelf_ = on;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) ++scene_->changes_;
  if (!scene_->loading_) {
    if (now) {
      for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return;  // a creation step switched us off again
        scene_->Activate(*components_[i]);
      }
    } else {
      for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.live_) {
          scene_->LeaveLive(c);
          c.OnDisable();
        }
        if (c.routines_ > 0) scene_->scheduler().StopAllOwnedBy(c);
      }
    }
  }
  // Children may be re-parented by the callbacks above; walk by index.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (activeInHierarchy_ != now) return;
    children_.at(i)->RefreshActive(activeInHierarchy_);
  }
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  return static_cast<int>(list.indexOf(this));
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  list.erase(this);
  list.insert(static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()))), this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>((parent_ ? parent_->children_ : scene_->roots_).size())); }

void GameObject::MarkMoved() {
  if (moved_) return;
  moved_ = true;
  if (watchers_ > 0) scene_->movedWatched_.push_back(handle_);
  for (GameObject* ch : children_) ch->MarkMoved();
}

void GameObject::PlacementSeen() {
  // Up to the first object already clear: above it nothing is marked.
  for (GameObject* o = this; o && o->moved_; o = o->parent_) o->moved_ = false;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  BISTRO_ASSERT(!newParent || newParent->scene_ == scene_, "SetParent: the new parent belongs to another scene");
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  const Placement was = WorldPlacement(*this);
  if (parent_) parent_->children_.erase(this);
  else scene_->RemoveRoot(this);
  parent_ = newParent;
  // New parents mean a new world placement and perhaps another body.
  MarkMoved();
  if (parent_) parent_->children_.push_back(this);
  else scene_->roots_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      const Placement p = WorldPlacement(*parent_);
      localPosition_ = p.ToLocal(was.position);
      localRotation_ = (p.rotation.Inverse() * was.rotation).Normalized();
      localScale_ = DivideSafe(was.scale, p.scale);
    } else {
      localPosition_ = was.position;
      localRotation_ = was.rotation;
      localScale_ = was.scale;
    }
  }
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(std::string_view path) const {
  return FollowPath(*this, path, [](const GameObject& parent, std::string_view name) -> const GameObject* {
    for (const GameObject* ch : parent.children())
      if (ch->name() == name) return ch;
    return nullptr;
  });
}

std::string GameObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

Vec3 GameObject::position() const { return parent_ ? WorldPlacement(*parent_).ToWorld(localPosition_) : localPosition_; }
Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
Vec3 GameObject::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_; }

void GameObject::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? WorldPlacement(*parent_).ToLocal(p) : p;
  NoteMoved();
}
void GameObject::SetRotation(Quat q) {
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q;
  NoteMoved();
}

void GameObject::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 dir = worldPoint - position();
  if (Length(dir) < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

Vec3 GameObject::TransformPoint(Vec3 local) const { return WorldPlacement(*this).ToWorld(local); }
Vec3 GameObject::InverseTransformPoint(Vec3 w) const { return WorldPlacement(*this).ToLocal(w); }

// -------------------------------------------------------------------- Scene

Scene::Scene() : copyScratch_(std::make_unique<CopyScratch>()) {}

Scene::~Scene() {
  // Components may look at other objects while they go; tear down in one
  // sweep without running game callbacks.
  for (auto& slot : objects_) {
    if (!slot.obj) continue;
    slot.obj->destroying_ = true;
    slot.serial = 0;
    for (auto& c : slot.obj->components_) c->live_ = false;
  }
  for (auto& slot : components_) slot = {};
  live_.clear();
  for (auto& list : stepLists_) list.clear();
  roots_.reset();
  for (auto& slot : objects_) slot.obj.reset();
  if (t_current == this) t_current = nullptr;
}

Scheduler& Scene::scheduler() const { return world().scheduler; }

const Scene::StaticSlot* Scene::FindStatic(const StaticKey& key) const {
  for (const StaticSlot& s : statics_)
    if (s.key == &key) return &s;
  return nullptr;
}

Scene::StaticSlot& Scene::Static(const StaticKey& key) {
  for (StaticSlot& s : statics_)
    if (s.key == &key) return s;
  statics_.push_back({&key, {}, ~uint64_t{0}});
  return statics_.back();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  uint32_t slot;
  if (!freeObjects_.empty()) {
    slot = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    slot = static_cast<uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this));
  GameObject* raw = obj.get();
  uint32_t serial = NextSerial();
  objects_[slot] = {std::move(obj), serial};
  raw->handle_ = {slot, serial};
  raw->id_ = ++createdObjects_;
  raw->name_ = std::move(name);
  raw->parent_ = parent;
  if (parent) parent->children_.push_back(raw);
  else roots_.push_back(raw);
  raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  ++liveObjects_;
  return raw;
}

GameObject* Scene::Resolve(Handle h) const {
  if (!h || h.slot >= objects_.size()) return nullptr;
  const auto& s = objects_[h.slot];
  if (s.serial != h.serial || !s.obj || s.obj->destroying_) return nullptr;
  return s.obj.get();
}

Component* Scene::ResolveComponent(Handle h) const {
  if (!h || h.slot >= components_.size()) return nullptr;
  const auto& s = components_[h.slot];
  if (s.serial != h.serial || !s.c || s.c->object_->destroying_) return nullptr;
  return s.c;
}

GameObject* Scene::FindByPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  for (auto* r : roots_) {
    if (r->name() != root) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::Register(Component& c) {
  uint32_t slot;
  if (!freeComponents_.empty()) {
    slot = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    slot = static_cast<uint32_t>(components_.size());
    components_.emplace_back();
  }
  uint32_t serial = NextSerial();
  components_[slot] = {&c, serial};
  c.handle_ = {slot, serial};
  ++changes_;
  c.steps_ = static_cast<uint8_t>(c.FrameSteps() & kAllFrameSteps);
}

void Scene::Activate(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (!c.enabled_ || c.live_ || !c.object_->activeInHierarchy_ || c.object_->destroying_) return;
  GoLive(c);
  c.OnEnable();
  if (!c.started_) pendingStart_.push_back(c.handle_);
}

void Scene::GoLive(Component& c) {
  c.live_ = true;
  c.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  for (int k = 0; k < kFrameSteps; ++k) {
    if (!(c.steps_ & (1u << k))) continue;
    c.stepIndex_[k] = static_cast<int>(stepLists_[k].size());
    stepLists_[k].push_back(&c);
  }
}

void Scene::LeaveLive(Component& c) {
  if (!c.live_) return;
  live_[static_cast<std::size_t>(c.liveIndex_)] = nullptr;
  c.live_ = false;
  c.liveIndex_ = -1;
  for (int k = 0; k < kFrameSteps; ++k) {
    if (c.stepIndex_[k] < 0) continue;
    stepLists_[k][static_cast<std::size_t>(c.stepIndex_[k])] = nullptr;
    c.stepIndex_[k] = -1;
  }
  ++liveHoles_;
}

void Scene::CompactLive() {
  // Holes are skipped on the way through, so closing them can wait until
  // they are a good share of the list: objects going in and out of the pool
  // every frame would otherwise have every list rewritten every frame.
  if (liveHoles_ == 0 || liveHoles_ * 4 < live_.size()) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[w] = live_[r];
    live_[w]->liveIndex_ = static_cast<int>(w);
    ++w;
  }
  live_.resize(w);
  for (int k = 0; k < kFrameSteps; ++k) {
    std::vector<Component*>& list = stepLists_[k];
    std::size_t at = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->stepIndex_[k] = static_cast<int>(at);
      list[at++] = c;
    }
    list.resize(at);
  }
  liveHoles_ = 0;
}

void Scene::FinishLoading() {
  loading_ = false;
  // Creation steps of every active component, in hierarchy order.
  std::vector<GameObject*> stack;
  for (GameObject* r = roots_.back(); r; r = r->siblings_.prev) stack.push_back(r);
  std::vector<Handle> order;
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o->handle_);
    for (GameObject* ch = o->children_.back(); ch; ch = ch->siblings_.prev) stack.push_back(ch);
  }
  for (Handle h : order) {
    GameObject* o = Resolve(h);
    if (!o || !o->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      if (!o->activeInHierarchy_) break;
      Activate(*o->components_[i]);
    }
  }
}

void Scene::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Handle> batch;
    batch.swap(pendingStart_);
    auto earlier = [this](Handle a, Handle b) {
      Component* ca = ResolveComponent(a);
      Component* cb = ResolveComponent(b);
      return (ca ? ca->StartOrder() : 0) < (cb ? cb->StartOrder() : 0);
    };
    // A stable sort takes a heap buffer; in play the batch is nearly always
    // in order already (pooled objects coming out for the first time).
    if (!std::is_sorted(batch.begin(), batch.end(), earlier)) std::stable_sort(batch.begin(), batch.end(), earlier);
    for (Handle h : batch) {
      Component* c = ResolveComponent(h);
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      c->Start();
    }
    if (pendingStart_.empty()) {
      batch.clear();
      pendingStart_.swap(batch);  // keep the capacity for the next frame
    }
  }
}

void Scene::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  BISTRO_ASSERT(obj->scene_ == this, "Destroy: the object belongs to another scene");
  if (delay > 0) {
    // Counted from now, not from the end of this frame.
    delayed_.push_back({obj->handle_, now_ + static_cast<double>(delay)});
    return;
  }
  toDestroy_.push_back(obj->handle_);
}

void Scene::QueueDueDestroys() {
  auto due = [this](const DelayedDestroy& d) { return d.due <= now_ + 1e-9; };
  for (auto& d : delayed_)
    if (due(d)) toDestroy_.push_back(d.h);
  std::erase_if(delayed_, due);
}

void Scene::FlushDestroyed() {
  for (std::size_t i = 0; i < toDestroy_.size(); ++i) {
    if (GameObject* o = Resolve(toDestroy_[i])) DestroyNow(o);
  }
  toDestroy_.clear();
  CompactLive();
}

void Scene::RemoveRoot(GameObject* o) { roots_.erase(o); }

void Scene::DestroyNow(GameObject* obj) {
  // Disable the subtree first so components see their usual disable step.
  obj->activeSelf_ = false;
  obj->RefreshActive(obj->parent_ ? obj->parent_->activeInHierarchy_ : true);
  std::vector<GameObject*> stack{obj};
  std::vector<GameObject*> all;
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    all.push_back(o);
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  for (GameObject* o : all) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      if (c->routines_ > 0) scheduler().StopAllOwnedBy(*c);
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (obj->parent_) {
    obj->parent_->children_.erase(obj);
    obj->parent_ = nullptr;
  } else {
    RemoveRoot(obj);
  }
  FreeSlots(obj);
}

void Scene::FreeSlots(GameObject* obj) {
  // Each child is gone once freed: step to the next one first.
  for (GameObject* ch = obj->children_.front(); ch;) {
    GameObject* next = ch->siblings_.next;
    FreeSlots(ch);
    ch = next;
  }
  for (auto& c : obj->components_) {
    LeaveLive(*c);
    components_[c->handle_.slot] = {};
    freeComponents_.push_back(c->handle_.slot);
  }
  uint32_t slot = obj->handle_.slot;
  --liveObjects_;
  freeObjects_.push_back(slot);
  objects_[slot].serial = 0;
  objects_[slot].obj.reset();
}

namespace {
// Original serial -> copy, for pointing the references inside a copied
// hierarchy at the copies. Sorted once the copy is built.
class CopyMap final : public HandleRemap {
 public:
  using Entries = std::vector<std::pair<uint32_t, Handle>>;
  Entries objects, components;

  void Clear() {
    objects.clear();
    components.clear();
  }
  void Sort() {
    std::sort(objects.begin(), objects.end(), BySerial);
    std::sort(components.begin(), components.end(), BySerial);
  }
  Handle Object(Handle h) const override { return Find(objects, h); }
  Handle Component(Handle h) const override { return Find(components, h); }

 private:
  static bool BySerial(const std::pair<uint32_t, Handle>& a, const std::pair<uint32_t, Handle>& b) {
    return a.first < b.first;
  }
  // Serials are unique in the process, so the serial alone names the original.
  static Handle Find(const Entries& m, Handle h) {
    if (!h) return h;
    auto it = std::lower_bound(m.begin(), m.end(), std::pair<uint32_t, Handle>{h.serial, {}}, BySerial);
    return it != m.end() && it->first == h.serial ? it->second : h;
  }
};

}  // namespace

// The pool copies the same few templates hundreds of times at start-up; these
// buffers are kept from one copy to the next so that they stop allocating.
// A copy borrows them while it builds, so one started from inside another
// would simply get fresh ones. Each scene has its own: scenes of other
// threads copy at the same time.
struct Scene::CopyScratch {
  CopyMap map;
  std::vector<std::pair<Component*, Component*>> copies;
  FieldCopier fields;
};

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  BISTRO_ASSERT(original.scene_ == this, "Instantiate: the original belongs to another scene");
  BISTRO_ASSERT(!parent || parent->scene_ == this, "Instantiate: the parent belongs to another scene");
  std::unique_ptr<CopyScratch> borrowed = std::move(copyScratch_);
  if (!borrowed) borrowed = std::make_unique<CopyScratch>();
  CopyScratch& scratch = *borrowed;
  scratch.map.Clear();
  scratch.copies.clear();

  // Build the copy inactive so nothing runs before its fields are in place.
  auto build = [&](auto& self, const GameObject& src, GameObject* dstParent) -> GameObject* {
    GameObject* o = CreateObject(src.name_, dstParent);
    o->tag_ = src.tag_;
    o->activeSelf_ = dstParent ? src.activeSelf_ : false;
    o->activeInHierarchy_ = false;
    o->localPosition_ = src.localPosition_;
    o->localRotation_ = src.localRotation_;
    o->localScale_ = src.localScale_;
    scratch.map.objects.emplace_back(src.handle_.serial, o->handle_);
    bool wasLoading = loading_;
    loading_ = true;  // attach without creation steps
    o->components_.reserve(src.components_.size());
    for (auto& c : src.components_) {
      std::unique_ptr<Component> copy = ComponentRegistry::Get().Create(c->TypeName());
      // Types made only from code (never named in a scene) need not register;
      // a copy goes without them.
      if (!copy) continue;
      copy->enabled_ = c->enabled_;
      Component* raw = o->Attach(std::move(copy));
      scratch.map.components.emplace_back(c->handle_.serial, raw->handle_);
      scratch.copies.emplace_back(c.get(), raw);
    }
    loading_ = wasLoading;
    for (auto* ch : src.children_) self(self, *ch, o);
    return o;
  };
  GameObject* root = build(build, original, nullptr);

  scratch.map.Sort();
  for (auto& [src, dst] : scratch.copies) scratch.fields.Copy(*src, *dst, scratch.map);
  copyScratch_ = std::move(borrowed);

  if (parent == nullptr || worldPositionStays) {
    root->localPosition_ = original.position();
    root->localRotation_ = original.rotation();
    root->localScale_ = original.lossyScale();
    root->NoteMoved();
  }
  if (parent) root->SetParent(parent, worldPositionStays);
  root->SetActive(original.activeSelf_);
  return root;
}

}  // namespace bistro
