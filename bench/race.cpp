// Frames of a race, headless (logic, physics and animation; nothing drawn): the player's racer
// (assets/prefabs/Racer.json, with the camera rig) and five rivals (assets/prefabs/Rival.json,
// where a level of five places them, at their start values without part lists) on a track of
// forty obstacles built from the track pieces (assets/prefabs/Track/*.json): the eight kinds in
// turn, five of each, with a 3-unit straight before each, and the finish after them. Nobody
// steers, so the racer keeps to the middle lane. Frames of 1/60 s with physics at 50 Hz; the
// countdown (4 s) is run before timing starts. A race ends when the racer or a rival reaches
// the finish, or when the racer stops moving on; the next race is built out of the timing. We
// aim below 0.1 ms per frame; on the build machine (RelWithDebInfo) a frame takes about 7 us
// with the rivals (about 2 us for the racer alone). The racer wins, ten units ahead of the
// first rival.
//   BM_RaceFrame        one race frame, over a whole race; counters: obstacles reached (of
//                       40), the farthest z of the racer and of the rivals, races a rival won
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
#include "race/Bot.h"
#include "race/MainCharacter.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int START_FRAMES = 10;  // the racer's start and a few frames standing
constexpr int OBSTACLES = 40;
constexpr float STRAIGHT = 3.0f;
constexpr float RACER_START_Z = 2.0f;
constexpr float ROAD = 9.0f;  // between the rails, as the pieces are built
// The five rivals (assets/prefabs/Rival.json) where a level of five puts them: (x, z from
// the racer's start).
constexpr std::array<glm::vec2, 5> RIVAL_STARTS = {
    {{-3.0f, 4.0f}, {3.0f, 4.0f}, {-1.5f, 1.5f}, {1.5f, 1.5f}, {-3.0f, -1.5f}}};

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
    std::vector<mf::Bot*> rivals;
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
        for (std::size_t i = 0; i < RIVAL_STARTS.size(); ++i) {
            mf::SceneNode* rival = mf::Prefabs::Instantiate("Rival", nullptr, false, &error);
            if (!rival) Fail("cannot make a rival: " + error);
            rival->SetName("Rival" + std::to_string(i + 1));
            rival->SetLocalPosition({RIVAL_STARTS[i].x, 0.0f, RACER_START_Z + RIVAL_STARTS[i].y});
            rivals.push_back(rival->GetComponent<mf::Bot>());
            if (!rivals.back()) Fail("the rival prefab has no Bot");
        }
        // What the HUD's countdown ends in: the racer shown and running.
        for (int i = 0; i < START_FRAMES; ++i) engine.Step(FRAME);
        racer->ShowCharacter();
        mf::Bot::ShowBots();
        racer->RaceStarted();
        engine.Step(FRAME);
        if (racer->state != "race") Fail("the race did not start (state \"" + racer->state + "\")");
    }

    float RacerZ() const { return racer->Node().Position().z; }
    bool RivalWon() const {
        return std::any_of(rivals.begin(), rivals.end(),
                           [](const mf::Bot* b) { return b->HasFinished(); });
    }
    float RivalZ() const {
        float z = 0.0f;
        for (const mf::Bot* b : rivals) z = std::max(z, b->Node().Position().z);
        return z;
    }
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
    float endZ = 0.0f, rivalZ = 0.0f;
    int rivalWins = 0;
    for (auto _ : state) {
        scene->engine.Step(FRAME);
        ++frames;
        const float z = scene->RacerZ();
        stuckFrames = z > lastZ + 0.01f ? 0 : stuckFrames + 1;
        if (stuckFrames == 0) lastZ = z;
        const bool over = z > scene->finishZ + FINISH.length || scene->RivalWon() ||
                          stuckFrames > 600 || (limit && frames >= limit);
        if (over) {
            state.PauseTiming();
            reached = std::max(reached, scene->ObstaclesReached());
            endZ = std::max(endZ, z);
            rivalZ = std::max(rivalZ, scene->RivalZ());
            rivalWins += scene->RivalWon() ? 1 : 0;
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
    rivalZ = std::max(rivalZ, scene->RivalZ());
    state.counters["obstacles_reached"] = double(reached);
    state.counters["racer_z"] = double(endZ);
    state.counters["rival_z"] = double(rivalZ);
    state.counters["rival_wins"] = double(rivalWins);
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
