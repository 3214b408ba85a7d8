/*
 * Pays the idle income of one city into the balance while another is played. Start reads the sum
 * per minute from the city map found through Seam, and Update gathers frame time and passes each
 * payment to MoneyManager as a non-local gain, so it also goes to the store.
 */
#include "frame/idle_earning.h"

#include <string>

#include "frame/money_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/city_levels.h"
#include "shared/seam.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(IdleEarning);

void IdleEarning::Describe(FieldVisitor& v) {
  Field(v, "levelIndex", levelIndex);
  Field(v, "idleEarning", idleEarning);
  Field(v, "timePassed", timePassed);
}

void IdleEarning::Start() {
  const CityLevels* levels = Seam<CityLevels>::Find();
  if (!levels) {
    gameObject().scene().world().log.Error("IdleEarning: " + gameObject().Path() + " finds no city map, so it earns nothing");
    return;
  }
  if (!levels->IdleEarningPerMinute(levelIndex, idleEarning)) {
    gameObject().scene().world().log.Error("IdleEarning: " + gameObject().Path() + ": the city map has no level " +
                      std::to_string(levelIndex) + ", so it earns nothing");
    // Clears whatever the field held before, since Update would otherwise pay it out.
    idleEarning = 0;
  }
}

void IdleEarning::Update() {
  const CityLevels* levels = Seam<CityLevels>::Find();
  // Both cases drop the partial minute: switching to this city after 40 gathered seconds loses
  // them.
  if (!levels || levelIndex == levels->ActiveLevelIndex() || levelIndex > levels->MaxOpenedLevelIndex()) {
    timePassed = 0;
    return;
  }
  timePassed += gameObject().scene().world().time.deltaTime;
  if (timePassed > kPaySeconds) {
    MoneyManager::Increment(idleEarning, false);
    timePassed = 0;  // what went past the minute is not carried over
  }
}

}  // namespace bistro
