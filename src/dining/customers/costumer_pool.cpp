/*
 * Makes a fixed stock of inactive customer copies when it wakes, then lends them out. No separate
 * list tells who is in play: the active state of each copy is the record. Borrowing switches a
 * copy on under the borrower's parent, and returning it moves it home and switches it off, which
 * makes it available again. Nothing here adds copies later, so a borrower must be ready for null.
 */
#include "dining/customers/costumer_pool.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CostumerPool);

void CostumerPool::Describe(FieldVisitor& v) {
  Field(v, "costumer", costumer);
  Field(v, "parentObj", parentObj);
  Field(v, "createAmount", createAmount);
  Field(v, "costumers", costumers);
}

void CostumerPool::Awake() {
  instance = this;
  GameObject* original = costumer.get();
  GameObject* parent = parentObj.get();
  if (!original || !parent) {
    world().log.Error("CostumerPool: " + gameObject().Path() + " needs its costumer template and parentObj");
    return;
  }
  // A negative amount counts as 0; cast straight to the unsigned size it would ask for an enormous
  // reservation.
  costumers.reserve(costumers.size() + static_cast<std::size_t>(std::max(createAmount, 0)));
  for (int i = 0; i < createAmount; ++i) {
    GameObject* copy = gameObject().scene().Instantiate(*original, parent, false);
    copy->SetActive(false);
    copy->SetPosition(parent->position());
    copy->SetRotation(Quat{});
    costumers.emplace_back(copy);
  }
}

GameObject* CostumerPool::GetFromPool(GameObject* parent, Vec3 position) {
  for (const ObjRef& ref : costumers) {
    GameObject* c = ref.get();
    if (!c || c->activeInHierarchy()) continue;
    c->SetParent(parent);
    c->SetPosition(position);
    // Switched on last, so whatever runs on activation finds the customer already parented and
    // placed.
    c->SetActive(true);
    return c;
  }
  return nullptr;
}

void CostumerPool::ReturnToPool(GameObject& customer) {
  world().log.Info("costumer pool return");
  // Matched by identity, so an object the pool did not list is logged and left exactly as it was.
  const bool ours = std::any_of(costumers.begin(), costumers.end(),
                                [&](const ObjRef& r) { return r.get() == &customer; });
  if (!ours) {
    world().log.Error("bu nesne poolda yok");
    return;
  }
  GameObject* parent = parentObj.get();
  customer.SetParent(parent);
  if (parent) customer.SetPosition(parent->position());
  customer.SetRotation(Quat{});
  customer.SetActive(false);
}

int CostumerPool::idleCount() const {
  return static_cast<int>(std::count_if(costumers.begin(), costumers.end(), [](const ObjRef& r) {
    return r.get() && !r.get()->activeInHierarchy();
  }));
}

}  // namespace bistro
