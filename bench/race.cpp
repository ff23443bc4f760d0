// Frames of a race, headless (logic, physics and animation; nothing drawn): the player's racer
// (assets/prefabs/Racer.json, with the camera rig) on a track of forty obstacles built from the
// track pieces (assets/prefabs/Track/*.json): the eight kinds in turn, five of each, with a
// 3-unit straight before each, and the finish after them. Nobody steers, so the racer keeps to
// the middle lane. Frames of 1/60 s with physics at 50 Hz; the countdown (4 s) is run before
// timing starts. A racer that reaches the finish, or stops moving on, starts a new race out of
// the timing. We aim below 0.1 ms per frame; on the build machine (RelWithDebInfo) a frame
// takes about 3.5 to 6 us.
//   BM_RaceFrame        one race frame, over a whole race; counters: obstacles reached (of
//                       40) and the farthest z the racer reached
//   BM_RaceFrameStart   the first 600 frames of the race only (pool, walls, climb, bridge)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/Powers.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/looks/Light.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Prefabs.h"
#include "race/MainCharacter.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int START_FRAMES = 10;  // the racer's start and a few frames standing
constexpr int OBSTACLES = 40;
constexpr float STRAIGHT = 3.0f;
constexpr float RACER_START_Z = 2.0f;
constexpr float ROAD = 9.0f;  // between the rails, as the pieces are built

// The obstacle pieces and their lengths along z, as tools/make-levels lays them end to end.
struct Piece {
    const char* kind;
    float length;
};
constexpr std::array<Piece, 8> OBSTACLE_PIECES = {{{"Pool", 15.0f},
                                                   {"WallRow", 8.0f},
                                                   {"Climb", 20.0f},
                                                   {"Bridge", 18.0f},
                                                   {"MonkeyBars", 16.0f},
                                                   {"Hurdle", 9.0f},
                                                   {"Gate", 10.0f},
                                                   {"HackingSpot", 12.0f}}};
constexpr Piece FINISH = {"Finish", 6.0f};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "error: race bench: %s\n", what.c_str());
    std::exit(1);
}

mf::SceneNode* Solid(const std::string& name, mf::SceneNode* parent, glm::vec3 centre,
                     glm::vec3 size) {
    mf::SceneNode* node = mf::SceneNode::Create(name, parent);
    node->SetLocalPosition(centre);
    node->AddComponent<mf::BoxCollider>()->SetSize(size);
    return node;
}

// A plain straight: floor and side rails, as between the pieces of a level.
void Straight(mf::SceneNode* track, const std::string& name, float z, float length) {
    mf::SceneNode* s = mf::SceneNode::Create(name, track);
    s->SetLocalPosition({0.0f, 0.0f, z});
    Solid("Ground", s, {0.0f, -0.5f, length / 2}, {ROAD, 1.0f, length});
    Solid("RailL", s, {-ROAD / 2 - 0.25f, 0.5f, length / 2}, {0.5f, 1.0f, length});
    Solid("RailR", s, {ROAD / 2 + 0.25f, 0.5f, length / 2}, {0.5f, 1.0f, length});
}

mf::SceneNode* Place(const Piece& piece, mf::SceneNode* track, const std::string& name, float z) {
    std::string error;
    mf::SceneNode* node =
        mf::Prefabs::Instantiate(std::string("Track/") + piece.kind, track, false, &error);
    if (!node) Fail(std::string("cannot make the piece ") + piece.kind + ": " + error);
    node->SetName(name);
    node->SetLocalPosition({0.0f, 0.0f, z});
    return node;
}

struct RaceScene {
    mf::Engine engine;
    mf::MainCharacter* racer = nullptr;
    std::vector<float> obstacleStarts;  // z of each obstacle piece
    float finishZ = 0.0f;

    void Build() {
        mf::RegisterGameComponents();
        mf::Time::fixedDeltaTime = 0.02f;
        mf::Random::Seed(1);
        mf::Screen::width = 540;
        mf::Screen::height = 960;

        mf::SceneNode* light = mf::SceneNode::Create("Directional Light");
        light->SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
        light->AddComponent<mf::Light>();
        mf::SceneNode::Create("Powers")->AddComponent<mf::Powers>()->usedScience = true;

        mf::SceneNode* track = mf::SceneNode::Create("Track");
        float z = 0.0f;
        for (int i = 0; i < OBSTACLES; ++i) {
            Straight(track, "Straight" + std::to_string(i + 1), z, STRAIGHT);
            z += STRAIGHT;
            const Piece& piece = OBSTACLE_PIECES[std::size_t(i) % OBSTACLE_PIECES.size()];
            Place(piece, track, piece.kind + std::to_string(i / int(OBSTACLE_PIECES.size()) + 1),
                  z);
            obstacleStarts.push_back(z);
            z += piece.length;
        }
        Straight(track, "StraightLast", z, STRAIGHT);
        z += STRAIGHT;
        mf::SceneNode* finish = Place(FINISH, track, "Finish", z);
        finishZ = z;
        Straight(track, "RunOut", z + FINISH.length, 30.0f);

        std::string error;
        mf::SceneNode* rig = mf::Prefabs::Instantiate("CameraRig", nullptr, false, &error);
        if (!rig) Fail("cannot make the camera rig: " + error);
        rig->SetLocalPosition({0.0f, 0.0f, RACER_START_Z});
        mf::SceneNode* node = mf::Prefabs::Instantiate("Racer", nullptr, false, &error);
        if (!node) Fail("cannot make the racer: " + error);
        node->SetLocalPosition({0.0f, 0.0f, RACER_START_Z});
        racer = node->GetComponent<mf::MainCharacter>();
        if (!racer) Fail("the racer prefab has no MainCharacter");
        racer->finishLine = finish->FindDeep("Finish");
        // What the HUD's countdown ends in: the racer shown and running.
        for (int i = 0; i < START_FRAMES; ++i) engine.Step(FRAME);
        racer->ShowCharacter();
        racer->RaceStarted();
        engine.Step(FRAME);
        if (racer->state != "race") Fail("the race did not start (state \"" + racer->state + "\")");
    }

    float RacerZ() const { return racer->Node().Position().z; }
    int ObstaclesReached() const {
        return int(std::upper_bound(obstacleStarts.begin(), obstacleStarts.end(), RacerZ()) -
                   obstacleStarts.begin());
    }
};

// Races run until the finish or until the racer has not moved on for 10 s; then the next
// race is built, out of the timing. `limit` frames at most per race (0: no limit).
void RunRaces(benchmark::State& state, int limit) {
    auto scene = std::make_unique<RaceScene>();
    scene->Build();
    int frames = 0, stuckFrames = 0;
    float lastZ = scene->RacerZ();
    int reached = 0;
    float endZ = 0.0f;
    for (auto _ : state) {
        scene->engine.Step(FRAME);
        ++frames;
        const float z = scene->RacerZ();
        stuckFrames = z > lastZ + 0.01f ? 0 : stuckFrames + 1;
        if (stuckFrames == 0) lastZ = z;
        const bool over =
            z > scene->finishZ + FINISH.length || stuckFrames > 600 || (limit && frames >= limit);
        if (over) {
            state.PauseTiming();
            reached = std::max(reached, scene->ObstaclesReached());
            endZ = std::max(endZ, z);
            scene.reset();
            scene = std::make_unique<RaceScene>();
            scene->Build();
            frames = stuckFrames = 0;
            lastZ = scene->RacerZ();
            state.ResumeTiming();
        }
    }
    reached = std::max(reached, scene->ObstaclesReached());
    endZ = std::max(endZ, scene->RacerZ());
    state.counters["obstacles_reached"] = double(reached);
    state.counters["racer_z"] = double(endZ);
}

void BM_RaceFrame(benchmark::State& state) {
    RunRaces(state, 0);
}
void BM_RaceFrameStart(benchmark::State& state) {
    RunRaces(state, 600);
}

}  // namespace

// A whole race is about 8,300 frames (138 s of game time).
BENCHMARK(BM_RaceFrame)->Iterations(8400)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceFrameStart)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);
