/*
 * Keeps the balance in memory and mirrors it to the store, the on-screen label, the experience
 * counter and the vibration. Increment and Decrement are static and work on the shared _money,
 * while the registered component loads the balance in Start and writes it at pause and quit.
 * Changes made before Start has run are overwritten by the loaded value.
 */
#include "frame/money_manager.h"

#include <charconv>

#include "frame/canvas_manager.h"
#include "frame/haptic_engine.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/experience_counter.h"
#include "shared/seam.h"
#include "shared/stored_keys.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MoneyManager);

namespace {
// The balance wraps round as the phone's integers do, rather than being
// undefined at the ends of the range.
int Add(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
int Subtract(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }
}  // namespace

int MoneyManager::GetMoney() {
  if (CanvasManager* canvas = CanvasManager::instance.get()) {
    if (Text* label = canvas->moneyCount.get()) {
      char digits[16];
      auto [end, ec] = std::to_chars(digits, digits + sizeof digits, _money);
      label->text.assign(digits, end);
    }
  }
  return _money;
}

void MoneyManager::LightHaptic() {
  if (HapticEngine* engine = HapticEngine::Instance()) engine->HapticRequest(HapticPulse::Light, kHapticSpacingMs);
}

void MoneyManager::Increment(int newMoney, bool isLocal) {
  if (ExperienceCounter* exp = Seam<ExperienceCounter>::Find()) exp->AddExp(newMoney, isLocal);
  if (newMoney != 0) LightHaptic();
  // Must come before _money changes, as it works out the new balance from the old one: 30 plus 5
  // stores 35. An amount of 0 stores what local gains have gathered in memory.
  if (!isLocal) world().store->SetInt(StoredKeys::kMoney, Add(_money, newMoney));
  _money = Add(_money, newMoney);
  GetMoney();
}

void MoneyManager::Decrement(int spendMoney, bool isLocal) {
  LightHaptic();
  if (!isLocal) world().store->SetInt(StoredKeys::kMoney, Subtract(_money, spendMoney));
  _money = Subtract(_money, spendMoney);
  GetMoney();
}

void MoneyManager::IncrementButtonClicked(int incrementValue) { Increment(incrementValue, false); }

// Staying alive across scene loads is what lets the running wallet meet a newly loaded copy, which
// Start then destroys.
void MoneyManager::Awake() { gameObject().MarkPersistent(); }

void MoneyManager::Start() {
  MoneyManager* registered = instance.In(gameObject().scene());
  if (registered && registered != this) {
    // The wallet already running keeps the balance; this one only goes away.
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  instance = this;
  // The starting money applies only when the store has no balance yet; a stored 0 stays 0.
  _money = gameObject().scene().world().store->GetInt(StoredKeys::kMoney, kStartingMoney);
  GetMoney();
}

void MoneyManager::Store() {
  world().store->SetInt(StoredKeys::kMoney, _money);
  world().store->Flush();
}

void MoneyManager::OnApplicationPause(bool) {
  // A copy that is not registered must not write. At 1.9 seconds nothing is stored; from 2.0 on it
  // is.
  if (instance.In(gameObject().scene()) != this || gameObject().scene().world().time.time < kStoreGraceSeconds) return;
  Store();
}

void MoneyManager::OnApplicationQuit() {
  if (instance.In(gameObject().scene()) != this) return;
  Store();
}

}  // namespace bistro
