/*
 * Checks when two overlapping nodes are told of a contact's enter, stay and exit, and which nodes
 * are told at all. A test builds a scene with MakeBox and MakeMover, hangs log components on the
 * nodes with Listen, changes something, runs a frame and compares the drained log with the lines
 * it expects. The log is shared by all listeners of a test, and Take both sorts and empties it, so
 * each check covers just what was heard since the last one. Where the order of events matters, a
 * test reads the log directly before draining it. Movement scripts and ways of ending a contact
 * are tables, run by one parameterised test each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "PhysicsTestKit.h"

namespace mf::test {
namespace {

using Lines = std::vector<std::string>;

// --- movement scripts: a body moves along z through a 2x2x2 volume at the origin -------------

enum class Body { MOVER_SET_POSITION, MOVER_MOVE, TRIGGER_BOX, MOVED_SOLID_BOX };

// One row is one script: z and on run in parallel, one entry per step, and z needs at least one
// entry because the body is created at the first one.
struct ScriptCase {
    const char* name;
    Body body;
    std::vector<float> z;         // the body's z before each step
    std::vector<std::string> on;  // expected phase in each step ("" none), both sides alike
};

class ContactScript : public PhysicsFixture, public ::testing::WithParamInterface<ScriptCase> {};

// The body is created at z[0] and step 0 puts it there again, so a script that starts inside
// expects its enter in step 0, without any real movement.
TEST_P(ContactScript, EachSideHearsEachPhaseOncePerStep) {
    const ScriptCase& c = GetParam();
    ASSERT_EQ(c.z.size(), c.on.size());
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Listen(volume, "V");
    SceneNode* body = nullptr;
    CharacterMover* mover = nullptr;
    const glm::vec3 start(0, 0, c.z.front());
    // The mover pointer stays null for the two box bodies; the loop below uses it for MOVER_MOVE
    // alone, which shares the branch that sets it.
    switch (c.body) {
        case Body::MOVER_SET_POSITION:
        case Body::MOVER_MOVE:
            body = MakeMover("Body", start);  // capsule radius 0.5, height 2
            mover = body->GetComponent<CharacterMover>();
            break;
        case Body::TRIGGER_BOX:
            body = MakeBox("Body", start, {1, 1, 1}, true);
            break;
        // Unlike a solid box that is just placed, this one is moved by the script, and that is
        // what makes it report. In THROUGH its first real change of position is from -3 to -1.4.
        case Body::MOVED_SOLID_BOX:
            body = MakeBox("Body", start, {1, 1, 1}, false);
            break;
    }
    Listen(body, "B");

    for (std::size_t i = 0; i < c.z.size(); ++i) {
        // Move takes a displacement and SetPosition a place, so the Move variant subtracts the
        // current position. Nothing solid stands in the way, so both should arrive at the same z.
        const glm::vec3 target(0, 0, c.z[i]);
        if (c.body == Body::MOVER_MOVE)
            mover->Move(target - body->Position());
        else
            body->SetPosition(target);
        Step();
        // Take returns sorted lines, so the body's line with "B:" has to be listed before the
        // volume's with "V:".
        const Lines expected =
            c.on[i].empty() ? Lines{} : Lines{"B:" + c.on[i] + ":Volume", "V:" + c.on[i] + ":Body"};
        EXPECT_EQ(Take(), expected) << c.name << ", step " << i << " at z " << c.z[i];
    }
}

// The body spans z +-0.5 and the volume z +-1: they overlap while |z| < 1.5.
const std::vector<float> THROUGH = {-3, -1.4f, 0, 1.4f, 3, 3};
// At -1.4 the distance is under 1.5, so the body enters; 0 and 1.4 are still inside and give stay;
// 3 is outside and gives exit. The second 3 shows that the exit is not repeated.
const std::vector<std::string> THROUGH_ON = {"", "enter", "stay", "stay", "exit", ""};

INSTANTIATE_TEST_SUITE_P(
    Scripts, ContactScript,
    ::testing::Values(
        ScriptCase{"mover passes through", Body::MOVER_SET_POSITION, THROUGH, THROUGH_ON},
        ScriptCase{"mover moved by Move", Body::MOVER_MOVE, THROUGH, THROUGH_ON},
        ScriptCase{"trigger passes through", Body::TRIGGER_BOX, THROUGH, THROUGH_ON},
        ScriptCase{"moved solid passes through", Body::MOVED_SOLID_BOX, THROUGH, THROUGH_ON},
        ScriptCase{"mover stops inside",
                   Body::MOVER_SET_POSITION,
                   {-3, 0, 0, 0, 0},
                   {"", "enter", "stay", "stay", "stay"}},
        ScriptCase{"in, out, in again",
                   Body::TRIGGER_BOX,
                   {-3, 0, -3, 0, 1.6f},
                   {"", "enter", "exit", "enter", "exit"}},
        ScriptCase{
            "starts inside", Body::MOVER_SET_POSITION, {0, 0.5f, 3}, {"enter", "stay", "exit"}},
        // Contacts are overlaps at the steps: a body that crosses within one step is not seen.
        ScriptCase{"crosses within one step", Body::MOVER_SET_POSITION, {-3, 3}, {"", ""}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must be
        // unique in the suite. "in, out, in again" becomes "in__out__in_again", so two names that
        // differ only in punctuation would collide.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// --- what takes part ---------------------------------------------------------------------------

class Contacts : public PhysicsFixture {};

// The floor's top is at y 0 and the volume spans y -0.5 to 1.5, so the two overlap from the start.
// The mover stands at x 5, well clear of the volume's side at x 1, and is pressed down on the
// floor, so any line in the log would come from solid geometry.
TEST_F(Contacts, StaticSolidGeometryNeverReports) {
    SceneNode* floor = MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    Listen(floor, "F");
    SceneNode* volume = MakeBox("Volume", {0, 0.5f, 0}, {2, 2, 2}, true);  // sits in the floor
    Listen(volume, "V");
    SceneNode* mover = MakeMover("Mover", {5, 1, 0});
    Listen(mover, "M");
    for (int i = 0; i < 5; ++i) {
        mover->GetComponent<CharacterMover>()->Move({0, -0.1f, 0});
        Step();
    }
    EXPECT_EQ(Take(), Lines{});
    // A solid box that was only placed (never moved) inside a volume does not report either.
    MakeBox("Placed", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false);
    // The volume is still listening, so a contact with the placed box would show up as a "V:"
    // line.
    Step();
    EXPECT_EQ(Take(), Lines{});
}

// The two capsules have a radius of 0.5 and stand 0.2 apart, so they overlap deeply; silence here
// is a rule about movers, not a matter of distance.
TEST_F(Contacts, MoversDoNotReportEachOther) {
    Listen(MakeMover("A", {0, 0, 0}), "A");
    Listen(MakeMover("B", {0.2f, 0, 0}), "B");
    Step();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(Contacts, EveryActiveEnabledComponentOfBothNodesHears) {
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Listen(volume, "V1");
    Listen(volume, "V2");
    // Listen returns the component so that this one log can be disabled while its node and the
    // collider stay active.
    Listen(volume, "Voff")->SetEnabled(false);
    SceneNode* mover = MakeMover("Mover", {0, 0, 0});
    Listen(mover, "M");
    Step();
    EXPECT_EQ(Take(), (Lines{"M:enter:Volume", "V1:enter:Mover", "V2:enter:Mover"}));
}

TEST_F(Contacts, StayCountMatchesFixedStepsWhateverTheFrameRate) {
    MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Listen(MakeMover("Mover", {0, 0, 0}), "M");
    const std::uint64_t before = World().StepCount();
    // The fixed step is 0.02, so a frame of 0.001 may hold no step and one of 0.07 holds several.
    // The expected count is therefore taken from StepCount and not from the number of frames.
    for (float frame : {1.0f / 60, 1.0f / 30, 0.05f, 0.001f, 1.0f / 60, 0.07f}) engine.Step(frame);
    const std::uint64_t steps = World().StepCount() - before;
    const Lines lines = Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "M:enter:Volume");
    // The first step after the mover appears gives the enter and each later one a stay, hence one
    // less than the steps. Sorting puts "enter" before "stay", so the check of the front line
    // holds.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "M:stay:Volume"), long(steps) - 1);
}

TEST_F(Contacts, TriggersCarriedByAMovingParentMeetAStaticTrigger) {
    // A strip of part volumes slides past a frame volume, as the assembly screen's strip does.
    SceneNode* frame = MakeBox("Frame", {0, 0, 0}, {1, 1, 1}, true);
    Listen(frame, "F");
    SceneNode* strip = SceneNode::Create("Strip");
    // Part1 starts nearest and goes in first, Part0 follows later, and Part2 starts beyond the
    // frame and moves further away, so it must never enter.
    const float offsets[] = {-4.0f, -1.5f, 2.0f};
    std::vector<SceneNode*> parts;
    for (int i = 0; i < 3; ++i)
        parts.push_back(
            MakeBox("Part" + std::to_string(i), {offsets[i], 0, 0}, {1, 1, 1}, true, strip));

    // The set is rebuilt from the events alone and compared with the real positions after each
    // step. A second enter makes insert report false, and an exit without an enter makes erase
    // return 0.
    std::set<std::string> inside;
    for (int k = 0; k <= 40; ++k) {
        // Only the parent is moved; the parts' own local positions never change. Quarter units are
        // exact in float, so Part1 is at -1.0 for k = 2 and -0.75 for k = 3, where it enters.
        // Faces that just touch do not count, which is why the geometry test uses a strict
        // less-than.
        strip->SetPosition({0.25f * k, 0, 0});
        Step();
        for (const std::string& line : Take()) {
            const std::string other = line.substr(line.rfind(':') + 1);
            if (line.rfind("F:enter:", 0) == 0) {
                EXPECT_TRUE(inside.insert(other).second) << line;
            }
            if (line.rfind("F:exit:", 0) == 0) {
                EXPECT_EQ(inside.erase(other), 1u) << line;
            }
        }
        std::set<std::string> geometry;
        for (SceneNode* part : parts)
            if (std::abs(part->Position().x) < 1.0f) geometry.insert(part->Name());
        EXPECT_EQ(inside, geometry) << "strip at " << strip->Position().x;
    }
}

TEST_F(Contacts, TurningATriggerSolidEndsItsContacts) {
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Listen(MakeMover("Mover", {0, 0, 0}), "M");
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Volume"});
    // Neither node moves in this test, so the change of the trigger flag alone has to end the
    // contact, and setting it back has to start a new one.
    volume->GetComponent<BoxCollider>()->SetTrigger(false);
    Step();
    EXPECT_EQ(Take(), Lines{"M:exit:Volume"});
    Step();
    EXPECT_EQ(Take(), Lines{});
    volume->GetComponent<BoxCollider>()->SetTrigger(true);
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Volume"});
}

TEST_F(Contacts, GrowingAVolumeIsNoticedWithoutMovingIt) {
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {1, 1, 1}, true);
    Listen(MakeMover("Mover", {0, 0, 3}), "M");
    Step();
    EXPECT_EQ(Take(), Lines{});
    // The near end of the capsule is at z 2.5 and the volume's face at 0.5; with size 8 the face
    // moves out to z 4, past the mover's centre.
    volume->GetComponent<BoxCollider>()->SetSize({8, 8, 8});
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Volume"});
}

// A mover's shape fields are plain: the world reads them at every step.
TEST_F(Contacts, AStandingMoverWhoseCapsuleGrowsMeetsAVolume) {
    MakeBox("Volume", {0, 0, 0}, {1, 1, 1}, true);
    SceneNode* mover = MakeMover("Mover", {0, 0, 3});
    Listen(mover, "M");
    Step();
    EXPECT_EQ(Take(), Lines{});
    mover->GetComponent<CharacterMover>()->radius = 2.6f;  // reaches z = 0.4, the face at 0.5
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Volume"});
}

// A racer as the game drives one: forward with a constant drop, moved in Update.
class TestRunner : public Component {
    MF_COMPONENT(PhysicsTestRunner)
public:
    // Needs a CharacterMover on the same node, since the result is used unchecked. At 60 frames
    // per second each call moves 0.1 forward and 0.025 down.
    void Update() override {
        Node().GetComponent<CharacterMover>()->Move(glm::vec3(0, -1.5f, 6) * Time::deltaTime);
    }
};

TEST_F(Contacts, ARacerRunningDownATrackHearsEachVolumeOnItsWayOnceInOrder) {
    MakeBox("Floor", {0, -0.5f, 50}, {12, 1, 120}, false);
    MakeBox("WallL", {-3, 1, 50}, {1, 2, 120}, false);
    for (int i = 0; i < 8; ++i)  // on the racer's lane, and beside it where it never goes
        MakeBox("Lane" + std::to_string(i), {0, 1, 5.0f + 6 * i}, {2, 2, 1}, true);
    // Its near side is at x 4.5 and the racer's capsule reaches only x 0.5, so an event naming it
    // would break the expected list.
    MakeBox("Aside", {5, 1, 10}, {1, 2, 1}, true);
    SceneNode* racer = MakeMover("Racer", {0, 1, 0});
    racer->AddComponent<TestRunner>();
    Listen(racer, "R");
    // Nine seconds at 6 units per second cover 54 units. The last lane volume is centred at z 47
    // and is left at about z 48, so every exit falls within the run.
    for (int frame = 0; frame < 9 * 60; ++frame) engine.Step(1.0f / 60);
    std::vector<std::string> order;
    int stays = 0;
    // Reads the log itself, because Take would sort the lines and lose the order along the track.
    for (const std::string& line : log) {
        if (line.find(":stay:") != std::string::npos) {
            ++stays;
            continue;
        }
        order.push_back(line);
    }
    Lines expected;
    for (int i = 0; i < 8; ++i) {
        expected.push_back("R:enter:Lane" + std::to_string(i));
        expected.push_back("R:exit:Lane" + std::to_string(i));
    }
    EXPECT_EQ(order, expected);
    // A volume 1 deep and a capsule 1 across overlap for 2 units of travel, a third of a second or
    // about 16 steps, so the bound is loose on purpose of timing, not a measured count.
    EXPECT_GT(stays, 8) << "several steps inside each volume";
}

// --- endings: disabling and destroying ------------------------------------------------------

struct EndCase {
    const char* name;
    // Receives the engine as well, because destroying goes through it, while disabling and
    // deactivating need just the nodes.
    std::function<void(Engine&, SceneNode* mover, SceneNode* volume)> act;
    Lines atOnce;     // heard during the action itself: never anything
    Lines nextFrame;  // heard during the following frame (its step and its end)
};

class ContactEnding : public PhysicsFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnding, ExitGoesOnceToWhatIsStillThere) {
    const EndCase& c = GetParam();
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Listen(volume, "V");
    SceneNode* mover = MakeMover("Mover", {0, 0, 0});
    Listen(mover, "M");
    Step();
    ASSERT_EQ(Take(), (Lines{"M:enter:Volume", "V:enter:Mover"}));

    c.act(engine, mover, volume);
    EXPECT_EQ(Take(), c.atOnce) << c.name;
    // One frame covers both the fixed step and the teardown at its end, so a destroyed object can
    // still give a stay in the step and then an exit in the same frame.
    Step();
    EXPECT_EQ(Take(), c.nextFrame) << c.name;
    Step();
    EXPECT_EQ(Take(), Lines{}) << c.name << ": nothing after the end";
}

// A disabled collider leaves its node active, so both sides hear the exit; a deactivated node
// hears nothing and only the other side does. Destroying takes effect at the end of the frame, so
// a stay comes first, though sorting lists the exit before it. Destroying just the collider leaves
// its node to hear the exit, while a destroyed node does not.
INSTANTIATE_TEST_SUITE_P(
    Endings, ContactEnding,
    ::testing::Values(EndCase{"volume collider disabled",
                              [](Engine&, SceneNode*, SceneNode* v) {
                                  v->GetComponent<BoxCollider>()->SetEnabled(false);
                              },
                              {},
                              {"M:exit:Volume", "V:exit:Mover"}},
                      EndCase{"mover disabled",
                              [](Engine&, SceneNode* m, SceneNode*) {
                                  m->GetComponent<CharacterMover>()->SetEnabled(false);
                              },
                              {},
                              {"M:exit:Volume", "V:exit:Mover"}},
                      EndCase{"volume node deactivated",
                              [](Engine&, SceneNode*, SceneNode* v) { v->SetActive(false); },
                              {},
                              {"M:exit:Volume"}},
                      EndCase{"mover node deactivated",
                              [](Engine&, SceneNode* m, SceneNode*) { m->SetActive(false); },
                              {},
                              {"V:exit:Mover"}},
                      EndCase{"volume node destroyed",
                              [](Engine& e, SceneNode*, SceneNode* v) { e.Destroy(v); },
                              {},
                              {"M:exit:Volume", "M:stay:Volume", "V:stay:Mover"}},
                      EndCase{"volume collider destroyed",
                              [](Engine& e, SceneNode*, SceneNode* v) {
                                  e.Destroy(v->GetComponent<BoxCollider>());
                              },
                              {},
                              {"M:exit:Volume", "M:stay:Volume", "V:exit:Mover", "V:stay:Mover"}},
                      EndCase{"mover node destroyed",
                              [](Engine& e, SceneNode* m, SceneNode*) { e.Destroy(m); },
                              {},
                              {"M:stay:Volume", "V:exit:Mover", "V:stay:Mover"}}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(Contacts, ReenablingBeforeTheNextStepEndsTheOldContactThenStartsANewOne) {
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Listen(MakeMover("Mover", {0, 0, 0}), "M");
    Step();
    EXPECT_EQ(Take(), Lines{"M:enter:Volume"});
    volume->GetComponent<BoxCollider>()->SetEnabled(false);
    volume->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Take(), Lines{}) << "nothing inside the calls";
    Step();
    // Compared unsorted, since Take would put "enter" before "exit" and hide the order this test
    // is about. The Take that follows just empties the log.
    EXPECT_EQ(log, (Lines{"M:exit:Volume", "M:enter:Volume"})) << "in this order";
    Take();
    Step();
    EXPECT_EQ(Take(), Lines{"M:stay:Volume"});
}

// A volume that switches itself off when entered, as a chair or a brick does.
class SwitchOffOnEnter : public Component {
    MF_COMPONENT(PhysicsTestSwitchOffOnEnter)
public:
    // Runs while the step is still delivering contacts, so the collider goes off before the other
    // listeners are sure to have heard the enter. The node must have a BoxCollider.
    void OnContactEnter(Collider&) override {
        Node().GetComponent<BoxCollider>()->SetEnabled(false);
    }
};

TEST_F(Contacts, AVolumeSwitchedOffByItsOwnEnterEndsAtTheNextStep) {
    SceneNode* volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true);
    volume->AddComponent<SwitchOffOnEnter>();
    Listen(volume, "V");
    Listen(MakeMover("Mover", {0, 0, 0}), "M");
    Step();
    // Both sides hear the whole enter; the exit waits for the next step.
    EXPECT_EQ(Take(), (Lines{"M:enter:Volume", "V:enter:Mover"}));
    Step();
    // Copied first because Take empties the log, and the loop below still needs the lines.
    const Lines heard = log;
    EXPECT_EQ(Take(), (Lines{"M:exit:Volume", "V:exit:Mover"}));
    // Characters 2 to 5 of "M:exit:Volume" are "exit", so each side must have heard exactly one
    // line, and that line an exit.
    for (const char* side : {"M:", "V:"}) {
        std::vector<std::string> mine;
        for (const std::string& line : heard)
            if (line.rfind(side, 0) == 0) mine.push_back(line.substr(2, 4));
        EXPECT_EQ(mine, (std::vector<std::string>{"exit"})) << side;
    }
    Step();
    EXPECT_EQ(Take(), Lines{});
}

// A handler that replaces the whole scene while contacts are being delivered.
class LoadSceneOnEnter : public Component {
    MF_COMPONENT(PhysicsTestLoadSceneOnEnter)
public:
    // The volumes carrying this handler are not kept across loads, so the call removes the scene
    // its own node belongs to.
    void OnContactEnter(Collider&) override { Engine::Current().LoadSceneNow("Next"); }
};

TEST_F(Contacts, ASceneSwitchEndsContactsSilently) {
    engine.SetSceneLoader([](Engine&, const std::string&) { return std::string(); });
    Listen(MakeBox("Volume", {0, 0, 0}, {2, 2, 2}, true), "V");
    SceneNode* kept = MakeMover("Kept", {0, 0, 0});
    // Must come before the load, or the mover would go with the scene. Its survival is the point:
    // it still has a log and yet must hear no exit.
    engine.KeepAcrossLoads(kept);
    Listen(kept, "K");
    Step();
    EXPECT_EQ(Take(), (Lines{"K:enter:Volume", "V:enter:Kept"}));
    engine.LoadSceneNow("Next");
    Step();
    EXPECT_EQ(Take(), Lines{}) << "nodes that go with their scene end no contact";
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(Contacts, ASceneReplacedInsideAHandlerEndsDeliverySafely) {
    engine.SetSceneLoader([](Engine&, const std::string&) { return std::string(); });
    // Four volumes in one place give four contacts in a single step, so the first handler replaces
    // the scene while other enters are still waiting.
    for (int i = 0; i < 4; ++i) {
        SceneNode* volume = MakeBox("Volume" + std::to_string(i), {0, 0, 0}, {2, 2, 2}, true);
        volume->AddComponent<LoadSceneOnEnter>();
        Listen(volume, "V");
    }
    Listen(MakeMover("Mover", {0, 0, 0}), "M");
    Step();
    // The mover is not kept either and the loader builds nothing, so no collider may be left. How
    // many enters were heard before the switch is left open.
    EXPECT_EQ(World().ColliderCount(), 0u);
    EXPECT_EQ(World().ContactCount(), 0u);
    // Nothing is checked afterwards; the step just has to run to its end on the emptied world.
    Step();
}

}  // namespace
}  // namespace mf::test
