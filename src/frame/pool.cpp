/*
 * Lends out reusable objects, sorted into kinds by name. Awake wraps each authored child in an
 * inactive parent, its sub-pool, and adds copies for the kinds in kPrefill. Get moves an object
 * under Taken and activates it; SendBack finds the sub-pool by the object's name, then by its tag,
 * and the inactive parent hides what returns. An object that is out should therefore keep its
 * name. The stack managers at the end set which children of pooled boxes and plates are shown.
 */
#include "frame/pool.h"

#include <set>

#include "platform/core/component_registry.h"
#include "platform/data/scene_file.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Pool);

namespace {
// A kind is known by its template's name, so two templates may not share one.
void CheckPoolTemplates(const GameObject& o, std::vector<SceneError>& errors) {
  if (o.GetComponent<Pool>()) {
    // A fresh set for each pool, so two different pools may use the same template name.
    std::set<std::string, std::less<>> seen;
    for (const GameObject* t : o.children())
      if (!seen.insert(t->name()).second)
        errors.push_back({"", 0, o.Path(), "Pool", "two pool templates are named '" + t->name() + "'"});
  }
  for (const GameObject* ch : o.children()) CheckPoolTemplates(*ch, errors);
}
[[maybe_unused]] const bool kPoolValidator = RegisterSceneValidator([](const World& w, std::vector<SceneError>& errors) {
  for (const GameObject* root : w.scene.roots()) CheckPoolTemplates(*root, errors);
});
}  // namespace
BISTRO_REGISTER_COMPONENT(FoodElementStackManager);
BISTRO_REGISTER_COMPONENT(PlateElementStackManager);
BISTRO_REGISTER_COMPONENT(CookedElementStackManager);

void Pool::Describe(FieldVisitor& v) { Field(v, "Taken", Taken); }

void Pool::Awake() {
  instance = this;
  CreatePool();
  // A prefill kind with no template here is logged by itExists and skipped.
  for (auto [name, count] : kPrefill)
    if (itExists(name)) FillPool(name, count);
}

void Pool::CreatePool() {
  GameObject& self = gameObject();
  Scene& scene = self.scene();
  // 1. Every authored child is a template; wrap each in an inactive parent.
  int n = self.childCount();
  std::vector<GameObject*> parents;
  for (int i = 0; i < n; ++i) {
    // Index 0 every time, because wrapping moves the template out of the pool: of A, B and C, B
    // becomes child 0 once A has left.
    GameObject* tmpl = self.child(0);
    GameObject* parent = scene.CreateObject(tmpl->name());
    parent->SetPosition(self.position());
    tmpl->SetParent(parent, true);
    parent->SetActive(false);
    if (SubPoolDictionary.count(tmpl->name())) {
      // Loading refuses such scenes; an object built by hand gets the first.
      world().log.Error(tmpl->name() + " is already a kind of the pool; the second template is ignored");
      parents.push_back(parent);
      continue;
    }
    SubPoolDictionary.emplace(tmpl->name(), parent);
    // Remembers the authored order, which also sets the order in which FillAllPools works.
    order_.push_back(tmpl->name());
    parents.push_back(parent);
  }
  // 2. Back under the pool, in dictionary order.
  for (auto& name : order_) SubPoolDictionary[name]->SetParent(&self, true);
  // Only the wrappers of ignored duplicates are still outside; they join the pool as well, though
  // no name leads to them.
  for (GameObject* p : parents)
    if (p->parent() != &self) p->SetParent(&self, true);
  // 3.
  if (!Taken) Taken = scene.CreateObject("Taken*", &self);
}

void Pool::FillPool(std::string_view name, int number) {
  if (number <= 0) {
    world().log.Error("Number must be positive!");
    return;
  }
  GameObject* sub = SubPool(name);
  if (!sub || sub->childCount() == 0) {
    // Called for its log line: an unknown name is reported, while a known but empty sub-pool ends
    // quietly. Get uses it the same way.
    itExists(name);
    return;
  }
  GameObject* first = sub->child(0);
  for (int i = 0; i < number; ++i) {
    GameObject* copy = world().scene.Instantiate(*first, sub, true);
    // The copy must carry the exact name of its kind, as SendBack picks the sub-pool by it.
    copy->SetName(first->name());
  }
}

void Pool::FillAllPools(int number) {
  if (number <= 0) {
    world().log.Error("Number must be positive!");
    return;
  }
  for (auto& name : order_) FillPool(name, number);
}

void Pool::Set(GameObject& Obj, GameObject& Target) { Obj.SetParent(&Target, true); }

GameObject* Pool::SubPool(std::string_view name) const {
  auto it = SubPoolDictionary.find(name);
  return it == SubPoolDictionary.end() ? nullptr : it->second.get();
}

bool Pool::itExists(std::string_view Name) const {
  if (SubPoolDictionary.find(Name) != SubPoolDictionary.end()) return true;
  NotAKind(Name);
  return false;
}

void Pool::NotAKind(std::string_view Name) const {
  world().log.Error(std::string(Name) + " does not exist in SubPoolDictionary!");
}

// Only looks at the first idle object: unlike Get, it leaves it in its sub-pool and inactive, and
// makes no copy.
GameObject* Pool::Return(std::string_view name) const {
  GameObject* sub = SubPool(name);
  if (!sub) {
    itExists(name);
    return nullptr;
  }
  return sub->childCount() > 0 ? sub->child(0) : nullptr;
}

GameObject* Pool::Get(std::string_view name) {
  GameObject* sub = SubPool(name);
  if (!sub || sub->childCount() == 0) {
    itExists(name);
    return nullptr;
  }
  GameObject* obj = sub->child(0);
  // Down to its last object, a sub-pool grows by a copy instead of emptying.
  if (sub->childCount() < 2) {
    // With one object left, the copy goes out and the original stays as the source for later
    // copies; with three, the first goes out and two remain.
    obj = world().scene.Instantiate(*obj);
    obj->SetName(std::string(name));
  }
  // Standing under Taken is what lets sendBackAllTakens find the object later.
  Set(*obj, *Taken);
  obj->SetActive(true);
  return obj;
}

void Pool::SendBack(GameObject* Obj) {
  if (!Obj) return;
  // One look-up each for the name and, failing that, the tag: the entry found
  // is the sub-pool the object goes back to.
  if (auto kind = SubPoolDictionary.find(Obj->name()); kind != SubPoolDictionary.end()) {
    // Hides the children on the way in, so the next user of the plate or box does not see what the
    // last one left showing.
    if (auto* plate = Obj->GetComponent<PlateElementStackManager>()) plate->OnSendBackPool();
    if (auto* box = Obj->GetComponent<FoodElementStackManager>()) box->OnSendBackPool();
    Obj->SetPosition(gameObject().position());
    Set(*Obj, *kind->second);
    return;
  }
  NotAKind(Obj->name());
  // An object whose name is no kind can still go home by its tag; the name has been logged as
  // unknown by then.
  if (auto kind = SubPoolDictionary.find(Obj->tag()); kind != SubPoolDictionary.end()) {
    Obj->SetPosition(gameObject().position());
    Set(*Obj, *kind->second);
    return;
  }
  NotAKind(Obj->tag());
}

Routine Pool::SendBackLater(ObjRef obj, float time) {
  co_await Seconds(time);
  // The object may have been destroyed meanwhile; then there is nothing to return.
  if (GameObject* o = obj.get()) SendBack(o);
}

void Pool::SendBackAfterTime(GameObject* _object, float _time) { StartCoroutine(SendBackLater(_object, _time)); }

void Pool::SendBackAllChildrenOf(GameObject* Parent) {
  if (!Parent) return;
  int n = Parent->childCount();
  // Each object that goes back leaves Parent and the next one moves up to index 0; counting the
  // index up would skip every second one.
  for (int i = 0; i < n && Parent->childCount() > 0; ++i) SendBack(Parent->child(0));
}

void Pool::sendBackAllTakens() { SendBackAllChildrenOf(Taken.get()); }

// ------------------------------------------------------------ reset hooks

void FoodElementStackManager::Describe(FieldVisitor& v) { Field(v, "foodType", foodType); }

void FoodElementStackManager::OnSendBackPool() {
  GameObject& box = gameObject();
  for (GameObject* ch : box.children()) ch->SetActive(false);
  // Children 1 and 6 stay hidden, their inner two-state visuals reset.
  for (int i : {1, 6}) {
    // Boxes may have fewer children: with four, index 1 is reset and index 6 is passed over.
    if (i >= box.childCount()) continue;
    GameObject* inner = box.child(i);
    if (inner->childCount() > 0) inner->child(0)->SetActive(true);
    if (inner->childCount() > 1) inner->child(1)->SetActive(false);
  }
}

void PlateElementStackManager::Describe(FieldVisitor& v) {
  Field(v, "plateType", plateType);
  Field(v, "tomato", tomato);
  Field(v, "cheese", cheese);
  Field(v, "topBread", topBread);
  Field(v, "patty", patty);
  Field(v, "tomatoPoint", tomatoPoint);
  Field(v, "cheesePoint", cheesePoint);
  Field(v, "topBreadPoint", topBreadPoint);
  Field(v, "pattyPoint", pattyPoint);
  Field(v, "mince", mince);
  Field(v, "lavashRenderer", lavashRenderer);
}

void PlateElementStackManager::OnSendBackPool() {
  for (GameObject* ch : gameObject().children()) ch->SetActive(false);
}

// Uses the kind's enum value as a child index, so the plate's children must stand in the order of
// the enum. A value past the last child shows nothing, and children already shown stay shown.
void PlateElementStackManager::EnableFood() {
  if (!IsFoodKind(plateType)) return;
  int i = static_cast<int>(plateType);
  if (i < gameObject().childCount()) gameObject().child(i)->SetActive(true);
}

}  // namespace bistro
