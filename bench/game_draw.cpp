// The game drawn in its window at 540x960 (under Xvfb: Mesa's llvmpipe software renderer), on
// the heaviest of the thirty levels (the most nodes; the program finds it and names it in the
// benchmarks' names): the race with every rival running, and the base with every building
// complete. The game is opened as the launcher opens it (bench/GameRun.h), with the
// multisampling the renderer chooses, no vsync and a fixed frame time of 1/60 s; each
// iteration is one whole frame (input, logic, draw, present, swap) finished on the GPU
// (glFinish). Target: 60 frames per second; a level's budget is about 100 draw calls and
// 150,000 triangles.
//   BM_DrawRace/LevelN   frames of the race from its start
//   BM_DrawBase/LevelN   frames in the base, the racer standing at its entry
// Counters: fps, frame_ms (whole frame), draw_ms (the draw phase's CPU time), draw_calls and
// triangles (mean per frame), draw_calls_max, triangles_max, open_ms (the game's start in the
// window: the start-up scene, the level and its frames drawn until its interface is ready,
// meshes and textures sent to the GPU on the way, shaders compiled), level_open_ms and
// level_open_warm_ms (the level opened again from itself, read, built, Awake and Start and its
// first frame drawn, with the resource cache emptied and kept), and the process's resident
// memory in MiB: rss_start (before the window), rss_window (the window and GL context open,
// nothing loaded: the driver), rss_level (the level open and drawn once), rss_peak (the most
// it held, at the end).
// Each case runs in a process of its own (the program starts itself once per case), so that
// its memory is its own; --benchmark_out gathers the cases' results into the one file asked
// for. A case whose window cannot open fails the program with a line saying why.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "CaseProcess.h"
#include "GameRun.h"
#include "platform/sdl/DesktopWindow.h"

namespace {

using mfbench::GameRun;
using mfbench::Town;

constexpr const char* CASE_VARIABLE = "MF_BENCH_CASE";
constexpr const char* LEVEL_VARIABLE = "MF_BENCH_LEVEL";
constexpr std::string_view OUT_FLAG = "--benchmark_out=";

struct Case {
    const char* name;
    bool base;
};
constexpr Case CASES[] = {{"BM_DrawRace", false}, {"BM_DrawBase", true}};
// Processes per case: each is one repetition.
constexpr int REPEATS = 3;

bool caseFailed = false;
double rssStart = 0.0;

void Fail(benchmark::State& state, const std::string& why) {
    std::fprintf(stderr, "error: %s\n", why.c_str());
    caseFailed = true;
    state.SkipWithError(why.c_str());
}

void RunFrames(benchmark::State& state, const Case& c, int level) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Fail(state, "no display (run under xvfb-run)");
        return;
    }
    GameRun run(level, c.base ? Town::EVERY_BUILDING : Town::AS_NEW);
    mf::WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.vsync = false;
    o.fixedFrameTime = mfbench::FRAME;
    mf::DesktopWindow window;
    if (std::string err = window.Open(o, run.engine); !err.empty()) {
        Fail(state, "cannot open the window: " + err);
        return;
    }
    run.frame = [&window] { return window.Frame(); };
    glFinish();
    const double rssWindow = mfbench::ResidentMiB();
    const auto openStart = std::chrono::steady_clock::now();
    const bool opened = run.Open();
    glFinish();
    const double openMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openStart)
            .count();
    // The level opened again from itself, as a level switch in a running game: read, build,
    // Awake and Start, and its first frame drawn, meshes and textures sent to the GPU. First
    // with the resource cache emptied (as the first open after the start), then with it kept
    // (as every later one: the game never empties it).
    double levelOpenMs[2] = {0.0, 0.0};
    for (int warm = 0; opened && warm < 2; ++warm) {
        if (!warm) mf::Resources::ClearCache();
        const auto t0 = std::chrono::steady_clock::now();
        if (std::string err = run.engine.LoadSceneNow(mfbench::LevelScene(level)); !err.empty()) {
            Fail(state, "cannot open the level again: " + err);
            return;
        }
        window.Frame();
        glFinish();
        levelOpenMs[warm] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    }
    if (!opened || !run.StartRace() || (c.base && !run.EnterBase())) {
        Fail(state, run.Error());
        return;
    }
    glFinish();
    const double rssLevel = mfbench::ResidentMiB();
    double frameMs = 0.0, drawMs = 0.0, calls = 0.0, triangles = 0.0;
    int callsMax = 0, trianglesMax = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        window.Frame();
        glFinish();
        frameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        const mf::GlRenderer& r = window.Renderer();
        drawMs += r.DrawMs();
        calls += r.DrawCalls();
        triangles += r.Triangles();
        callsMax = std::max(callsMax, r.DrawCalls());
        trianglesMax = std::max(trianglesMax, r.Triangles());
    }
    if (c.base && (!run.Racer() || run.Racer()->state != "base")) {
        Fail(state, "the racer left the base during the timing");
        return;
    }
    if (!c.base && run.Running() < 2) {
        Fail(state, "the race ended during the timing");
        return;
    }
    const double n = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = frameMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["draw_calls"] = calls / n;
    state.counters["triangles"] = triangles / n;
    state.counters["draw_calls_max"] = callsMax;
    state.counters["triangles_max"] = trianglesMax;
    state.counters["open_ms"] = openMs;
    state.counters["level_open_ms"] = levelOpenMs[0];
    state.counters["level_open_warm_ms"] = levelOpenMs[1];
    state.counters["rss_start"] = rssStart;
    state.counters["rss_window"] = rssWindow;
    state.counters["rss_level"] = rssLevel;
    state.counters["rss_peak"] = mfbench::PeakResidentMiB();
    const mfbench::MemoryKinds kinds = mfbench::ResidentByKind();
    state.counters["rss_driver_libs"] = kinds.driver;
    state.counters["rss_other_code"] = kinds.code;
    state.counters["rss_anonymous"] = kinds.anonymous;
    if (const char* shot = std::getenv("MF_BENCH_SHOT"))
        window.Renderer().Screenshot(std::string(shot) + "-" + c.name + ".png");
}

// Runs the case named by CASE_VARIABLE in this process.
int RunCase(const char* name, int argc, char** argv) {
    rssStart = mfbench::ResidentMiB();
    const Case* chosen = nullptr;
    for (const Case& c : CASES)
        if (std::strcmp(c.name, name) == 0) chosen = &c;
    const char* levelText = std::getenv(LEVEL_VARIABLE);
    const int level = levelText ? std::atoi(levelText) : 0;
    if (!chosen || level < 1) {
        std::fprintf(stderr, "no benchmark case %s (level %d)\n", name, level);
        return 1;
    }
    benchmark::RegisterBenchmark(
        (std::string(chosen->name) + "/" + mfbench::LevelScene(level)).c_str(),
        [chosen, level](benchmark::State& state) { RunFrames(state, *chosen, level); })
        ->Iterations(300)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return caseFailed || ran == 0 ? 1 : 0;
}

// Starts this program once per chosen case and waits for each; each case writes its results
// to a file of its own, gathered here into the one --benchmark_out names. Fails when any case
// did.
int RunEachCaseAlone(int argc, char** argv) {
    const mfbench::LevelWeight heaviest = mfbench::HeaviestLevel();
    if (heaviest.level == 0) {
        std::fprintf(stderr, "no level scene could be built\n");
        return 1;
    }
    std::string out;
    int outArg = -1;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).substr(0, OUT_FLAG.size()) == OUT_FLAG) {
            out = std::string(argv[i] + OUT_FLAG.size());
            outArg = i;
        }
    nlohmann::json gathered;
    int failed = 0, ran = 0;
    for (const Case& c : CASES) {
        const std::string full = std::string(c.name) + "/" + mfbench::LevelScene(heaviest.level);
        if (!bench::CaseChosen(full, argc, argv)) continue;
        for (int repeat = 0; repeat < REPEATS; ++repeat) {
            const std::string caseOut = out + "." + c.name;
            std::vector<std::string> args(argv, argv + argc);
            if (outArg > 0) args[std::size_t(outArg)] = std::string(OUT_FLAG) + caseOut;
            std::vector<char*> childArgv;
            for (std::string& a : args) childArgv.push_back(a.data());
            childArgv.push_back(nullptr);
            ++ran;
            if (!bench::RunCaseProcess(
                    c.name, childArgv.data(),
                    {{CASE_VARIABLE, c.name}, {LEVEL_VARIABLE, std::to_string(heaviest.level)}}))
                ++failed;
            if (outArg > 0) {
                std::ifstream in(caseOut);
                const nlohmann::json result = nlohmann::json::parse(in, nullptr, false);
                if (result.is_object()) {
                    if (gathered.is_null())
                        gathered = result;
                    else
                        for (const auto& b : result["benchmarks"])
                            gathered["benchmarks"].push_back(b);
                }
                std::remove(caseOut.c_str());
            }
        }
    }
    if (outArg > 0 && !gathered.is_null()) std::ofstream(out) << gathered.dump(2) << "\n";
    if (ran == 0) {
        std::fprintf(stderr, "no benchmark case matches the filter\n");
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* name = std::getenv(CASE_VARIABLE)) return RunCase(name, argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg.substr(0, 23) == "--benchmark_list_tests") {
            for (const Case& c : CASES) std::printf("%s/LevelN\n", c.name);
            return 0;
        }
    }
    return RunEachCaseAlone(argc, argv);
}
