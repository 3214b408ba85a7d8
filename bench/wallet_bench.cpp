// The default scene while money changes every frame: a gain written through
// to the store, a local payment as a purchase zone makes, and a floating
// price shown where a customer pays. The label, the store, the haptic
// throttle and the feedbacks' rises and returns all run each frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "default_scene.h"
#include "frame/money_feedback_pool.h"
#include "frame/money_manager.h"

namespace bistro {
namespace {

constexpr int kSettleFrames = 5 * 60;

void BM_FrameWalletChanging(benchmark::State& state) {
  std::unique_ptr<World> w = bench::BootDefaultScene(state);
  if (!w) return;
  w->Frame(bench::kFrameTime);  // the wallet loads and the feedbacks are made
  MoneyFeedbackPool* feedbacks = MoneyFeedbackPool::Instance.get();
  if (!feedbacks || !MoneyManager::instance) {
    state.SkipWithError("the default scene has no wallet or money feedback pool");
    return;
  }
  int frame = 0;
  auto step = [&] {
    MoneyManager::Increment(7, false);
    MoneyManager::Decrement(3, true);
    if (MoneyFeedback* f = feedbacks->GetMoneyFeedback()) {
      f->SetText(100 + frame % 900);
      f->gameObject().SetLocalPosition({static_cast<float>(frame % 5), 1, 0});
    }
    ++frame;
    w->Frame(bench::kFrameTime);
  };
  for (int i = 0; i < kSettleFrames; ++i) step();
  const std::size_t allocs = bench::AllocationCount();
  for (auto _ : state) step();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["feedbacksOut"] =
      static_cast<double>(MoneyFeedbackPool::kCopies - static_cast<int>(feedbacks->moneyFeedbacks.size()));
  state.counters["haptics"] = static_cast<double>(w->haptics.TotalCount());
}
BENCHMARK(BM_FrameWalletChanging);

}  // namespace
}  // namespace bistro
