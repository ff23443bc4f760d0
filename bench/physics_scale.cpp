// How the cost of a frame grows with the level: the engine benchmark scene
// (bench/scene-layout.json) copied 1, 4 and 16 times, either dense (every copy on the same
// track, so volumes, floors and movers overlap) or side by side (copies 20 units apart in x,
// none touching another). Frames of 1/60 s with physics at 50 Hz after 120 warm-up frames.
//   BM_ScaleFrame/copies/side/moving  one frame; moving 0: the movers stand still
//   BM_ScaleTeardown/copies/side      the whole world going away (every collider removed)
// Counters: colliders, contacts (pairs the physics world holds) and movers.
// The aim: a frame that grows with what moves, not with what stands still.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchLayout.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int WARMUP_FRAMES = 120;
constexpr float SIDE_SPACING = 20.0f;  // the floor is 12 wide

struct ScaledScene {
    mf::Engine engine;
    bench::Tally tally;
    std::vector<bench::BenchMover*> movers;

    ScaledScene(int copies, bool sideBySide, bool stopped) {
        mf::Time::fixedDeltaTime = 0.02f;
        const nlohmann::json& layout = bench::Layout();
        for (int i = 0; i < copies; ++i) {
            const glm::vec3 offset(sideBySide ? SIDE_SPACING * float(i) : 0.0f, 0.0f, 0.0f);
            engine.AttachRoot(bench::BuildCopy(layout, offset, stopped, &tally, movers));
        }
        for (int i = 0; i < WARMUP_FRAMES; ++i) engine.Step(FRAME);
        tally = bench::Tally{};
    }
    mf::PhysicsWorld& World() { return *engine.GetSystem<mf::PhysicsWorld>(); }
};

void Describe(benchmark::State& state, ScaledScene& scene) {
    state.counters["colliders"] = double(scene.World().ColliderCount());
    state.counters["contacts"] = double(scene.World().ContactCount());
    state.counters["movers"] = double(scene.movers.size());
}

void BM_ScaleFrame(benchmark::State& state) {
    const int copies = int(state.range(0));
    ScaledScene scene(copies, state.range(1) != 0, state.range(2) == 0);
    for (auto _ : state) scene.engine.Step(FRAME);
    Describe(state, scene);
    state.counters["enters"] = double(scene.tally.enters);
}

void BM_ScaleTeardown(benchmark::State& state) {
    const int copies = int(state.range(0));
    using Clock = std::chrono::steady_clock;
    double colliders = 0, contacts = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<ScaledScene>(copies, state.range(1) != 0, false);
        colliders = double(scene->World().ColliderCount());
        contacts = double(scene->World().ContactCount());
        const auto t0 = Clock::now();
        scene.reset();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["colliders"] = colliders;
    state.counters["contacts"] = contacts;
}

void FrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"copies", "side", "moving"});
    for (int moving : {0, 1})
        for (int side : {0, 1})
            for (int copies : {1, 4, 16}) b->Args({copies, side, moving});
}

void TeardownArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"copies", "side"});
    for (int side : {0, 1})
        for (int copies : {1, 4, 16}) b->Args({copies, side});
}

}  // namespace

BENCHMARK(BM_ScaleFrame)
    ->Apply(FrameArgs)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleTeardown)
    ->Apply(TeardownArgs)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
