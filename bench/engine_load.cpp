// Loading the engine benchmark scene (bench/scene-layout.json, bench/scene-layout.md): 2,000
// nodes in 40 groups of 50, 300 box contact volumes, 10 movers and a floor, written at start-up
// as our own scene file in a temporary assets folder. The established engine loads the same
// scene from its text format in 31 ms (25 ms of it parsing); we aim to load at least 10 times
// faster (below 3.1 ms). On the shared build machine (January 2027) the whole load takes
// 1.76 ms, 18 times faster: 0.89 ms reading and parsing the JSON, 0.5 ms building the tree;
// the rest is attaching it and freeing the parsed document.
//   BM_ParseSceneFile  read the file and parse the JSON
//   BM_BuildScene      build the detached tree from parsed JSON (components, references)
//   BM_LoadScene       the whole load: read, parse, build and attach (Awake, OnEnable,
//                      colliders joining the physics world)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchLayout.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// Rounds to 4 decimals, as a designer's file would hold them.
double Tidy(float v) {
    const double r = std::round(double(v) * 1e4) / 1e4;
    return r == 0.0 ? 0.0 : r;
}

Ordered Vec(const glm::vec3& v) { return Ordered::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

Ordered VecFrom(const Json& a) { return Vec({a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}); }

// A component entry when its type is registered; fields it lacks are left at their defaults.
bool AddComponent(Ordered& node, const char* typeName, Ordered fields) {
    const mf::ComponentType* type = mf::ComponentRegistry::Get().Find(typeName);
    if (!type) return false;
    Ordered c = {{"type", typeName}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (type->fields.FindField(it.key())) c[it.key()] = it.value();
    node["components"].push_back(std::move(c));
    return true;
}

// The temporary assets folder goes when the program ends.
struct TempDir {
    std::filesystem::path path;
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

struct BenchAssets {
    TempDir temp;
    std::filesystem::path dir;
    std::filesystem::path sceneFile;
    std::size_t bytes = 0;
    int nodes = 0;
    int triggers = 0;
    int movers = 0;
    bool moverType = false;
};

BenchAssets& Assets() {
    // Built in place and freed at exit, so the folder is removed exactly once.
    static std::unique_ptr<BenchAssets> assets = [] {
        mf::Engine registryOwner;  // registers the engine's component types
        auto made = std::make_unique<BenchAssets>();
        BenchAssets& a = *made;
        const Json& layout = bench::Layout();
        a.moverType = mf::ComponentRegistry::Get().Find("CharacterMover") != nullptr;

        Ordered groups = Ordered::array();
        for (const Json& g : layout["groups"])
            groups.push_back({{"name", g["name"].get<std::string>()}, {"position", VecFrom(g["origin"])}, {"children", Ordered::array()}});
        const Json& area = layout["area"];
        const Json& mover = layout["mover"];
        const Json& floor = layout["floor"];
        for (const Json& n : layout["nodes"]) {
            Ordered node = {{"name", n["name"].get<std::string>()}, {"position", VecFrom(n["local_origin"])}};
            // basis_rows are row-major with column 0 the local x axis; glm is column-major.
            glm::mat3 basis(1.0f);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) basis[c][r] = n["basis_rows"][r][c].get<float>();
            const glm::vec3 euler = mf::EulerFromQuat(glm::quat_cast(basis));
            if (glm::length(euler) > 1e-4f) node["rotation"] = Vec(euler);
            const std::string type = n["type"];
            if (type == "Area") {
                const Ordered size = Vec(2.0f * glm::vec3(area["box_half_extents"][0].get<float>(),
                                                       area["box_half_extents"][1].get<float>(),
                                                       area["box_half_extents"][2].get<float>()));
                if (AddComponent(node, "BoxCollider", {{"size", size}, {"isTrigger", true}})) ++a.triggers;
            } else if (type == "KinematicBody") {
                if (AddComponent(node, "CharacterMover",
                                 {{"radius", mover["capsule_radius"].get<float>()},
                                  {"height", mover["capsule_total_height"].get<float>()}}))
                    ++a.movers;
            } else if (type == "StaticBody") {
                const Json& h = floor["box_half_extents"];
                AddComponent(node, "BoxCollider",
                             {{"size", Vec({2 * h[0].get<float>(), 2 * h[1].get<float>(), 2 * h[2].get<float>()})}});
            }
            groups[n["group"].get<int>()]["children"].push_back(std::move(node));
            ++a.nodes;
        }
        const Ordered scene = {{"nodes", Ordered::array({{{"name", "BenchScene"}, {"children", groups}}})}};

        a.dir = std::filesystem::temp_directory_path() / ("mf-bench-load-" + std::to_string(::getpid()));
        std::filesystem::create_directories(a.dir / "scenes");
        a.temp.path = a.dir;
        a.sceneFile = a.dir / "scenes" / "Bench.json";
        const std::string text = mf::SceneJsonText(scene);
        std::ofstream(a.sceneFile, std::ios::binary) << text;
        a.bytes = text.size();
        std::fprintf(stderr, "bench scene: %d nodes, %d trigger boxes, %d movers%s, %zu bytes of JSON\n",
                     a.nodes + 41, a.triggers, a.movers,
                     a.moverType ? "" : " (CharacterMover not registered: left out)", a.bytes);
        return made;
    }();
    return *assets;
}

void Report(benchmark::State& state) {
    state.counters["nodes"] = double(Assets().nodes + 41);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Assets().bytes));
}

void BM_ParseSceneFile(benchmark::State& state) {
    const BenchAssets& a = Assets();
    for (auto _ : state) {
        Json doc;
        std::vector<mf::SceneProblem> problems;
        if (!mf::ReadJsonFile(a.sceneFile, "Bench.json", doc, problems)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        doc = Json();
        state.ResumeTiming();
    }
    Report(state);
}

void BM_BuildScene(benchmark::State& state) {
    const BenchAssets& a = Assets();
    mf::Engine engine;
    mf::InstallSceneLoader(engine, a.dir.string());
    Json doc;
    std::vector<mf::SceneProblem> problems;
    mf::ReadJsonFile(a.sceneFile, "Bench.json", doc, problems);
    for (auto _ : state) {
        mf::BuiltScene scene = mf::BuildScene(engine, doc, "Bench.json");
        if (!scene.Ok()) state.SkipWithError(mf::JoinProblems(scene.problems).c_str());
        state.PauseTiming();
        scene.roots.clear();
        state.ResumeTiming();
    }
    Report(state);
}

void BM_LoadScene(benchmark::State& state) {
    const BenchAssets& a = Assets();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<mf::Engine>();
        mf::InstallSceneLoader(*engine, a.dir.string());
        state.ResumeTiming();
        const std::string error = mf::LoadScene(*engine, "Bench");
        if (!error.empty()) state.SkipWithError(error.c_str());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    Report(state);
}

BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
