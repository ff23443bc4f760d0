// The game's logic on the shipped levels, headless: everything a frame does but drawing
// (input, the game's components, physics, animation, tasks), through the launcher's frame loop
// at a fixed 1/60 s. The game is opened as the launcher opens it (bench/GameRun.h) on the
// heaviest of the thirty levels, the one with the most nodes, which the program finds at its
// start and names in the benchmarks' names. We aim below 0.1 ms per frame for the race and
// the base, and below 30 ms for opening the level.
//   BM_RaceLogic/LevelN    one frame of the race, the racer and every rival running (a race
//                          that ends is started again, out of the timing); counters: rivals
//                          and racers still running at the end, the level's nodes
//   BM_BaseLogic/LevelN    one frame in the base with every building complete and every pet
//                          and car owned, the racer standing in it; counters: buildings
//                          complete
//   BM_LevelOpen/LevelN    switching to the level: read, parse, build, every Awake, OnEnable
//                          and Start, and its first frame (the previous level destroyed on
//                          the way); /warm with meshes, materials and clips cached from the
//                          last open, /cold with that cache emptied first, as the first open
//                          after the game starts
// Each counter named rss_* is the process's resident memory in MiB at that point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "base/PlayerBase.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/FrameLoop.h"
#include "platform/window/WindowOptions.h"

namespace {

using mfbench::GameRun;
using mfbench::Town;

double MinOf(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

mfbench::LevelWeight heaviest;
bool failed = false;

void Skip(benchmark::State& state, const std::string& why) {
    std::fprintf(stderr, "error: %s\n", why.c_str());
    failed = true;
    state.SkipWithError(why.c_str());
}

// A headless game with its frame loop.
struct Headless {
    std::unique_ptr<GameRun> run;
    mf::HeadlessBackend backend;
    std::unique_ptr<mf::FrameLoop> loop;

    Headless(int level, Town town) : run(std::make_unique<GameRun>(level, town)) {
        mf::WindowOptions o;
        o.fixedFrameTime = mfbench::FRAME;
        backend.Open(o);
        loop = std::make_unique<mf::FrameLoop>(backend, run->engine, o, nullptr);
        run->frame = [this] { return loop->Frame(); };
    }
};

std::unique_ptr<Headless> RaceReady(int level, std::string& error) {
    auto h = std::make_unique<Headless>(level, Town::AS_NEW);
    if (!h->run->Open() || !h->run->StartRace()) error = h->run->Error();
    return h;
}

void BM_RaceLogic(benchmark::State& state, int level) {
    std::string error;
    auto h = RaceReady(level, error);
    if (!error.empty()) {
        Skip(state, error);
        return;
    }
    const int racers = h->run->Running();
    int fewest = racers, restarts = 0;
    for (auto _ : state) {
        h->loop->Frame();
        const int running = h->run->Running();
        if (running < racers) {
            state.PauseTiming();
            fewest = std::min(fewest, running);
            ++restarts;
            h.reset();
            h = RaceReady(level, error);
            state.ResumeTiming();
            if (!error.empty()) {
                Skip(state, error);
                return;
            }
        }
    }
    state.counters["racers"] = racers;
    state.counters["racers_running_min"] = fewest;
    state.counters["restarts"] = restarts;
    state.counters["nodes"] = heaviest.nodes;
    state.counters["rss_mib"] = mfbench::ResidentMiB();
}

int BuildingsComplete() {
    const mf::PlayerBase* base = mf::PlayerBase::Instance.get();
    if (!base) return 0;
    auto count = [](const std::vector<bool>& v) {
        return int(std::count(v.begin(), v.end(), true));
    };
    return count(base->housesCompleted) + count(base->atCompleted) + count(base->sidewalkCompleted);
}

void BM_BaseLogic(benchmark::State& state, int level) {
    auto h = std::make_unique<Headless>(level, Town::EVERY_BUILDING);
    if (!h->run->Open() || !h->run->StartRace() || !h->run->EnterBase()) {
        Skip(state, h->run->Error());
        return;
    }
    const int built = BuildingsComplete();
    constexpr int EVERY =
        mf::PlayerBase::HOUSES + mf::PlayerBase::ATTRACTIONS + mf::PlayerBase::SIDEWALKS;
    if (built != EVERY) {
        Skip(state, ("only " + std::to_string(built) + " buildings complete"));
        return;
    }
    for (auto _ : state) h->loop->Frame();
    if (!h->run->Racer() || h->run->Racer()->state != "base")
        Skip(state, "the racer left the base during the timing");
    state.counters["buildings"] = built;
    state.counters["rss_mib"] = mfbench::ResidentMiB();
}

void BM_LevelOpen(benchmark::State& state, int level, bool cold) {
    auto h = std::make_unique<Headless>(level, Town::AS_NEW);
    if (!h->run->Open()) {
        Skip(state, h->run->Error());
        return;
    }
    const std::string scene = mfbench::LevelScene(level);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            mf::Resources::ClearCache();
            state.ResumeTiming();
        }
        if (std::string err = h->run->engine.LoadSceneNow(scene); !err.empty()) {
            Skip(state, err);
            return;
        }
        h->loop->Frame();
    }
    state.counters["nodes"] = heaviest.nodes;
    state.counters["components"] = heaviest.components;
    state.counters["colliders"] = heaviest.colliders;
    state.counters["rivals"] = heaviest.rivals;
    state.counters["file_kb"] = double(heaviest.fileBytes) / 1024.0;
    state.counters["rss_mib"] = mfbench::ResidentMiB();
    const mfbench::MemoryKinds kinds = mfbench::ResidentByKind();
    state.counters["rss_code"] = kinds.driver + kinds.code;
    state.counters["rss_anonymous"] = kinds.anonymous;
}

}  // namespace

int main(int argc, char** argv) {
    heaviest = mfbench::HeaviestLevel();
    if (heaviest.level == 0) {
        std::fprintf(stderr, "no level scene could be built\n");
        return 1;
    }
    const int level = heaviest.level;
    const std::string name = mfbench::LevelScene(level);
    benchmark::RegisterBenchmark(("BM_RaceLogic/" + name).c_str(),
                                 [level](benchmark::State& s) { BM_RaceLogic(s, level); })
        ->Iterations(1800)
        ->Repetitions(5)
        ->ComputeStatistics("min", MinOf)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_BaseLogic/" + name).c_str(),
                                 [level](benchmark::State& s) { BM_BaseLogic(s, level); })
        ->Iterations(1200)
        ->Repetitions(5)
        ->ComputeStatistics("min", MinOf)
        ->Unit(benchmark::kMicrosecond);
    for (const bool cold : {false, true})
        benchmark::RegisterBenchmark(
            ("BM_LevelOpen/" + name + (cold ? "/cold" : "/warm")).c_str(),
            [level, cold](benchmark::State& s) { BM_LevelOpen(s, level, cold); })
            ->Iterations(10)
            ->Repetitions(5)
            ->ComputeStatistics("min", MinOf)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed || ran == 0 ? 1 : 0;
}
