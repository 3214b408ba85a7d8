// Checking a scene grows in step with its file: the time per object stays
// flat from 10,000 objects to 160,000 (items/s in the output).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/data/scene_file.h"

namespace {

// Rooms of 1,000 objects, as a large level would group them.
std::string RoomsOf(int objects) {
  std::string text = R"({"templates": {"Crate": {"tag": "Crate", "scale": [1, 1, 1]}}, "objects": [)";
  for (int made = 0, room = 0; made < objects; ++room) {
    text += std::string(room ? "," : "") + R"({"name": "Room)" + std::to_string(room) + R"(", "children": [)";
    ++made;
    for (int i = 0; i < 999 && made < objects; ++i, ++made) {
      text += std::string(i ? "," : "") + (i % 4 == 0 ? R"({"template": "Crate", "name": "C)" : R"({"name": "S)") +
              std::to_string(i) + R"(", "position": [1.5, 0, 2.25]})";
    }
    text += "]}";
  }
  return text + "]}";
}

void BM_CheckScene(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string text = RoomsOf(objects);
  for (auto _ : state) {
    bistro::SceneError error;
    bool ok = bistro::CheckScene(text, "rooms.json", error);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError(error.ToString().c_str());
  }
  state.SetItemsProcessed(state.iterations() * objects);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CheckScene)->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One long row of objects, each pointing at the last: resolving a reference
// must not walk the row.
void BM_CheckSceneOfReferences(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string last = "O" + std::to_string(objects - 1);
  std::string text = R"({"objects": [)";
  for (int i = 0; i < objects; ++i)
    text += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
            R"(", "components": [{"component": "VirtualCamera", "follow": ")" + last + R"(", "lookAt": "./"}]})";
  text += "]}";
  for (auto _ : state) {
    bistro::SceneError error;
    bool ok = bistro::CheckScene(text, "row.json", error);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError(error.ToString().c_str());
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_CheckSceneOfReferences)->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond);

}  // namespace
