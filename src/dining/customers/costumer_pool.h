#pragma once
// Every customer of the game, made once at the start and shared by all
// levels and the versus arena. An idle customer is an inactive child of
// parentObj; a customer in play is active wherever its level put it.
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/world_instance.h"

namespace bistro {

class CostumerPool : public Component {
  BISTRO_COMPONENT(CostumerPool)

 public:
  ObjRef costumer;   // the template every customer is copied from
  ObjRef parentObj;  // where idle customers wait
  int createAmount = 0;
  std::vector<ObjRef> costumers;

  static inline WorldInstance<CostumerPool> instance;

  void Describe(FieldVisitor& v) override;
  void Awake() override;

  // The first idle customer, under `parent` at `position` and active; none
  // when every customer is in play.
  GameObject* GetFromPool(GameObject* parent, Vec3 position);
  void ReturnToPool(GameObject& customer);
  int idleCount() const;
};

}  // namespace bistro
