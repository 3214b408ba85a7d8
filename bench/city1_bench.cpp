// City 1 as a returning player finds it with everything bought: every
// purchase zone's progress stored as paid and bought before the game loads,
// as the save would hold it, so that every crate, station, counter and table
// is open and the tray helper, the dish helper and both cooks work. The cook
// goes his round, and the frames timed are those of a dinner in play, from
// the third dinner on.
#include "dinner_kit.h"
#include "economy/food_ownership.h"
#include "economy/ownership.h"
#include "platform/data/scene_file.h"
#include "runner/embedded_scene.h"
#include "shared/stored_keys.h"

namespace bistro {
namespace {

SettingsStore::Value Int(int n) { return {SettingsStore::Kind::Int, n, 0}; }

void StoreBought(const GameObject& o, std::vector<StoreSetting>& out) {
  for (const auto& c : o.components()) {
    const auto* zone = dynamic_cast<const Ownership*>(c.get());
    if (!zone) continue;
    const std::string& name = o.name();
    out.push_back({StoredKeys::ZoneMoney(name, zone->currentLevel), Int(zone->openAmount)});
    out.push_back({StoredKeys::ZoneBought(name, zone->currentLevel), Int(1)});
    if (dynamic_cast<const FoodOwnership*>(zone))
      out.push_back({StoredKeys::ZoneRecipeUnlocked(name, zone->currentLevel), Int(1)});
  }
  for (const GameObject* child : o.children()) StoreBought(*child, out);
}

// Every purchase zone of the built-in scene, paid and bought: read from the
// scene as it loads (the zones shown and hidden alike), never started.
std::vector<StoreSetting> EveryZoneBought(std::string& problem) {
  World scratch;
  SceneError error;
  std::vector<StoreSetting> out;
  if (!LoadScene(scratch, EmbeddedSceneText(), kEmbeddedSceneName, error)) {
    problem = error.ToString();
    return out;
  }
  for (const GameObject* root : scratch.scene.roots()) StoreBought(*root, out);
  if (out.empty()) problem = "the built-in scene has no purchase zone";
  return out;
}

void BM_CityOneOpenedDinner(benchmark::State& state) {
  std::string problem;
  const std::vector<StoreSetting> bought = EveryZoneBought(problem);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  bench::DinnerPlay play;
  if (problem = play.Load("", bought); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  state.counters["zones"] = static_cast<double>(bought.size());

  bench::MeasureDinnerFrames(state, play, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CityOneOpenedDinner)->ArgName("warmDinners")->Arg(4)->Arg(12)->Iterations(12000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro
