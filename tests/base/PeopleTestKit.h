#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/PeopleController.h"
#include "platform/looks/Material.h"
#include "platform/looks/Sprite.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "race/Arrows.h"
#include "race/RaceTestSupport.h"

namespace mf::test {

using namespace std::chrono_literals;

// A UTC moment of the test calendar: 3 January 2027 plus `sinceMidnight`.
inline Clock::TimePoint Utc(std::chrono::system_clock::duration sinceMidnight, int dayOffset = 0) {
    using namespace std::chrono;
    return sys_days{year{2027} / January / 3} + days{dayOffset} + sinceMidnight;
}

inline DateTime UtcDate(Clock::TimePoint point) {
    return DateTime::FromUnixUtc(point);
}

// Attaches the small base of tests/fixtures/scenes/base/BaseSmall.json to the world: a
// person of attraction 7, pets, a pool area with its pool pets, cars and their offer places.
inline bool LoadBaseFixture(Engine& engine) {
    return AttachFixtureScene(engine, "scenes/base/BaseSmall.json");
}

// A person as the base holds one, in code: the person's node with its reward signs, their
// labels and claim volumes, the timer sign with its label and arc sprite, and the part that
// faces the camera.
struct PersonNodes {
    PeopleController* person = nullptr;
    SceneNode* rot = nullptr;
    SceneNode* brickSign = nullptr;
    SceneNode* diamondSign = nullptr;
    SceneNode* timerSign = nullptr;
    SceneNode* claimBricks = nullptr;
    SceneNode* claimDiamonds = nullptr;
    TextLabel3D* bricksCount = nullptr;
    TextLabel3D* diamondsCount = nullptr;
    TextLabel3D* time = nullptr;
    SpriteRenderer* timer = nullptr;

    SceneNode& Node() const { return person->Node(); }
    int Arc() const { return timer->OwnMaterial()->GetInt(PeopleController::ARC_PROPERTY, -1); }
};

// The level of RaceTest (manager, HUD, base, camera, racer) with the base's 25 arrows, a
// clock the test sets, and people built on demand. The person stands far to the racer's
// right unless a test places it, so that it is off the screen and out of the racer's reach.
class PeopleTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        PeopleController::rotObjects.clear();
        SetClock(Utc(9h));
        BuildLevel();
        BuildArrows();
        Frame(FRAME);
    }
    void TearDown() override {
        Clock::now = [] { return std::chrono::system_clock::now(); };
        PeopleController::rotObjects.clear();
        RaceTest::TearDown();
    }

    void SetClock(Clock::TimePoint point) {
        now = point;
        Clock::now = [this] { return now; };
    }

    void BuildArrows() {
        SceneNode* canvas = SceneNode::Create("Canvas");
        canvas->AddComponent<Canvas>();
        SceneNode* holder = SceneNode::Create("Arrows", canvas);
        holder->AddComponent<RectTransform>();
        arrows = holder->AddComponent<Arrows>();
        arrows->pinBrick = std::make_shared<Sprite>();
        arrows->pinDiamond = std::make_shared<Sprite>();
        for (int i = 0; i <= PeopleController::PERSON_INDEX_MAX; ++i) {
            SceneNode* arrow = SceneNode::Create("Arrow" + std::to_string(i), holder);
            arrow->AddComponent<RectTransform>()->sizeDelta = {60.0f, 60.0f};
            arrows->arrows.emplace_back(arrow->AddComponent<Image>());
        }
    }
    Image& Arrow(int index) const { return *arrows->arrows[std::size_t(index)]; }

    // A person named `name`, hidden at creation as in the scene data; Show() wakes it.
    PersonNodes MakePerson(const std::string& name, const std::string& reward = "brick",
                           int rewardCount = 15, glm::vec3 at = {60, 0, 0}) {
        PersonNodes p;
        SceneNode* node = SceneNode::Create(name);
        node->SetPosition(at);
        p.rot = SceneNode::Create("Rot", node);
        p.rot->SetLocalPosition({0, 2.5f, 0});
        p.brickSign = SceneNode::Create("BrickSign", p.rot);
        p.bricksCount = SceneNode::Create("BricksCount", p.brickSign)->AddComponent<TextLabel3D>();
        p.claimBricks = Claim("ClaimBricks", p.brickSign);
        p.diamondSign = SceneNode::Create("DiamondSign", p.rot);
        p.diamondsCount =
            SceneNode::Create("DiamondsCount", p.diamondSign)->AddComponent<TextLabel3D>();
        p.claimDiamonds = Claim("ClaimDiamonds", p.diamondSign);
        p.timerSign = SceneNode::Create("TimerSign", p.rot);
        p.time = SceneNode::Create("Time", p.timerSign)->AddComponent<TextLabel3D>();
        p.timer = SceneNode::Create("Timer", p.timerSign)->AddComponent<SpriteRenderer>();
        auto arc = std::make_shared<Material>();
        arc->shader = "arc";
        arc->SetInt(PeopleController::ARC_PROPERTY, 360);
        p.timer->material = arc;
        p.person = node->AddComponent<PeopleController>();
        p.person->bricksCount = p.bricksCount;
        p.person->diamondsCount = p.diamondsCount;
        p.person->time = p.time;
        p.person->rotObject = p.rot;
        p.person->timer = p.timer;
        p.person->reward = reward;
        p.person->rewardCount = rewardCount;
        return p;
    }
    // Shows the person as its attraction does and runs its first frame.
    void Show(const PersonNodes& p) {
        p.Node().SetActive(true);
        Frame(FRAME);
    }
    // The signs of a person at its feet, 2 × 3 × 2, reaching down to the ground the racer walks.
    static SceneNode* Claim(const std::string& name, SceneNode* sign) {
        SceneNode* v = SceneNode::Create(name, sign);
        v->SetLocalPosition({0, -1.5f, 0});
        BoxCollider* box = v->AddComponent<BoxCollider>();
        box->SetSize({2, 3, 2});
        box->SetTrigger(true);
        return v;
    }

    // Sets the clock and runs one countdown step of game time.
    void At(Clock::TimePoint point) {
        SetClock(point);
        RunFor(PeopleController::COUNTDOWN_STEP);
    }

    static bool Ready(const PersonNodes& p) {
        return p.brickSign->ActiveSelf() || p.diamondSign->ActiveSelf();
    }
    static bool Waiting(const PersonNodes& p) {
        return p.timerSign->ActiveSelf() && !p.brickSign->ActiveSelf() &&
               !p.diamondSign->ActiveSelf();
    }

    Clock::TimePoint now;
    Arrows* arrows = nullptr;
};

}  // namespace mf::test
