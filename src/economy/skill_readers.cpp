/*
 * Applies a finished skill upgrade to the objects it concerns. SkillCompleted sorts the skills by
 * kind: cooking and stack skills go to the matching stations in the scene, others to a shared
 * receiver or to the customer controllers. It is reached through Seam<SkillEffects> and keeps no
 * state, looking its targets up on each call.
 */
#include "economy/skill_readers.h"

#include <vector>

#include "dining/counters/service_area_sm.h"
#include "dining/customers/costumer_controller_v.h"
#include "kitchen/cook.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/cook_station_take_sm.h"
#include "kitchen/station_capacity.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "player/skill_effects.h"
#include "shared/stored_keys.h"

namespace bistro {

namespace {

class SkillReaders final : public SkillEffects {
 public:
  void SkillCompleted(SkillType skill) override {
    switch (skill) {
      case SkillType::MeatCookSpeed:
      case SkillType::FriesCookSpeed:
      case SkillType::SoupCookSpeed:
      case SkillType::TacoSpeed:
      case SkillType::NachoSpeed:
      case SkillType::PepperSpeed: {
        std::vector<Cook*> cooks;
        world().scene.FindObjectsOfType(cooks);
        // Each cook names the skill it answers to, so cooks tied to another skill are passed over.
        for (Cook* cook : cooks)
          if (cook->cutSkillType == skill) cook->UpgradeCookSpeed(SkillLevelFor(skill, 1));
        break;
      }
      case SkillType::MeatStackIncrease:
      case SkillType::FriesStackIncrease:
      case SkillType::TacoStackIncrease:
      case SkillType::NachoStackIncrease: {
        // The output and input stacks are separate components that can answer to the same skill,
        // so both kinds are searched.
        std::vector<CookStationDropSM*> outputs;
        world().scene.FindObjectsOfType(outputs);
        for (CookStationDropSM* output : outputs)
          if (output->stackSkillType == skill) output->UpgradeStackCount();
        std::vector<CookStationTakeSM*> inputs;
        world().scene.FindObjectsOfType(inputs);
        for (CookStationTakeSM* input : inputs)
          if (input->stackSkillType == skill) input->UpgradeStackCount();
        break;
      }
      // The stored level counts from 0 and the price level from 1: nothing stored gives 1, a
      // stored 2 gives 3. The store must hold the new level before this runs.
      case SkillType::MoneyGainIncrease:
        // Every counter shares the price level, even with none open yet.
        ServiceAreaSM::SetServiceAreaPriceLevel(
            world().store->GetInt(StoredKeys::SkillLevel(SkillType::MoneyGainIncrease), 0) + 1);
        ServiceAreaSM::UpgradePrices();
        break;
      case SkillType::VIPMoneyIncrease:
        if (VipPayout* vip = Seam<VipPayout>::Find()) vip->UpgradeMoneyValue();
        break;
      case SkillType::PlayerSpeed:
        if (PlayerController* player = PlayerController::Instance()) player->UpgradeMoveSpeed();
        break;
      case SkillType::CustomerFoodSpeed: {
        // Each city's controller has its own table of eating times.
        std::vector<CostumerControllerV*> controllers;
        world().scene.FindObjectsOfType(controllers);
        for (CostumerControllerV* controller : controllers) controller->UpgradeCustomerWaitMultiplier();
        break;
      }
      // Named one by one instead of under a default, so a compiler that checks switches can point
      // out a skill left out.
      case SkillType::EmptySkill:
      case SkillType::ExtinguishSpeed:
      case SkillType::TakeOverMoneyIncrease:
      case SkillType::CustomerSpeed:
        break;
    }
  }
};

// Static, so the pointer the provider hands out stays valid after the lambda returns.
SkillReaders readers;
const Seam<SkillEffects>::Provide kReaders{[]() -> SkillEffects* { return &readers; }};

}  // namespace

}  // namespace bistro
