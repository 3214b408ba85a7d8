// A dinner of thirty guests in a room of fifteen tables, on the real walkable
// surface: they queue at the door, take trays and dishes along the entry
// path, walk to their seats, eat and pay onto the money pile on their way out,
// while a cook works each station, a tray helper keeps the service line
// stocked and the cook goes round crates, stations, counters and the money
// pile. The frames timed are those of a dinner in play, from the third dinner
// on (the first ones meet every pooled object's first use).
#include "dinner_kit.h"

namespace bistro {
namespace {

void BM_DinnerOfThirty(benchmark::State& state) {
  bench::DinnerPlay play;
  if (std::string problem = play.Load(bench::ScenePath("scenes/bench_dinner.json")); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  bench::MeasureDinnerFrames(state, play, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_DinnerOfThirty)->ArgName("warmDinners")->Arg(4)->Arg(12)->Iterations(12000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro
