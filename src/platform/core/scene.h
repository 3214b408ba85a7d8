#pragma once
// Scene objects, components and the scene that owns them. Anything kept across
// frames refers to objects and components through generational handles
// (ObjRef, Ref<T>), so a destroyed object simply reads as none.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/data/fields.h"
#include "platform/core/assert.h"
#include "platform/core/child_list.h"
#include "platform/core/handle.h"
#include "platform/core/inplace_function.h"
#include "platform/core/math.h"
#include "platform/time/routine.h"

namespace bistro {

class Collider;
class GameObject;
class Scene;
class Scheduler;
class World;

// Handles resolve against the scene of the world current on the calling
// thread (see World).

struct ObjRef {
  Handle handle;
  ObjRef() = default;
  ObjRef(std::nullptr_t) {}
  ObjRef(const GameObject* o);  // NOLINT: a raw object converts to its handle
  GameObject* get() const;
  GameObject* operator->() const { return Live(); }
  GameObject& operator*() const { return *Live(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.handle == b.handle; }

 private:
  GameObject* Live() const {
    GameObject* o = get();
    BISTRO_ASSERT(o, "an object reference used through -> or * reads none (empty, destroyed or of another world)");
    return o;
  }
};

struct AnyRef {
  Handle handle;
  Component* get() const;
};

template <class T>
struct Ref : AnyRef {
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* c);  // NOLINT
  T* get() const { return static_cast<T*>(AnyRef::get()); }
  T* operator->() const { return Live(); }
  T& operator*() const { return *Live(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.handle == b.handle; }

 private:
  T* Live() const {
    T* c = get();
    BISTRO_ASSERT(c, "a component reference used through -> or * reads none (empty, destroyed or of another world)");
    return c;
  }
};

inline void Field(FieldVisitor& v, std::string_view n, ObjRef& r) { v.Object(n, r); }

// The per-frame steps a frame runs component by component.
enum class FrameStep : uint8_t { Fixed, Update, Late };
inline constexpr int kFrameSteps = 3;
inline constexpr unsigned kAllFrameSteps = 0b111;

// Which of the per-frame steps a class overrides, from the types of its
// step functions: one that still has the base class's type is not overridden.
template <class Fixed, class Update, class Late>
constexpr unsigned FrameStepsOf() {
  using None = void (Component::*)();
  return (std::is_same_v<Fixed, None> ? 0u : 1u << static_cast<int>(FrameStep::Fixed)) |
         (std::is_same_v<Update, None> ? 0u : 1u << static_cast<int>(FrameStep::Update)) |
         (std::is_same_v<Late, None> ? 0u : 1u << static_cast<int>(FrameStep::Late));
}

// Gives a component class its type name and tells the scene which per-frame
// steps it has; put it at the top of the class body.
#define BISTRO_COMPONENT(T)                                                                          \
 public:                                                                                             \
  static constexpr std::string_view kTypeName = #T;                                                  \
  std::string_view TypeName() const override { return kTypeName; }                                  \
  unsigned FrameSteps() const override {                                                             \
    /* A class derived from this one without the macro may have steps of its own. */                \
    if (typeid(*this) != typeid(T)) return ::bistro::kAllFrameSteps;                                 \
    return ::bistro::FrameStepsOf<decltype(&T::FixedUpdate), decltype(&T::Update), decltype(&T::LateUpdate)>(); \
  }                                                                                                  \
                                                                                                     \
 private:

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual std::string_view TypeName() const = 0;
  // The per-frame steps this class has (bits by FrameStep); a frame visits a
  // component only for those.
  virtual unsigned FrameSteps() const { return kAllFrameSteps; }
  // Authored fields, in the order they are loaded and dumped.
  virtual void Describe(FieldVisitor&) {}

  GameObject& gameObject() const { return *object_; }
  Handle handle() const { return handle_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  inline bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Timed sequences owned by this component; they stop when its object is
  // deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();
  // Delayed and repeating calls by name; `name` must be a literal.
  void Invoke(std::string_view name, float delay, InplaceFunction<void()> fn);
  void InvokeRepeating(std::string_view name, float delay, float period, InplaceFunction<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Start-up ordering among first-frame steps; lower runs first.
  virtual int StartOrder() const { return 0; }

  // Engine entry points.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  // Once per physics step while the contact lasts.
  virtual void OnTriggerStay(Collider&) {}
  // Once per frame while the contact lasts, from the frame after it began:
  // for rules paced by the frame time rather than the physics step.
  virtual void OnTriggerFrameStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Scheduler;
  GameObject* object_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;      // in the scene's every-frame list
  int liveIndex_ = -1;
  uint8_t steps_ = 0;      // FrameSteps(), read once when attached
  int stepIndex_[kFrameSteps] = {-1, -1, -1};  // places in the scene's per-step lists
  int routines_ = 0;       // running timed sequences owned by this component
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Handle handle() const { return handle_; }
  Scene& scene() const { return *scene_; }
  // The object's place in the order its scene created objects, from 1: the
  // same for the same run, and kept for as long as the object lives, so that
  // dumps can follow an object from one parent to another.
  uint32_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  // Kept across a change of scene.
  void MarkPersistent() { persistent_ = true; }
  bool persistent() const { return persistent_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  const ChildList<GameObject>& children() const { return children_; }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject& ancestor) const;  // true for itself too
  GameObject* Find(std::string_view relativePath) const;  // "a/b" below this object
  std::string Path() const;                                // "Root/a/b"

  // Placement. Local values are relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    NoteMoved();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    NoteMoved();
  }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    NoteMoved();
  }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 forward() const { return rotation() * Vec3::Forward(); }

  // For caches of world placement (the physics world's shapes). A watched
  // object that moves, or whose parents move or change, is reported once by
  // Scene::TakeMovedWatched, and not again until PlacementSeen says its
  // watcher has caught up.
  void WatchPlacement() { ++watchers_; }
  void UnwatchPlacement() { --watchers_; }
  void PlacementSeen();
  // Reports the watched objects at and below this one as moved: something
  // their watchers derive from the hierarchy has changed.
  void NoteHierarchyChange() { MarkMoved(); }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Scene;
  friend class Component;
  template <class> friend class ChildList;
  explicit GameObject(Scene& s) : scene_(&s) {}
  Component* Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  void NoteMoved() {
    if (!moved_) MarkMoved();
  }
  void MarkMoved();

  Scene* scene_;
  Handle handle_;
  uint32_t id_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool persistent_ = false;
  // Moved since its watchers last looked. A moved object's descendants have
  // all moved too, so marking stops at an object already marked.
  bool moved_ = true;
  uint16_t watchers_ = 0;
  GameObject* parent_ = nullptr;
  SiblingLinks<GameObject> siblings_;  // among the parent's children, or the scene's roots
  ChildList<GameObject> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene handles resolve against on this thread: the current world's.
  static Scene* Current();
  static void SetCurrent(Scene* s);

  // The world this scene belongs to, and its facilities.
  World& world() const {
    BISTRO_ASSERT(world_, "a scene outside any world");
    return *world_;
  }
  Scheduler& scheduler() const;

  // New objects are active roots unless a parent is given.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies an object with its components (authored fields) and children.
  // References inside the copied hierarchy are pointed at the copies.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                          bool worldPositionStays = true);
  // Destruction happens at the end of the frame, or after `delay` seconds.
  void Destroy(GameObject* obj, float delay = 0.0f);

  GameObject* Resolve(Handle h) const;
  Component* ResolveComponent(Handle h) const;
  const ChildList<GameObject>& roots() const { return roots_; }
  GameObject* FindByPath(std::string_view path) const;  // "Root/child/grandchild"

  // The first component of type T on an active object, in slot order (which
  // is creation order until the slots of destroyed objects are reused).
  template <class T>
  T* FindObjectOfType() const {
    ++searches_;
    for (auto& slot : objects_)
      if (slot.obj && slot.obj->activeInHierarchy())
        if (auto* t = slot.obj->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    ++searches_;
    for (auto& slot : objects_)
      if (slot.obj && slot.obj->activeInHierarchy()) slot.obj->GetComponents<T>(out);
  }
  std::size_t objectCount() const { return liveObjects_; }
  // Walks of the whole scene made by the searches above so far.
  std::size_t searches() const { return searches_; }

  // The watched objects that moved since the last call, each once; `out`
  // comes back with them (its old contents dropped).
  void TakeMovedWatched(std::vector<Handle>& out) {
    out.clear();
    out.swap(movedWatched_);
  }

  // Per-world stand-ins for what the game keeps in static fields (a scene
  // singleton's registered instance). Each field is a key of its own; the
  // slot is made the first time the field is used in this scene.
  struct StaticKey {};
  struct StaticSlot {
    const StaticKey* key = nullptr;
    Handle component;
    uint64_t missedAt = ~uint64_t{0};  // changes() when a search last found nothing
  };
  StaticSlot& Static(const StaticKey& key);
  const StaticSlot* FindStatic(const StaticKey& key) const;
  // Counts the changes after which a search of the scene may find what it
  // did not find before: a component added, an object switched on.
  uint64_t changes() const { return changes_; }

  // Loading: while loading, components are attached without running their
  // creation steps; FinishLoading runs them for everything active.
  void BeginLoading() { loading_ = true; }
  void FinishLoading();
  bool loading() const { return loading_; }

  // Frame phases, driven by World::Frame.
  void RunPendingStarts();
  template <class F>
  void ForEachLive(F&& f) {
    // Components enabled during the walk join next frame; holes are skipped.
    std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Component* c = live_[i]) f(*c);
  }
  // The same, for only the live components that have `step`; they come in
  // the order of the every-frame list.
  template <class F>
  void ForEachLiveWith(FrameStep step, F&& f) {
    const std::vector<Component*>& list = stepLists_[static_cast<int>(step)];
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Component* c = list[i]) f(*c);
  }
  // `now` is the time since load; delayed destructions fall due against it.
  void SetTime(double now) { now_ = now; }
  void QueueDueDestroys();
  void FlushDestroyed();
  void CompactLive();

 private:
  friend class GameObject;
  friend class Component;
  friend class World;
  struct ObjectSlot {
    std::unique_ptr<GameObject> obj;
    uint32_t serial = 0;
  };
  struct ComponentSlot {
    Component* c = nullptr;
    uint32_t serial = 0;
  };

  void Register(Component& c);
  void Activate(Component& c);    // creation step if needed, then enable
  void GoLive(Component& c);
  void LeaveLive(Component& c);
  void DestroyNow(GameObject* obj);
  void FreeSlots(GameObject* obj);
  void RemoveRoot(GameObject* o);

  struct CopyScratch;
  World* world_ = nullptr;
  std::unique_ptr<CopyScratch> copyScratch_;
  std::vector<StaticSlot> statics_;
  uint64_t changes_ = 0;
  mutable std::size_t searches_ = 0;
  std::vector<ObjectSlot> objects_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<uint32_t> freeComponents_;
  ChildList<GameObject> roots_;
  std::vector<Component*> live_;
  std::vector<Component*> stepLists_[kFrameSteps];  // each a subsequence of live_
  std::size_t liveHoles_ = 0;
  std::vector<Handle> pendingStart_;
  std::vector<Handle> movedWatched_;
  std::vector<Handle> toDestroy_;
  struct DelayedDestroy {
    Handle h;
    double due;
  };
  std::vector<DelayedDestroy> delayed_;
  std::size_t liveObjects_ = 0;
  uint32_t createdObjects_ = 0;
  double now_ = 0;
  bool loading_ = false;
};

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

template <class T>
Ref<T>::Ref(const T* c) {
  if (c) handle = c->handle();
}

template <class T>
T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

template <class T>
const ComponentTypeInfo& ComponentTypeInfoOf() {
  static const ComponentTypeInfo info{
      T::kTypeName, [](GameObject& o) -> Component* { return o.GetComponent<T>(); }};
  return info;
}

template <class T>
void Field(FieldVisitor& v, std::string_view n, Ref<T>& r) {
  v.ComponentRef(n, r, ComponentTypeInfoOf<T>());
}

}  // namespace bistro
