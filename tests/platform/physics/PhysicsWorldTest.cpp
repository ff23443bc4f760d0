// When contacts are delivered: paths crossed within one step, endings caused by logic, and
// which contacts are made at all.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestKit.h"

namespace mf::test {
namespace {

using Lines = std::vector<std::string>;

// The fastest a racer goes: walking in the home base, 5.5 x 2.15 units per second along its
// move (the race's fastest, a jump at the highest power, is 11.34).
constexpr float FASTEST = 11.825f;
// The longest frame the engine runs: one Move of a frame covers this much time.
constexpr float LONGEST_FRAME = 1.0f / 3.0f;

// Counts contact handlers running inside another one.
int g_depth = 0;
int g_reentries = 0;

// Logs like ContactLog, and notices a handler called while another runs.
class GuardedLog : public Component {
    MF_COMPONENT(PhysicsTestGuardedLog)
public:
    std::vector<std::string>* sink = nullptr;
    std::string label;
    std::function<void(Collider&)> onEnter;

    void OnContactEnter(Collider& other) override {
        Note("enter", other);
        if (onEnter) {
            Guard guard;
            onEnter(other);
        }
    }
    void OnContactExit(Collider& other) override { Note("exit", other); }

private:
    struct Guard {
        Guard() {
            if (++g_depth > 1) ++g_reentries;
        }
        ~Guard() { --g_depth; }
    };
    void Note(const char* phase, Collider& other) {
        Guard guard;
        if (sink) sink->push_back(label + ":" + phase + ":" + other.Node().Name());
    }
};

class ContactTiming : public PhysicsFixture {
protected:
    ContactTiming() { g_reentries = 0; }
    ~ContactTiming() override { EXPECT_EQ(g_reentries, 0) << "a handler ran inside another"; }
    GuardedLog* Guarded(SceneNode* node, const std::string& label) {
        GuardedLog* c = node->AddComponent<GuardedLog>();
        c->sink = &log;
        c->label = label;
        return c;
    }
    // The lines of one side, in the order heard.
    Lines Of(const std::string& label) const {
        Lines out;
        for (const std::string& line : log)
            if (line.rfind(label + ":", 0) == 0) out.push_back(line);
        return out;
    }
};

// --- paths crossed within one step --------------------------------------------------------------

struct CrossCase {
    const char* name;
    float speed;        // units per second, over the longest frame
    float thickness;    // of the volume, along its own z
    float pathDegrees;  // the path's turn about y from +z
    float volumeDegrees;
    bool onFloor;
};

class CrossingInOneStep : public ContactTiming, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(CrossingInOneStep, BothSidesHearTheEnterThenTheExitInThatStep) {
    const CrossCase& c = GetParam();
    const float travel = c.speed * LONGEST_FRAME;
    ASSERT_GT(travel, c.thickness + 1.0f) << "the capsule (1 across) clears the volume";
    const float floorTop = -1.0f;  // the capsule's foot stands on it
    if (c.onFloor) MakeBox("Floor", {0, floorTop - 0.5f, 0}, {200, 1, 200}, false);
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {6, 4, c.thickness}, true);
    volume->SetLocalEulerAngles({0, c.volumeDegrees, 0});
    Guarded(volume, "V");
    const float a = glm::radians(c.pathDegrees);
    const glm::vec3 direction(std::sin(a), 0, std::cos(a));
    SceneNode* body = MakeMover("Body", -direction * (0.5f * travel));
    Guarded(body, "B");
    Step();
    ASSERT_EQ(Take(), Lines{}) << "starts well away";

    const int flags = body->GetComponent<CharacterMover>()->Move(
        direction * travel + glm::vec3(0, c.onFloor ? -0.05f : 0.0f, 0));
    EXPECT_NEAR(glm::length(body->Position() + direction * (0.5f * travel)), travel, 0.06f)
        << "nothing held it back (flags " << flags << ")";
    Step();
    EXPECT_EQ(Of("B"), (Lines{"B:enter:Volume", "B:exit:Volume"})) << c.name;
    EXPECT_EQ(Of("V"), (Lines{"V:enter:Body", "V:exit:Body"})) << c.name;
    Take();
    Step();
    EXPECT_EQ(Take(), Lines{}) << c.name << ": nothing more";
    EXPECT_EQ(World().ContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CrossingInOneStep,
    ::testing::Values(CrossCase{"fastest, thin gate", FASTEST, 0.1f, 0, 0, false},
                      CrossCase{"fastest, half-unit lane", FASTEST, 0.5f, 0, 0, false},
                      CrossCase{"fastest on the floor", FASTEST, 0.1f, 0, 0, true},
                      CrossCase{"fastest at an angle", FASTEST, 0.1f, 35, 0, false},
                      CrossCase{"fastest across a turned volume", FASTEST, 0.2f, 0, 50, true},
                      CrossCase{"four times the fastest", 4 * FASTEST, 0.1f, 0, 0, false},
                      CrossCase{"four times, at an angle", 4 * FASTEST, 0.3f, -60, 20, true},
                      CrossCase{"ten times, a sheet", 10 * FASTEST, 0.01f, 10, 0, false}),
    [](const ::testing::TestParamInfo<CrossCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

class SweptPaths : public ContactTiming {};

TEST_F(SweptPaths, VolumesCrossedInOneMoveAreHeardInTheOrderThePathMeetsThem) {
    // Thin gates 1 apart along z, the last one thick enough to end in.
    for (int i = 0; i < 4; ++i)
        MakeBox("Gate" + std::to_string(i), {0, 0, float(i)}, {4, 4, i == 3 ? 2.0f : 0.1f}, true);
    SceneNode* racer = MakeMover("Racer", {0, 0, -3});
    Guarded(racer, "R");
    Step();
    racer->GetComponent<CharacterMover>()->Move({0, 0, 6});  // ends at z 3, inside Gate3
    Step();
    EXPECT_EQ(log, (Lines{"R:enter:Gate0", "R:exit:Gate0", "R:enter:Gate1", "R:exit:Gate1",
                          "R:enter:Gate2", "R:exit:Gate2", "R:enter:Gate3"}));
    Take();
    // Back the other way, out of Gate3 through the rest: the exit of the one it was in first.
    racer->GetComponent<CharacterMover>()->Move({0, 0, -6});
    Step();
    EXPECT_EQ(log, (Lines{"R:exit:Gate3", "R:enter:Gate2", "R:exit:Gate2", "R:enter:Gate1",
                          "R:exit:Gate1", "R:enter:Gate0", "R:exit:Gate0"}));
}

TEST_F(SweptPaths, SeveralMovesBeforeAStepAreSweptInTurn) {
    MakeBox("A", {0, 0, 2}, {4, 4, 0.1f}, true);
    MakeBox("B", {0, 0, -2}, {4, 4, 0.1f}, true);
    SceneNode* racer = MakeMover("Racer", {0, 0, 0});
    Guarded(racer, "R");
    Step();
    CharacterMover* mover = racer->GetComponent<CharacterMover>();
    mover->Move({0, 0, 4});   // through A
    mover->Move({0, 0, -8});  // back through A, then through B
    Step();
    EXPECT_EQ(log, (Lines{"R:enter:A", "R:exit:A", "R:enter:B", "R:exit:B"}))
        << "one contact per volume and step, at its first meeting";
}

TEST_F(SweptPaths, ATeleportIsNotSweptAMoveIs) {
    MakeBox("Volume", {0, 0, 0}, {20, 4, 0.1f}, true);
    SceneNode* racer = MakeMover("Racer", {0, 0, -3});
    Guarded(racer, "R");
    SceneNode* box = MakeBox("Box", {5, 0, -3}, {1, 1, 1}, true);
    Guarded(box, "X");
    Step();
    racer->SetPosition({0, 0, 3});
    box->SetPosition({5, 0, 3});
    Step();
    EXPECT_EQ(Take(), Lines{}) << "set positions jump";
    // A Move followed by a jump back, as a racer wrapping round a track: the Move counts.
    racer->GetComponent<CharacterMover>()->Move({0, 0, -6});
    racer->SetPosition({0, 0, 3});
    Step();
    EXPECT_EQ(Take(), (Lines{"R:enter:Volume", "R:exit:Volume"}));
}

TEST_F(SweptPaths, AMoverDisabledAfterItsMoveLeavesNoPathBehind) {
    MakeBox("Volume", {0, 0, 0}, {4, 4, 0.1f}, true);
    SceneNode* racer = MakeMover("Racer", {0, 0, -3});
    Guarded(racer, "R");
    Step();
    CharacterMover* mover = racer->GetComponent<CharacterMover>();
    mover->Move({0, 0, 6});
    mover->SetEnabled(false);
    mover->SetEnabled(true);  // a new registration: its contacts start from where it stands
    Step();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(SweptPaths, ManyMovesWithoutAStepStillCrossWhatTheyPass) {
    // Game time stopped, the racer still moved: more Moves than a step keeps one by one.
    MakeBox("Early", {0, 0, 0}, {4, 4, 0.1f}, true);
    MakeBox("Late", {0, 0, 2}, {4, 4, 0.1f}, true);  // reached after the 5000th Move
    SceneNode* racer = MakeMover("Racer", {0, 0, -3});
    Guarded(racer, "R");
    Step();
    CharacterMover* mover = racer->GetComponent<CharacterMover>();
    for (int i = 0; i < 6000; ++i) mover->Move({0, 0, 0.001f});
    EXPECT_NEAR(racer->Position().z, 3.0f, 1e-3f);
    Step();
    EXPECT_EQ(log, (Lines{"R:enter:Early", "R:exit:Early", "R:enter:Late", "R:exit:Late"}));
}

// --- endings caused by logic ------------------------------------------------------------------

class LogicEndings : public ContactTiming {
protected:
    void SetUp() override {
        volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
        volumeLog = Guarded(volume, "V");
        mover = MakeMover("Mover", {0, 0, 0});
        moverLog = Guarded(mover, "M");
    }
    SceneNode* volume;
    SceneNode* mover;
    GuardedLog* volumeLog;
    GuardedLog* moverLog;
};

TEST_F(LogicEndings, AVolumeHiddenFromAnEnterHandlerIsLeftAtTheNextStepOnce) {
    moverLog->onEnter = [](Collider& other) { other.Node().SetActive(false); };
    Step();
    EXPECT_EQ(Of("M"), Lines{"M:enter:Volume"}) << "no exit inside the handler's step";
    Take();
    Step();
    EXPECT_EQ(Take(), Lines{"M:exit:Volume"}) << "the hidden side hears nothing";
    Step();
    Step();
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(LogicEndings, AMoverHiddenFromAVolumesEnterHandlerIsLeftAtTheNextStepOnce) {
    volumeLog->onEnter = [](Collider& other) { other.Node().SetActive(false); };
    Step();
    EXPECT_EQ(Of("V"), Lines{"V:enter:Mover"});
    Take();
    Step();
    EXPECT_EQ(Take(), Lines{"V:exit:Mover"});
    Step();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(LogicEndings, AVolumeHiddenAndShownBeforeTheStepIsLeftThenEnteredAgain) {
    moverLog->onEnter = [](Collider& other) { other.Node().SetActive(false); };
    Step();
    moverLog->onEnter = nullptr;
    volume->SetActive(true);  // as logic running before the next step would
    Step();
    EXPECT_EQ(Of("M"), (Lines{"M:enter:Volume", "M:exit:Volume", "M:enter:Volume"}));
    // Shown again by the pass, the volume hears the end of the old contact if it heard its
    // beginning (it misses both when the mover's handler hid it before its turn).
    const Lines v = Of("V");
    EXPECT_TRUE(v == (Lines{"V:enter:Mover", "V:exit:Mover", "V:enter:Mover"}) ||
                v == Lines{"V:enter:Mover"})
        << testing::PrintToString(v);
    Take();
    Step();
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(World().ContactCount(), 1u);
}

TEST_F(LogicEndings, HidingBetweenStepsDeliversNothingInsideTheCall) {
    Step();
    Take();
    volume->SetActive(false);
    mover->GetComponent<CharacterMover>()->SetEnabled(false);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(World().ContactCount(), 0u) << "the contact ended at once";
    Step();
    EXPECT_EQ(Take(), Lines{"M:exit:Volume"}) << "once, though both sides went";
}

TEST_F(LogicEndings, AVolumeDestroyedFromAnEnterHandlerIsLeftAtTheEndOfThatFrame) {
    moverLog->onEnter = [](Collider& other) { Engine::Current().Destroy(&other.Node()); };
    Step();  // the enter in the step, the exit in the frame's teardown
    EXPECT_EQ(Of("M"), (Lines{"M:enter:Volume", "M:exit:Volume"}));
    Take();
    Step();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(LogicEndings, AVolumeHiddenThenDestroyedInOneFrameIsStillLeft) {
    moverLog->onEnter = [](Collider& other) {
        other.Node().SetActive(false);
        Engine::Current().Destroy(&other.Node());
    };
    Step();
    EXPECT_EQ(Of("M"), (Lines{"M:enter:Volume", "M:exit:Volume"}))
        << "delivered before the volume is gone";
    Take();
    Step();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(LogicEndings, AContactEndedBeforeItsEnterWentOutIsNeverHeard) {
    // Two movers enter in one step; the first enter heard hides the volume, so the other
    // contact's enter is dropped, and so is its exit.
    SceneNode* second = MakeMover("Second", {0, 0, 0.2f});
    Guarded(second, "S");
    auto hide = [](Collider& other) { other.Node().SetActive(false); };
    moverLog->onEnter = hide;
    second->GetComponent<GuardedLog>()->onEnter = hide;
    Step();
    Step();
    Step();
    const Lines m = Of("M"), s = Of("S");
    EXPECT_EQ(m.size() + s.size(), 2u) << "one mover heard an enter and an exit";
    for (const Lines& side : {m, s})
        if (!side.empty()) {
            EXPECT_EQ(side.size(), 2u);
            EXPECT_NE(side.front().find(":enter:"), std::string::npos);
            EXPECT_NE(side.back().find(":exit:"), std::string::npos);
        }
}

// --- which contacts are made -----------------------------------------------------------------

class ContactMaking : public ContactTiming {};

TEST_F(ContactMaking, NoContactIsMadeWhereNeitherNodeListens) {
    for (int i = 0; i < 5; ++i) MakeBox("V" + std::to_string(i), {0.1f * i, 0, 0}, {2, 2, 2}, true);
    SceneNode* mover = MakeMover("Mover", {0, 0, 0});
    Step();
    EXPECT_EQ(World().ContactCount(), 0u) << "overlapping volumes and a mover, none listening";
    Guarded(mover, "M");
    mover->GetComponent<CharacterMover>()->Move({0.01f, 0, 0});
    Step();
    EXPECT_EQ(World().ContactCount(), 5u) << "made once the mover listens and moves";
    EXPECT_EQ(Take().size(), 5u);
}

TEST_F(ContactMaking, AListeningVolumeMeetsSilentOnes) {
    SceneNode* frame = MakeBox("Frame", {0, 0, 0}, {1, 1, 1}, true);
    Guarded(frame, "F");
    MakeBox("Part", {0.5f, 0, 0}, {1, 1, 1}, true);
    MakeBox("Other", {0.2f, 0, 0}, {1, 1, 1}, true);  // overlaps Part too: not a contact
    Step();
    EXPECT_EQ(Take(), (Lines{"F:enter:Other", "F:enter:Part"}));
    EXPECT_EQ(World().ContactCount(), 2u);
}

TEST_F(ContactMaking, RemovingColliderAfterColliderEndsExactlyTheirContacts) {
    std::vector<SceneNode*> volumes;
    for (int i = 0; i < 20; ++i)
        volumes.push_back(MakeBox("V" + std::to_string(i), {0, 0, 0}, {2, 2, 2}, true));
    std::vector<SceneNode*> movers;
    for (int i = 0; i < 3; ++i) {
        movers.push_back(MakeMover("M" + std::to_string(i), {0, 0, 0}));
        Guarded(movers.back(), "M" + std::to_string(i));
    }
    Step();
    ASSERT_EQ(World().ContactCount(), 60u);
    Take();
    for (int i = 0; i < 20; i += 2) volumes[i]->SetActive(false);
    EXPECT_EQ(World().ContactCount(), 30u);
    movers[1]->SetActive(false);
    EXPECT_EQ(World().ContactCount(), 20u);
    Step();
    EXPECT_EQ(Take().size(), 20u) << "10 exits each for M0 and M2; M1 is inactive";
    Step();
    EXPECT_EQ(Take(), Lines{}) << "the rest go on";
    EXPECT_EQ(World().ContactCount(), 20u);
}

// --- what a step looks at ----------------------------------------------------------------------

class WhatMoved : public ContactTiming {};

TEST_F(WhatMoved, AStepLooksOnlyAtWhatMovedWasEnabledOrEditedAndTheMovers) {
    SceneNode* group = SceneNode::Create("Group");
    for (int i = 0; i < 3; ++i)
        MakeBox("G" + std::to_string(i), {40.0f + i, 0, 0}, {1, 1, 1}, true, group);
    std::vector<SceneNode*> standing;
    for (int i = 0; i < 200; ++i)
        standing.push_back(
            MakeBox("S" + std::to_string(i), {0, 0, 3.0f * i}, {1, 1, 1}, i % 2 == 0));
    MakeMover("Mover", {-20, 0, 0});
    Step();
    EXPECT_EQ(World().LookedCount(), 204u) << "all of them were just enabled";
    Step();
    EXPECT_EQ(World().LookedCount(), 1u) << "only the mover, standing still";
    group->SetPosition({0, 5, 0});
    standing[7]->SetLocalScale({2, 2, 2});
    standing[8]->GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    Step();
    EXPECT_EQ(World().LookedCount(), 6u) << "the mover, three boxes below the group, S7, S8";
    Step();
    EXPECT_EQ(World().LookedCount(), 1u);
}

struct CarryCase {
    const char* name;
    // Brings the volume, which starts 10 units from the mover, onto it.
    std::function<void(SceneNode* volume, SceneNode* parent, SceneNode* near)> bring;
};

class CarriedVolumes : public WhatMoved, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarriedVolumes, MeetAStandingMover) {
    SceneNode* near = SceneNode::Create("Near");  // where the mover stands
    SceneNode* grand = SceneNode::Create("Grand");
    grand->SetPosition({10, 0, 0});
    SceneNode* parent = SceneNode::Create("Parent", grand);
    SceneNode* volume = MakeBox("Volume", {10, 0, 0}, {2, 2, 2}, true, parent);
    Guarded(MakeMover("Mover", {0, 0, 0}), "M");
    Step();
    Step();
    EXPECT_EQ(Take(), Lines{});
    GetParam().bring(volume, parent, near);
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Volume"});
    EXPECT_NEAR(volume->Position().x, 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarriedVolumes,
    ::testing::Values(CarryCase{"ByItsParent",
                                [](SceneNode*, SceneNode* p, SceneNode*) {
                                    p->SetLocalPosition({-10, 0, 0});
                                }},
                      CarryCase{"ByItsGrandparent",
                                [](SceneNode*, SceneNode* p, SceneNode*) {
                                    p->Parent()->SetPosition({0, 0, 0});
                                }},
                      CarryCase{"ByANewParent", [](SceneNode* v, SceneNode*,
                                                   SceneNode* n) { v->SetParent(n, false); }},
                      CarryCase{"ByItsParentWhileHidden",
                                [](SceneNode* v, SceneNode* p, SceneNode*) {
                                    v->SetActive(false);
                                    p->SetLocalPosition({-10, 0, 0});
                                    v->SetActive(true);
                                }},
                      CarryCase{"ByItsParentWhileDisabled",
                                [](SceneNode* v, SceneNode* p, SceneNode*) {
                                    v->GetComponent<BoxCollider>()->SetEnabled(false);
                                    p->SetLocalPosition({-10, 0, 0});
                                    v->GetComponent<BoxCollider>()->SetEnabled(true);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Moved in a frame without a fixed step and destroyed at its end: the step after finds a
// handle to nothing on its list of moved nodes.
TEST_F(WhatMoved, AVolumeDestroyedAfterItMovedIsLeftOnceAndForgotten) {
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    SceneNode* mover = MakeMover("Mover", {0, 0, 0});
    Guarded(mover, "M");
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Volume"});
    volume->SetPosition({0, 0, 1});
    engine.Destroy(volume);
    engine.Step(STEP / 4);  // no fixed step in this frame
    EXPECT_EQ(Take(), Lines{"M:exit:Volume"}) << "at the teardown";
    MakeBox("Next", {0, 0, 0.5f}, {2, 2, 2}, true);  // may take the freed slots
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Next"});
    EXPECT_EQ(World().ContactCount(), 1u);
}

TEST_F(WhatMoved, AfterASceneSwitchAKeptMoverMeetsTheNewSceneOnly) {
    SceneNode* mover = MakeMover("Mover", {0, 0, 0});
    engine.KeepAcrossLoads(mover);
    Guarded(mover, "M");
    SceneNode* old = MakeBox("Old", {0, 0, 0}, {2, 2, 2}, true);
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Old"});
    engine.SetSceneLoader([](Engine&, const std::string&) {
        MakeBox("New", {0, 0, 0.5f}, {2, 2, 2}, true);
        return std::string();
    });
    old->SetPosition({0, 0, 0.2f});  // on the list of moved nodes when its scene goes
    mover->SetPosition({0, 0, 0.1f});
    ASSERT_EQ(engine.LoadSceneNow("Next"), "");
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:New"}) << "the old scene ended its contacts silently";
}

}  // namespace
}  // namespace mf::test
