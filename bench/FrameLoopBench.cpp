// The engine's frame loop: a thousand components, each with a per-frame step and a routine
// that waits frames and scaled seconds. Reports the time per frame and the heap allocations
// of a steady frame (no press, no new routine).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace {

class Spinner : public engine::Component {
 public:
  void OnFirstFrame() override { StartCoroutine(Spin()); }
  void OnFrame() override { angle_ += engine::time().deltaTime(); }

 private:
  engine::Routine Spin() {
    for (;;) {
      for (int i = 0; i < 10; ++i) {
        transform().setLocalPosition({angle_, 0.0F, static_cast<float>(i)});
        co_await engine::NextFrame{};
      }
      co_await engine::WaitSeconds{0.1F};
    }
  }
  float angle_ = 0.0F;
};

void BM_FrameLoop(benchmark::State& state) {
  engine::Runtime runtime({});
  engine::Scene& scene = runtime.scene();
  engine::SceneObject& root = scene.CreateObject("root");
  for (int i = 0; i < 1000; ++i) {
    scene.CreateObject("spinner", &root.transform()).AddComponent<Spinner>();
  }
  scene.FinishBuild(root);
  for (int i = 0; i < 120; ++i) {
    runtime.Frame(1.0F / 60.0F);  // warm up: every routine started, every buffer grown
  }
  const std::size_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    runtime.Frame(1.0F / 60.0F);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["routines"] = static_cast<double>(scene.scheduler().RunningCount());
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
