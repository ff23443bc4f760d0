#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/BaseTestKit.h"
#include "base/PeopleController.h"
#include "base/PlayerBase.h"
#include "game/GameTestSupport.h"
#include "game/Powers.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneNode.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/looks/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "race/Bot.h"
#include "race/Joystick.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"
#include "screens/HUDTestKit.h"

namespace mf::test {

inline constexpr float FRAME = 1.0f / 60.0f;

// A level built in code around the player's racer: the game manager (kept from the start-up
// scene), the level's Powers, HUD (with its labels, buttons and panels) and base, a ground box, a
// camera rig and the racer (MainCharacter with a real CharacterMover, a model child with an
// Animator). Frames run through the engine's own loop, at 1/60 s unless a test says otherwise.
class RaceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Bot::Instances.clear();
        game = CreateManager();
        // The manager opens its level: the world is cleared but for the manager's node.
        for (int i = 0; i < 10 && requestedScenes.empty(); ++i) Frame(FRAME);
        Frame(FRAME);
        game->coins = 0;
        game->gamePaused = false;
        game->currentLevel = 1;
        game->showPacket = false;  // a new game's first level opens with a packet
        Input().ReleaseAll();
        Input().mouseActsAsTouch = true;
    }

    // The level's objects; `withRacer` false leaves the racer to the test.
    void BuildLevel(glm::vec3 racerAt = {0, 1, 0}) {
        powers = SceneNode::Create("Powers")->AddComponent<Powers>();
        hudScene = std::make_unique<HUDScene>();
        hud = hudScene->hud;
        base = SceneNode::Create("Base")->AddComponent<PlayerBase>();
        baseKit.Build(*base, baseLayout);
        SceneNode* ground = SceneNode::Create("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 400});
        rig = SceneNode::Create("CameraRig");
        rig->SetPosition({0, 7, -12});
        camera = SceneNode::Create("Main Camera", rig)->AddComponent<Camera>();
        racerNode = SceneNode::Create("Racer");
        racerNode->SetPosition(racerAt);
        mover = racerNode->AddComponent<CharacterMover>();
        mover->radius = 0.4f;
        mover->height = 2.0f;
        model = SceneNode::Create("Model", racerNode);
        model->SetLocalPosition({0, -1, 0});
        animator = model->AddComponent<Animator>();
        racer = racerNode->AddComponent<MainCharacter>();
        racer->mesh = model;
        finish = SceneNode::Create("FinishLine");
        finish->SetPosition({racerAt.x, racerAt.y, racerAt.z + 100});
        racer->finishLine = finish;
    }

    // The base's joystick: a canvas, the Joystick node with its ring, the knob inside the ring.
    void BuildJoystick() {
        SceneNode* canvas = SceneNode::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        SceneNode* stickNode = SceneNode::Create("Joystick", canvas);
        stickNode->AddComponent<RectTransform>();
        SceneNode* ringNode = SceneNode::Create("Ring", stickNode);
        ringNode->AddComponent<RectTransform>();
        SceneNode* knobNode = SceneNode::Create("Knob", ringNode);
        knobNode->AddComponent<RectTransform>();
        stick = stickNode->AddComponent<Joystick>();
        stick->joystick = ringNode->AddComponent<Image>();
        stick->handle = knobNode->AddComponent<Image>();
    }

    // A contact volume: a trigger box named as the level names it.
    SceneNode* Volume(const std::string& name, glm::vec3 at, glm::vec3 size = {4, 4, 1},
                      SceneNode* parent = nullptr) {
        SceneNode* v = SceneNode::Create(name, parent);
        v->SetPosition(at);
        BoxCollider* box = v->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return v;
    }

    // Runs `n` frames of `dt`.
    void Frames(int n, float dt = FRAME) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Whole frames of 1/60 s until `seconds` of game time have passed since the call.
    void RunFor(double seconds) { Run(seconds, FRAME); }

    InputState& Input() { return InputSystem::Current()->State(); }

    // Runs frames until `done` holds (at most `limit` frames); false if it never did.
    template <class F>
    bool FramesUntil(F done, int limit = 10) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame(FRAME);
        }
        return done();
    }
    // A volume around the racer, entered by the next fixed step.
    SceneNode* Enter(const std::string& name, SceneNode* parent = nullptr, float dx = 0.0f) {
        SceneNode* v = Volume(name, racerNode->Position() + glm::vec3(dx, 0, 0), {4, 4, 1}, parent);
        const double t = engine.GameTime();
        // A frame of 1/60 s may hold no fixed step: two frames hold at least one.
        while (engine.GameTime() < t + 0.03) Frame(FRAME);
        return v;
    }
    // Moves a volume far away: the racer leaves it at the next fixed step.
    void Leave(SceneNode* v) {
        v->SetPosition({500, 500, 500});
        Frames(2);
    }
    // A clip of that name on a player (a camera's "CamBase", a spot's default).
    static void AddClip(Animation& player, const std::string& name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = 10.0f;
        player.AddClip(clip);
    }

    // The racer in a state, ready to move at `speed` (its first frame has run).
    void Racing(const std::string& state, float speed) {
        Frame(FRAME);
        racer->state = state;
        racer->walkSpeed = speed;
    }

    Singleton* game = nullptr;
    Powers* powers = nullptr;
    std::unique_ptr<HUDScene> hudScene;
    HUD* hud = nullptr;
    PlayerBase* base = nullptr;
    BaseKit baseKit;  // the base's buildings, places and pins, far from the track
    BaseLayout baseLayout;
    SceneNode* rig = nullptr;
    Camera* camera = nullptr;
    SceneNode* racerNode = nullptr;
    CharacterMover* mover = nullptr;
    SceneNode* model = nullptr;
    Animator* animator = nullptr;
    MainCharacter* racer = nullptr;
    SceneNode* finish = nullptr;
    Joystick* stick = nullptr;
};

}  // namespace mf::test
