// Frames of the engine benchmark scene (bench/scene-layout.json, described in
// bench/scene-layout.md), built in code: 2,000 nodes in 40 groups of 50, 300 box contact
// volumes, 10 capsule movers running along +z at 6 units per second with gravity 9.8
// (wrapping at z = 600) and one floor box. Frames of 1/60 s with physics at 50 Hz, 120 warm-up
// frames, 600 measured frames. The established engine takes 99 us per frame at best (110 us
// median), 118 us for frames that carry a physics step and 25 us with the movers stopped; we
// aim to be at least 20 times cheaper (below 4.9 us at best, 5.5 us median). On the shared
// build machine (January 2027, other builds running) we take 3.6 us at best and median, 27
// and 30 times cheaper; 4.0 us for frames that carry a step and 0.15 us with the movers
// stopped (about 52k instructions per frame under callgrind).
//   BM_Frame               one frame; counters: enters and exits in the 600 frames
//   BM_FrameWithStep       frames that carry a physics step only
//   BM_FrameMoversStopped  the same scene with the movers standing still
//   BM_MoverMove           one Move of one mover running on the floor
//   BM_PhysicsStep/0, /1   one fixed step of the physics world alone: all still, movers running
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchLayout.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int WARMUP_FRAMES = 120;
constexpr int MEASURED_FRAMES = 600;

using bench::BenchMover;
using bench::Tally;

// The scene in its own engine, warmed up.
struct BenchScene {
    mf::Engine engine;
    Tally tally;
    std::vector<BenchMover*> movers;

    void Build(const nlohmann::json& layout, bool stopped) {
        mf::Time::fixedDeltaTime = 0.02f;
        engine.AttachRoot(bench::BuildCopy(layout, glm::vec3(0.0f), stopped, &tally, movers));
        for (int i = 0; i < WARMUP_FRAMES; ++i) engine.Step(FRAME);
        tally = Tally{};
    }
    mf::PhysicsWorld& World() { return *engine.GetSystem<mf::PhysicsWorld>(); }
};

std::unique_ptr<BenchScene> MakeScene(benchmark::State&, bool stopped) {
    auto scene = std::make_unique<BenchScene>();
    scene->Build(bench::Layout(), stopped);
    return scene;
}

void ReportContacts(benchmark::State& state, const BenchScene& scene, long frames) {
    const double per600 = frames > 0 ? double(MEASURED_FRAMES) / double(frames) : 0.0;
    state.counters["enters_per_600"] = double(scene.tally.enters) * per600;
    state.counters["exits_per_600"] = double(scene.tally.exits) * per600;
}

void BM_Frame(benchmark::State& state) {
    auto scene = MakeScene(state, false);
    if (!scene) return;
    for (auto _ : state) scene->engine.Step(FRAME);
    ReportContacts(state, *scene, long(state.iterations()));
}

void BM_FrameWithStep(benchmark::State& state) {
    auto scene = MakeScene(state, false);
    if (!scene) return;
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    for (auto _ : state) {
        for (;;) {
            const std::uint64_t steps = scene->World().StepCount();
            const auto t0 = Clock::now();
            scene->engine.Step(FRAME);
            const auto t1 = Clock::now();
            ++frames;
            if (scene->World().StepCount() != steps) {
                state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
                break;
            }
        }
    }
    ReportContacts(state, *scene, frames);
}

void BM_FrameMoversStopped(benchmark::State& state) {
    auto scene = MakeScene(state, true);
    if (!scene) return;
    for (auto _ : state) scene->engine.Step(FRAME);
}

// Movers moved by hand, one Move each per pass, on the floor away from the volumes' step.
void BM_MoverMove(benchmark::State& state) {
    auto scene = MakeScene(state, true);
    if (!scene) return;
    std::vector<mf::CharacterMover*> movers;
    for (BenchMover* m : scene->movers)
        movers.push_back(m->Node().GetComponent<mf::CharacterMover>());
    std::size_t i = 0;
    for (auto _ : state) {
        mf::CharacterMover* mover = movers[i++ % movers.size()];
        mover->Move({0.0f, -0.0027f, 0.1f});
        if (mover->Node().Position().z > 600.0f) mover->Node().Translate({0, 0, -600});
    }
    state.SetItemsProcessed(state.iterations());
}

// The physics world's fixed step alone: after the movers have moved as in a frame (range 1),
// or with everything standing still (range 0: the cost of looking and of the stays).
void BM_PhysicsStep(benchmark::State& state) {
    auto scene = MakeScene(state, true);
    if (!scene) return;
    const bool moving = state.range(0) != 0;
    std::vector<mf::CharacterMover*> movers;
    for (BenchMover* m : scene->movers)
        movers.push_back(m->Node().GetComponent<mf::CharacterMover>());
    mf::PhysicsWorld& world = scene->World();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (moving)
            for (mf::CharacterMover* mover : movers) {
                mover->Move({0.0f, -0.0027f, 0.12f});
                if (mover->Node().Position().z > 600.0f) mover->Node().Translate({0, 0, -600});
            }
        const auto t0 = Clock::now();
        world.FixedStep(0.02f);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    if (moving) ReportContacts(state, *scene, long(state.iterations()) * 6 / 5);
}

double MinOf(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(BM_Frame)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(10)
    ->ComputeStatistics("min", MinOf)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithStep)
    ->Iterations(MEASURED_FRAMES * 5 / 6)
    ->Repetitions(10)
    ->UseManualTime()
    ->ComputeStatistics("min", MinOf)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMoversStopped)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(10)
    ->ComputeStatistics("min", MinOf)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoverMove)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PhysicsStep)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(500)
    ->Repetitions(5)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
