#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../game/GameTestSupport.h"
#include "game/Powers.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/looks/Camera.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"
#include "race/MainCharacter.h"

namespace mf::test {

// Whole runs on the test tracks that tools/make-levels lays out of the real track pieces
// (tests/fixtures/scenes/race/): the scene is built with the project's prefabs and assets,
// frames are stepped at 1/60 s and touches go in through the input state, as on a phone.
class RaceRun : public GameTest {
protected:
    static constexpr float DT = 1.0f / 60.0f;
    // Where the pieces of a one-piece test track begin (after a straight of 12 units).
    static constexpr float PIECE_Z = 12.0f;
    static constexpr float RACER_RADIUS = 0.35f;

    void SetUp() override {
        GameTest::SetUp();
        InstallSceneLoader(engine);
    }
    void TearDown() override {
        GameTest::TearDown();
    }

    // Loads a test track and brings it to life; the racer waits in "pick" until started.
    bool LoadTrack(const std::string& name) {
        if (!AttachFixtureScene(engine, "scenes/race/" + name + ".json")) return false;
        Step();
        return Racer() != nullptr;
    }

    // Loads a level scene of the game, as the game manager opens it.
    bool LoadLevel(const std::string& name) {
        const std::string problems = mf::LoadScene(engine, name);
        EXPECT_EQ(problems, "");
        Step();
        return problems.empty() && Racer() != nullptr;
    }

    MainCharacter* Racer() const { return MainCharacter::Instance.get(); }
    Powers* GetPowers() const { return Powers::Instance.get(); }
    glm::vec3 At() const { return Racer()->Node().Position(); }
    SceneNode* Find(const std::string& path) const { return engine.FindPath(path); }

    void SetAllPowers(float v) {
        Powers& p = *GetPowers();
        p.speedVal = p.swimVal = p.climbVal = p.flyVal = p.strongVal = p.scienceVal = v;
    }

    // Shows the racer and starts running at once (what the countdown's end does).
    // As tap to play does: the camera comes down from over the assembly screen to its race
    // pose (in a second), the character shows and the race starts.
    void StartRace() {
        if (Camera* camera = Camera::Main())
            if (Animation* clips = camera->Node().GetComponent<Animation>())
                clips->Play("CamGameStart");
        Racer()->ShowCharacter();
        Racer()->RaceStarted();
    }

    void Step() { engine.Step(DT); }
    // Steps frames until `done` holds or `seconds` of game time have passed; the game time taken.
    double RunUntil(const std::function<bool()>& done, double seconds) {
        const double start = engine.GameTime();
        while (!done() && engine.GameTime() - start < seconds) Step();
        return engine.GameTime() - start;
    }
    double RunUntilZ(float z, double seconds = 60.0) {
        return RunUntil([&] { return At().z >= z; }, seconds);
    }
    double RunUntilState(const std::string& state, double seconds = 60.0) {
        return RunUntil([&] { return Racer()->state == state; }, seconds);
    }
    void RunFor(double seconds) {
        const double end = engine.GameTime() + seconds - 1e-6;
        while (engine.GameTime() < end) Step();
    }

    // Runs until `holds` begins to hold, then while it holds; the game time it held (-1 when
    // it never began within `seconds`).
    double TimeWhile(const std::function<bool()>& holds, double seconds = 60.0) {
        RunUntil(holds, seconds);
        if (!holds()) return -1.0;
        const double start = engine.GameTime();
        RunUntil([&] { return !holds(); }, seconds);
        return engine.GameTime() - start;
    }

    InputState& Touches() { return InputSystem::Current()->State(); }
};

}  // namespace mf::test
