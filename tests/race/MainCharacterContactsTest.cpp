/*
 * Checks what the racer does when it touches the named volumes of a track, and how a race ends.
 * The fixture holds the racer still; a test places or enters a volume, lets frames run, and reads
 * the state, lane target, animation and speed that result. Tables cover the choice of action by
 * name and the timings that depend on power values, while single tests cover pick-ups, claims, the
 * base, the finish and the game over. Punches, hacks and jumps run on after the contact that began
 * them, so some tests let the racer lose halfway and check that the late ending does not undo the
 * loss.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "race/Arrows.h"
#include "race/BaseLevel.h"
#include "race/Hacking.h"
#include "race/RaceTestSupport.h"
#include "race/Wall.h"
#include "screens/GetWindow.h"

namespace mf::test {
namespace {

// The value of bridgePosition while no lane target is set; the tables use it as a start and as a
// result.
constexpr float NONE = MainCharacter::NO_LANE;

class ContactsTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        BuildLevel();
        Frame(FRAME);
        racer->state = "countdown";  // standing: contacts come from volumes placed around it
        // A known start: a table row that expects Run means the contact left the animation alone
        // or brought it back to Run.
        racer->animState = "Run";
    }
    int Count(const std::vector<std::string>& calls, const std::string& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }
};

// Every track kind's action, entered with the racer in `state` and `lane`: the state, lane
// target and animation state it leaves. The volume stands 1.5 to the right of the racer.
struct ContactCase {
    const char* name;
    const char* state;
    float lane;
    const char* expectState;
    float expectLane;
    const char* expectAnim;
};

class ContactTable : public ContactsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTable, TheFirstWordOfTheNameDecides) {
    const ContactCase& c = GetParam();
    racer->state = c.state;
    racer->bridgePosition = c.lane;
    // A resulting lane of 1.5 was taken from this volume, while 3.0 is the one the row set
    // beforehand, so the two values tell whether the contact replaced the lane.
    Enter(c.name, nullptr, 1.5f);
    EXPECT_EQ(racer->state, c.expectState);
    EXPECT_FLOAT_EQ(racer->bridgePosition, c.expectLane);
    EXPECT_EQ(racer->animState, c.expectAnim);
}

// A name is repeated where the starting state changes the outcome. GateEnd, for example, clears
// lane 3 in a gate but keeps it while walking, so a gate's end cannot cut short a walk along a
// lane.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContactTable,
    ::testing::Values(
        // Speed 6.05: a bridge is walked on its lane.
        ContactCase{"BridgeStart", "race", NONE, "walk", 1.5f, "Walk"},
        ContactCase{"BridgeStart", "walk", 3.0f, "walk", 3.0f, "Run"},   // a lane is set
        ContactCase{"BridgeStart", "gate", 3.0f, "walk", 1.5f, "Walk"},  // taken in a gate
        ContactCase{"BridgeEnd", "walk", 3.0f, "race", NONE, "Run"},
        ContactCase{"MonkeyBarsStart", "race", NONE, "walk", 1.5f, "Hang"},
        ContactCase{"MonkeyBarsEnd", "walk", 1.5f, "race", NONE, "Run"},
        ContactCase{"HurdleStart", "race", NONE, "walk", 1.5f, "Jump"},
        ContactCase{"HurdleStart", "gate", 3.0f, "walk", 1.5f, "Jump"},
        ContactCase{"HurdleEnd", "walk", 1.5f, "race", NONE, "Run"},
        ContactCase{"ClimbStart", "race", NONE, "race", NONE, "Climb"},
        ContactCase{"ClimbEnd", "race", NONE, "race", NONE, "Run"},
        ContactCase{"PoolStart", "race", NONE, "race", NONE, "Swim"},
        ContactCase{"PoolEnd", "race", NONE, "race", NONE, "Run"},
        ContactCase{"MoveLane", "race", NONE, "walk", 1.5f, "Run"},
        ContactCase{"MoveLane", "gate", 3.0f, "gate", 3.0f, "Run"},    // a gate's lane is set
        ContactCase{"ResetMLane", "walk", 3.0f, "race", 3.0f, "Run"},  // the lane stays
        ContactCase{"ResetMain", "walk", 3.0f, "race", 3.0f, "Run"},   // read as "ResetM"
        ContactCase{"GateStart", "race", NONE, "gate", 1.5f, "Run"},
        ContactCase{"GateStart", "walk", 3.0f, "walk", 3.0f, "Run"},
        ContactCase{"GateEnd", "gate", 3.0f, "race", NONE, "Run"},
        ContactCase{"GateReset", "gate", 3.0f, "race", NONE, "Run"},
        ContactCase{"GateEnd", "walk", 3.0f, "walk", 3.0f, "Run"},  // not while walking a lane
        ContactCase{"HackingSpotEnd", "gate", 3.0f, "race", NONE, "Run"},
        ContactCase{"HackingSpotReset", "walk", 3.0f, "walk", 3.0f, "Run"},
        ContactCase{"BotPosWall", "race", 3.0f, "punch", NONE, "Punch"},      // read as a wall
        ContactCase{"GetPetsPoolStart", "race", NONE, "race", NONE, "Swim"},  // read as a pool
        ContactCase{"Scenery", "race", 3.0f, "race", 3.0f, "Run"}),
    [](const auto& info) {
        // gtest needs unique parameter names; the row index keeps them so even if two rows share a
        // volume name and a state.
        return std::string(info.param.name) + "_" +
               (info.param.state[0] ? info.param.state : "none") + "_" + std::to_string(info.index);
    });

TEST_F(ContactsTest, TheContactWordsAreTestedInTheirFixedOrder) {
    // The first word that matches wins, so the order is part of the behaviour. Wall before BotPos
    // makes BotPosWall a wall, Pool before GetPets makes GetPetsPoolStart a pool, and
    // ClaimDiamonds before Diamond keeps a claim from being picked up as a brick. A new word has
    // to go ahead of any shorter word it contains.
    const auto& words = MainCharacter::ContactWords();
    const std::vector<std::string_view> expected = {
        "Bridge",       "MonkeyBars", "Hurdle",        "Climb",       "Pool",
        "Wall",         "Finish",     "Move",          "ResetM",      "Gate",
        "HackingSpot",  "Chair",      "ClaimDiamonds", "ClaimBricks", "Diamond",
        "BaseStart",    "WalkPlace",  "AtPlace",       "BuildPlace",  "GetBricks",
        "GetPetsWater", "GetPets",    "GetCar",        "BotPos",      "Portal"};
    EXPECT_EQ(std::vector<std::string_view>(words.begin(), words.end()), expected);
}

struct BridgeCase {
    float speedVal;
    const char* state;
    const char* anim;
};

class BridgeSpeed : public ContactsTest, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeSpeed, AFastRacerFliesOverABridgeAndASlowOneWalksItsLane) {
    powers->speedVal = GetParam().speedVal;
    // Differs from each speedVal in the table, so a walkSpeed of 5.5 can only come from the fly
    // value.
    powers->flyVal = 5.5f;
    racer->state = "race";
    Enter("BridgeStart", nullptr, 1.5f);
    EXPECT_EQ(racer->state, GetParam().state);
    EXPECT_EQ(racer->animState, GetParam().anim);
    EXPECT_FLOAT_EQ(racer->walkSpeed, 5.5f) << "a bridge is crossed at the fly value";
}

// 6.5 still walks and 7.0 flies, so the limit is not reached at 6.5 itself. A flying racer stays
// in the race state and takes no lane.
INSTANTIATE_TEST_SUITE_P(Speeds, BridgeSpeed,
                         ::testing::Values(BridgeCase{7.0f, "race", "Fly"},
                                           BridgeCase{6.0f, "walk", "Walk"},
                                           BridgeCase{6.5f, "walk", "Walk"}));

TEST_F(ContactsTest, AFlyingRacerIsStillSteered) {
    powers->speedVal = 7.0f;
    racer->state = "race";
    Enter("BridgeStart", nullptr, 1.5f);
    const float w = float(Screen::width);
    // The press gets a frame of its own to give the drag a starting point; x is read after it, so
    // only the move below is measured.
    Input().PointerDown(1, {0.5f * w, 400});
    Frame(FRAME);
    const float x = racerNode->Position().x;
    // The drag is a hundredth of the screen's width, which keeps the result the same at any
    // resolution. The sideways step scales with flyVal and not with the speedVal of 7: 1.2 × 6.05
    // = 7.26 a second, or 0.121 in one frame.
    Input().PointerMove(1, {0.51f * w, 400});
    Frame(FRAME);
    // 0.01 × 120 × flyVal 6.05 / 60
    EXPECT_NEAR(racerNode->Position().x - x, 0.121f, 1e-4f);
}

// A wall with its destroy effect in a holder, on the volume node itself.
struct WallParts {
    SceneNode* node;
    Wall* wall;
    // The parent of the dust, kept apart from the wall so that it can be detached when the wall
    // breaks.
    SceneNode* holder;
};

class PunchTime : public ContactsTest, public ::testing::WithParamInterface<std::pair<float, int>> {
protected:
    WallParts MakeWall(const std::string& name = "Wall") {
        // The wall stands on the racer itself, so the contact arrives within a few frames although
        // the racer does not move.
        SceneNode* n = Volume(name, racerNode->Position());
        Wall* w = n->AddComponent<Wall>();
        SceneNode* holder = SceneNode::Create("Holder", n);
        w->effectDestroyed = SceneNode::Create("Dust", holder)->AddComponent<ParticleEffect>();
        return {n, w, holder};
    }
};

// strongVal 8.05: 13 waits; 5.05: 33; 6.55: 23. Then 0.1 s for the break.
TEST_P(PunchTime, APunchLastsItsWaitsByTheStrongValueAndOneMore) {
    powers->strongVal = GetParam().first;
    const WallParts w = MakeWall();
    ASSERT_TRUE(FramesUntil([&] { return racer->state == "punch"; }));
    EXPECT_EQ(racer->curentWall.get(), w.wall);
    EXPECT_EQ(racer->walkSpeed, 0.0f);
    // Ten waits fewer for each 1.5 of strength: 8.05 gives 13 × 0.1 + 0.1 = 1.4 s and 5.05 gives
    // 3.4 s. Looking 0.05 s before the end and again at the end bounds the length from both sides.
    const double seconds = GetParam().second * 0.1 + 0.1;
    RunFor(seconds - 0.05);
    EXPECT_EQ(racer->state, "punch");
    EXPECT_TRUE(w.node->ActiveSelf());
    RunFor(0.05);
    EXPECT_EQ(racer->state, "race");
    EXPECT_EQ(racer->animState, "Run");
    EXPECT_FALSE(w.node->ActiveSelf()) << "the broken wall is hidden";
    // A holder left under the wall would be hidden with it, and the dust would not be seen.
    EXPECT_EQ(w.holder->Parent(), nullptr) << "its dust stays where the wall stood";
}

INSTANTIATE_TEST_SUITE_P(Strength, PunchTime,
                         ::testing::Values(std::pair{8.05f, 13}, std::pair{5.05f, 33},
                                           std::pair{6.55f, 23}));

TEST_F(ContactsTest, ASecondWallDuringAPunchReplacesTheWallButStartsNoSecondPunch) {
    powers->strongVal = 8.05f;  // 13 waits
    SceneNode* first = Volume("WallA", racerNode->Position());
    first->AddComponent<Wall>();
    ASSERT_TRUE(FramesUntil([&] { return racer->state == "punch"; }));
    // Well inside the first punch, which lasts 1.4 s at this strength.
    RunFor(0.5);
    SceneNode* second = Volume("WallB", racerNode->Position());
    Wall* secondWall = second->AddComponent<Wall>();
    Frames(3);
    EXPECT_EQ(racer->curentWall.get(), secondWall);
    RunFor(0.9);  // 1.4 s in: the first punch (1.3 + 0.1) has ended
    EXPECT_EQ(racer->state, "race");
    // The punch breaks the wall it began on, even though curentWall has pointed to the second one
    // since. Reading curentWall at the end would hide the wrong wall.
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
}

TEST_F(ContactsTest, APunchEndingAfterTheRacerLostChangesNeitherStateNorAnimation) {
    SceneNode* w = Volume("Wall", racerNode->Position());
    w->AddComponent<Wall>();
    ASSERT_TRUE(FramesUntil([&] { return racer->state == "punch"; }));
    RunFor(0.5);
    racer->GameOver();
    // Longer than the slowest punch in the table above, 3.4 s, so the ending has had its chance to
    // overwrite the loss.
    RunFor(4.0);
    EXPECT_EQ(racer->state, "punch");
    EXPECT_EQ(racer->animState, "Cry");
    EXPECT_EQ(racer->walkSpeed, 0.0f);
}

class HackTime : public ContactsTest,
                 public ::testing::WithParamInterface<std::pair<float, int>> {};

// The chair stands two levels below its spot; the hack lasts its waits by the science value.
TEST_P(HackTime, AHackLastsItsWaitsByTheScienceValue) {
    powers->scienceVal = GetParam().first;
    SceneNode* spot = SceneNode::Create("Spot");
    spot->AddComponent<Hacking>();
    Animation* spotAnimation = spot->AddComponent<Animation>();
    AddClip(*spotAnimation, "Open");
    SceneNode* lights = SceneNode::Create("Lights", spot);
    ParticleEffect* sparks = SceneNode::Create("Sparks", lights)->AddComponent<ParticleEffect>();
    // Kept off until the hack is over, so that playing sparks prove the ending started them.
    sparks->playOnAwake = false;
    sparks->Stop();
    Animation* lightsAnimation = lights->AddComponent<Animation>();
    AddClip(*lightsAnimation, "Blink");
    SceneNode* place = SceneNode::Create("Place1", spot);
    // The chair's parent is the place and its grandparent the spot, and the ending has to climb
    // both levels to reach the spot's lights and animation.
    SceneNode* chair = Volume("Chair", racerNode->Position(), {4, 4, 1}, place);
    ASSERT_TRUE(FramesUntil([&] { return racer->state == "hack"; }));
    EXPECT_EQ(racer->animState, "Sit");
    EXPECT_FALSE(chair->GetComponent<BoxCollider>()->Enabled()) << "each chair is used once";
    // A hack has no closing wait as a punch has: with 13 waits the racer still sits at 1.25 s and
    // runs at 1.3 s.
    RunFor(GetParam().second * 0.1 - 0.05);
    EXPECT_EQ(racer->state, "hack");
    EXPECT_FALSE(sparks->IsPlaying());
    RunFor(0.05);
    EXPECT_EQ(racer->state, "race");
    EXPECT_EQ(racer->animState, "Run");
    // The ending plays the effect and animation found below the spot as well as the spot's own
    // animation.
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(lightsAnimation->IsPlaying());
    EXPECT_TRUE(spotAnimation->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Science, HackTime,
                         ::testing::Values(std::pair{8.05f, 13}, std::pair{5.05f, 33},
                                           std::pair{6.55f, 23}));

TEST_F(ContactsTest, AHackEndingAfterTheRacerLostChangesNeitherStateNorAnimation) {
    SceneNode* spot = SceneNode::Create("Spot");
    SceneNode* place = SceneNode::Create("Place", spot);
    // This spot has no Hacking component, lights or animation; the chair volume alone is enough to
    // start a hack.
    Volume("Chair", racerNode->Position(), {4, 4, 1}, place);
    ASSERT_TRUE(FramesUntil([&] { return racer->state == "hack"; }));
    racer->GameOver();
    RunFor(4.0);
    EXPECT_EQ(racer->state, "hack");
    EXPECT_EQ(racer->animState, "Cry");
}

TEST_F(ContactsTest, AHackingSpotStartPullsTheRacerToThePlaceItNames) {
    SceneNode* spotNode = SceneNode::Create("Spot");
    Hacking* spot = spotNode->AddComponent<Hacking>();
    for (int i = 0; i < 3; ++i) {
        SceneNode* p = SceneNode::Create("Place" + std::to_string(i), spotNode);
        // Places 0, 1 and 2 stand at x -2, 0.5 and 3, so the resulting lane tells which one was
        // chosen.
        p->SetPosition({-2.0f + 2.5f * float(i), 0, 5});
        spot->places[std::size_t(i)] = p;
    }
    racer->state = "race";
    // The digit at the end of the name is the index of the place. Taking it also marks that place
    // unavailable to others.
    Enter("HackingSpotStart1", spotNode);
    EXPECT_EQ(racer->state, "gate");
    EXPECT_FLOAT_EQ(racer->bridgePosition, 0.5f);  // place 1: -2 + 2.5
    EXPECT_FALSE(spot->availablePlaces[1]);
}

TEST_F(ContactsTest, AHackingSpotStartWithEveryPlaceTakenUsesTheSideLane) {
    SceneNode* spotNode = SceneNode::Create("Spot");
    Hacking* spot = spotNode->AddComponent<Hacking>();
    SceneNode* side = SceneNode::Create("Side", spotNode);
    side->SetPosition({4, 0, 5});
    // The fallback: its x of 4 becomes the lane in place of the one the volume's digit names.
    spot->sideObject = side;
    racer->state = "race";
    Enter("HackingSpotStart0", spotNode);
    EXPECT_EQ(racer->state, "gate");
    EXPECT_FLOAT_EQ(racer->bridgePosition, 4.0f);
}

// The vertical speed is 10 at the start, 8 by 0.1 s, -8 by 0.35 s and 0 by 0.55 s. The animation
// is back to Run at 0.1 s, long before the landing, so it cannot be used to tell whether the racer
// is in the air.
TEST_F(ContactsTest, AJumpRisesGlidesAndLands) {
    powers->flyVal = 7.0f;
    racer->SetAnimationState("Jump");
    EXPECT_FLOAT_EQ(racer->walkSpeed, 7.0f);
    EXPECT_FLOAT_EQ(racer->flySpeed, 10.0f);
    RunFor(0.1);
    EXPECT_EQ(racer->animState, "Run");
    EXPECT_FLOAT_EQ(racer->flySpeed, 8.0f);
    RunFor(0.25);
    EXPECT_FLOAT_EQ(racer->flySpeed, -8.0f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(racer->flySpeed, 0.0f);
}

struct JumpLossCase {
    double lostAt;  // seconds into the jump
};

class JumpAfterLoss : public ContactsTest, public ::testing::WithParamInterface<JumpLossCase> {};

TEST_P(JumpAfterLoss, AJumpEndingAfterTheRacerLostLeavesItCryingOnTheGround) {
    racer->SetAnimationState("Jump");
    RunFor(GetParam().lostAt);
    racer->GameOver();
    RunFor(1.0);
    EXPECT_EQ(racer->animState, "Cry");
    // Merely dropping the rest of the jump at the loss would leave flySpeed at its last value, and
    // the racer would go on rising or sinking.
    EXPECT_FLOAT_EQ(racer->flySpeed, 0.0f);
}

// The moments fall in different phases: while flySpeed is 10, after it has dropped to 8, and after
// it has turned to -8.
INSTANTIATE_TEST_SUITE_P(Moments, JumpAfterLoss,
                         ::testing::Values(JumpLossCase{0.05}, JumpLossCase{0.2},
                                           JumpLossCase{0.4}));

TEST_F(ContactsTest, ABrickOnTheTrackIsPickedUpOnce) {
    // A volume named Diamond is a brick on the track: it adds to game->coins, not to
    // game->diamonds.
    SceneNode* brick = Volume("Diamond", racerNode->Position());
    SceneNode* look = SceneNode::Create("Look", brick);
    look->AddComponent<MeshRenderer>();
    ParticleEffect* shine = SceneNode::Create("Shine", brick)->AddComponent<ParticleEffect>();
    shine->playOnAwake = false;
    shine->Stop();
    // Emptied so that the caption below can only have been written by the pick-up.
    hud->Label("MoneyText")->text = "";
    ASSERT_TRUE(FramesUntil([&] { return game->coins == 1; }));
    // The racer goes on standing in the volume, so with its collider left on the same brick could
    // be counted again.
    EXPECT_FALSE(brick->GetComponent<BoxCollider>()->Enabled());
    EXPECT_TRUE(shine->IsPlaying());
    EXPECT_EQ(hudScene->Caption("MoneyText"), "1");
    RunFor(0.25);
    // The look has shrunk away within 0.25 s, while the node itself lives on for its shine until
    // it is destroyed.
    EXPECT_EQ(look->LocalScale(), glm::vec3(0.0f));
    RunFor(3.0);
    EXPECT_EQ(game->coins, 1);
    EXPECT_EQ(engine.FindRoot("Diamond"), nullptr) << "destroyed 3 seconds after";
}

// A person as its attraction shows it: it hides itself at creation and starts when shown.
PeopleController* ShownPerson(int rewardCount) {
    SceneNode* person = SceneNode::Create("Person");
    PeopleController* p = person->AddComponent<PeopleController>();
    // Set before the person is shown, because showing is what starts it and the reward should be
    // in place by then.
    p->rewardCount = rewardCount;
    person->SetActive(true);
    return p;
}

// A claim starts the person's cooldown: its reward date is ahead of now.
bool Claimed(const Singleton& game) {
    // Both sides are UTC ticks, so the time zone of the machine does not matter. Slot 0 is the one
    // a person from ShownPerson writes.
    return game.peopleRewardDates[0].ticks > DateTime::FromUnixUtc(Clock::UtcNow()).ticks;
}

TEST_F(ContactsTest, ClaimDiamondsIsAClaimAndNotABrick) {
    PeopleController* p = ShownPerson(7);
    game->diamonds = 2;
    Enter("ClaimDiamonds", &p->Node());
    EXPECT_TRUE(Claimed(*game));
    EXPECT_EQ(game->diamonds, 9);
    // The name also contains Diamond, and a match on that word would have added a brick here.
    EXPECT_EQ(game->coins, 0);
    // Read back from the save and not from memory: 2 held and 7 rewarded make 9.
    EXPECT_EQ(ReadSave().diamonds, 9) << "the HUD saved the reward";
}

TEST_F(ContactsTest, ClaimBricksGrantsThePersonsReward) {
    PeopleController* p = ShownPerson(4);
    game->coins = 3;
    Enter("ClaimBricks", &p->Node());
    EXPECT_TRUE(Claimed(*game));
    EXPECT_EQ(game->coins, 7);
}

TEST_F(ContactsTest, TheBaseStartHandsTheRacerToTheBase) {
    SceneNode* gate = SceneNode::Create("Gate");
    gate->SetActive(false);
    base->gate = gate;
    SceneNode* rivalNode = SceneNode::Create("Rival");
    rivalNode->AddComponent<Bot>();
    SceneNode* arrows = SceneNode::Create("Arrows");
    arrows->AddComponent<Arrows>();
    Frame(FRAME);
    // The arrows, the gate and once all start at the opposite of what is expected, so each check
    // below proves a change made by the contact.
    arrows->SetActive(false);
    racer->once = false;
    racer->state = "disableControls";
    SceneNode* start = Enter("BaseStart");
    EXPECT_TRUE(arrows->ActiveSelf()) << "the arrows to the base's people show";
    EXPECT_EQ(racer->state, "base");
    EXPECT_TRUE(racer->once);
    EXPECT_FALSE(start->GetComponent<BoxCollider>()->Enabled());
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_TRUE(hudScene->Shown("HomeTutorial"));
    EXPECT_TRUE(hudScene->Shown("DoneButton"));
    // The rivals leave the scene once the racer is in the base.
    EXPECT_FALSE(rivalNode->ActiveSelf());
}

TEST_F(ContactsTest, ABotPosVolumeMarksItsWallTaken) {
    SceneNode* wallNode = SceneNode::Create("Row");
    wallNode->SetPosition({0, 1, 30});
    Wall* wall = wallNode->AddComponent<Wall>();
    SceneNode* pos = SceneNode::Create("BotPos", wallNode);
    // The marker is moved onto the racer while its wall stays 30 ahead, so the racer touches the
    // marker alone. The wall is found through the marker's parent.
    pos->SetPosition(racerNode->Position());
    BoxCollider* box = pos->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 1});
    box->SetTrigger(true);
    Frames(3);
    EXPECT_FALSE(wall->available);
    // The marker concerns only the wall; the racer neither punches nor changes state.
    EXPECT_EQ(racer->state, "countdown");
}

TEST_F(ContactsTest, ContactsAreIgnoredWhileTheGameIsPaused) {
    game->gamePaused = true;
    racer->state = "race";
    // Unpaused, this contact would give the gate state and lane 1.5, as the table shows, so
    // unchanged values mean it was dropped.
    Enter("GateStart", nullptr, 1.5f);
    Enter("Finish");
    EXPECT_EQ(racer->state, "race");
    EXPECT_FLOAT_EQ(racer->bridgePosition, NONE);
}

TEST_F(ContactsTest, TheFinishSendsTheRacerIntoTheBaseAndTheRivalsLose) {
    Animation* camAnimation = camera->Node().AddComponent<Animation>();
    AddClip(*camAnimation, "CamBase");
    Animation* town = base->Node().AddComponent<Animation>();
    AddClip(*town, "Rise");
    // Hidden here, as the progress bar is shown below, so that the finish has something to change
    // in both.
    base->Node().SetActive(false);
    SceneNode* rivalNode = SceneNode::Create("Rival");
    Bot* rival = rivalNode->AddComponent<Bot>();
    game->currentLevel = 1;
    SceneNode* arrows = SceneNode::Create("Arrows");
    arrows->AddComponent<Arrows>();
    racer->state = "race";
    hud->progress->Node().Parent()->SetActive(true);
    Enter("Finish");
    EXPECT_FALSE(arrows->ActiveSelf()) << "the base's arrows wait for the base";
    EXPECT_EQ(racer->state, "disableControls");
    EXPECT_EQ(racer->animState, "Base");
    EXPECT_TRUE(camAnimation->IsPlaying("CamBase"));
    EXPECT_TRUE(base->Node().ActiveSelf());
    EXPECT_TRUE(town->IsPlaying("Rise")) << "the base's own animation";
    EXPECT_FALSE(hudScene->Shown("ProgressBar"));
    EXPECT_EQ(hud->state, "Menu") << "the finish pauses nothing; the base visit goes on";
    // Reaching the finish ends the race for the rivals too, without any contact of their own.
    EXPECT_EQ(rival->state, "dead");
}

TEST_F(ContactsTest, GameOverTurnsTheCameraAwayAndPausesTheGame) {
    Animation* camAnimation = camera->Node().AddComponent<Animation>();
    AddClip(*camAnimation, "CamFinish");
    // The camera ends up under ArmTfObject, and the holder is cut loose from the racer, so the
    // camera's turn no longer follows the racer's node.
    SceneNode* holder = SceneNode::Create("Turn", racerNode);
    SceneNode* tf = SceneNode::Create("ArmTfObject", holder);
    racer->rotObject = holder;
    racer->walkSpeed = 6.0f;
    racer->GameOver();
    EXPECT_EQ(racer->walkSpeed, 0.0f);
    EXPECT_EQ(racer->animState, "Cry");
    EXPECT_EQ(holder->Parent(), nullptr);
    EXPECT_EQ(camera->Node().Parent(), tf);
    EXPECT_TRUE(camAnimation->IsPlaying("CamFinish"));
    EXPECT_EQ(hud->state, "GameOver");
    EXPECT_TRUE(game->gamePaused);
    // Put back to race so that a finish, if it were still accepted, would show as disableControls.
    racer->state = "race";
    Enter("Finish");
    EXPECT_EQ(racer->state, "race") << "after the game over the finish does nothing";
}

TEST_F(ContactsTest, AGameOverAfterTheFinishDoesNothing) {
    Enter("Finish");
    ASSERT_EQ(racer->state, "disableControls");
    // A speed other than zero, since a game over that took effect would set it to 0. Whichever of
    // finish and loss comes first decides the race.
    racer->walkSpeed = 6.0f;
    racer->GameOver();
    EXPECT_EQ(racer->walkSpeed, 6.0f);
    EXPECT_EQ(racer->animState, "Base");
    EXPECT_EQ(hud->state, "Menu");
    EXPECT_FALSE(game->gamePaused);
}

}  // namespace
}  // namespace mf::test
