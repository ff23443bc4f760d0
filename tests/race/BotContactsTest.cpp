/*
 * Plays the contacts of rivals with named volumes: finish, wall, hacking spot and bridge start.
 * Each test builds a level, makes rivals, runs a frame and starts the race, then brings racers
 * into a volume and checks the state, lane or speed that follows. Walls and hacking spots offer
 * lanes that one rival can use up for the next, and the first racer at the finish decides the
 * result for the others, so the order of entries matters.
 */
#include <gtest/gtest.h>

#include "race/Bot.h"
#include "race/Hacking.h"
#include "race/RaceTestSupport.h"
#include "race/Wall.h"

namespace mf::test {
namespace {

// Rivals made in code beside the player's racer: a mover, a model with an Animator, a Bot.
class BotContactsTest : public RaceTest {
protected:
    Bot* Rival(glm::vec3 at) {
        SceneNode* n = SceneNode::Create("Rival");
        n->SetPosition(at);
        CharacterMover* m = n->AddComponent<CharacterMover>();
        m->radius = 0.4f;
        m->height = 2.0f;
        SceneNode* body = SceneNode::Create("Model", n);
        // One unit down is half the mover's height of 2.
        body->SetLocalPosition({0, -1, 0});
        body->AddComponent<Animator>();
        Bot* b = n->AddComponent<Bot>();
        // The model is handed over before the rival's first frame runs.
        b->mesh = body;
        return b;
    }
    // A volume around the rival, entered by the next fixed step.
    SceneNode* EnterBot(Bot* b, const std::string& name, SceneNode* parent = nullptr) {
        // The volume is placed where the rival is at the time of the call and does not follow it.
        // It stays in the scene afterwards, and the caller gets it back for further changes.
        SceneNode* v = Volume(name, b->Node().Position(), {1, 4, 1}, parent);
        // The wait is counted in game time, not frames, so at least 0.03 s pass whatever the frame
        // length.
        const double t = engine.GameTime();
        while (engine.GameTime() < t + 0.03) Frame(FRAME);
        return v;
    }
};

TEST_F(BotContactsTest, TheFirstRivalAtTheFinishWinsAndEveryOtherRacerLoses) {
    BuildLevel();
    // Ten units between the rivals keep a volume around one from touching the other.
    Bot* winner = Rival({10, 1, 0});
    Bot* other = Rival({20, 1, 0});
    Frame(FRAME);
    Bot::OnRaceStarted();
    racer->RaceStarted();
    Frame(FRAME);
    EnterBot(winner, "Finish");
    EXPECT_FALSE(winner->dead);
    EXPECT_FLOAT_EQ(winner->walkSpeed, 0.0f) << "it celebrates standing";
    EXPECT_TRUE(other->dead);
    EXPECT_EQ(other->state, "dead");
    EXPECT_FLOAT_EQ(other->walkSpeed, 0.0f);
    EXPECT_TRUE(animator->GetBool("Cry")) << "the player's racer lost";
    const glm::vec3 stopped = other->Node().Position();
    // The position is compared exactly after a full second, so even a slight drift would fail.
    RunFor(1.0);
    EXPECT_EQ(other->Node().Position(), stopped) << "a rival that lost never moves again";
}

// A rival that has lost takes no contact: touching the finish after the winner does not make
// the winner lose.
TEST_F(BotContactsTest, ARivalThatLostIgnoresEveryContactEvenTheFinish) {
    BuildLevel();
    Bot* winner = Rival({10, 1, 0});
    Bot* loser = Rival({20, 1, 0});
    Frame(FRAME);
    Bot::OnRaceStarted();
    EnterBot(winner, "Finish");
    // Without this the rest would prove nothing: the loser must already be out before it touches
    // the finish.
    ASSERT_TRUE(loser->dead);
    EnterBot(loser, "Finish");
    EXPECT_FALSE(winner->dead);
    EXPECT_NE(winner->state, "dead");
    // A rival still in the race would take a lane here, so having no lane target shows that the
    // contact was dropped.
    EnterBot(loser, "BridgeStart");
    EXPECT_FALSE(loser->HasLaneTarget());
}

TEST_F(BotContactsTest, ThePlayerAtTheFinishFirstMakesEveryRivalLose) {
    BuildLevel();
    Bot* a = Rival({10, 1, 0});
    Bot* b = Rival({20, 1, 0});
    Frame(FRAME);
    Bot::OnRaceStarted();
    racer->RaceStarted();
    Enter("Finish");
    EXPECT_TRUE(a->dead);
    EXPECT_TRUE(b->dead);
}

TEST_F(BotContactsTest, RivalsAtAWallTakeItsLaneAndThenItsFreeSide) {
    BuildLevel();
    Bot* first = Rival({10, 1, 0});
    Bot* second = Rival({20, 1, 0});
    SceneNode* wallNode = SceneNode::Create("Wall");
    // The wall's lane is x = 3 and its free side x = -3. The first rival takes 3, which leaves -3
    // for the second. The volumes themselves are at x = 10 and 20, so neither result can come from
    // them.
    wallNode->SetPosition({3, 0, 30});
    Wall* wall = wallNode->AddComponent<Wall>();
    SceneNode* side = SceneNode::Create("FreeLane");
    side->SetPosition({-3, 0, 30});
    wall->sides = {side};
    Frame(FRAME);
    Bot::OnRaceStarted();
    EnterBot(first, "BotPos", wallNode);
    EnterBot(second, "BotPos", wallNode);
    EXPECT_EQ(first->state, "gate");
    EXPECT_FLOAT_EQ(first->bridgePosition, 3.0f);
    EXPECT_FLOAT_EQ(second->bridgePosition, -3.0f);
}

TEST_F(BotContactsTest, RivalsAtAHackingSpotTakeFreePlacesAndThenTheSideLane) {
    BuildLevel();
    SceneNode* spotNode = SceneNode::Create("Hacking");
    Hacking* spot = spotNode->AddComponent<Hacking>();
    for (int i = 0; i < 3; ++i) {
        SceneNode* place = SceneNode::Create("Place" + std::to_string(i), spotNode);
        place->SetPosition({float(i) * 2.0f, 0, 40});
        spot->places[std::size_t(i)] = place;
    }
    SceneNode* side = SceneNode::Create("Side", spotNode);
    side->SetPosition({-5, 0, 40});
    spot->sideObject = side;
    // Only place 0, at x = 0, is free. The first rival enters at place 2, finds it taken and gets
    // place 0. That uses it up, so the second, entering at place 0 itself, is sent to the side
    // lane at x = -5.
    spot->availablePlaces = {true, false, false};
    Bot* first = Rival({10, 1, 0});
    Bot* second = Rival({20, 1, 0});
    Frame(FRAME);
    Bot::OnRaceStarted();
    EnterBot(first, "HackingSpotStart2", spotNode);
    EnterBot(second, "HackingSpotStart0", spotNode);
    EXPECT_EQ(first->state, "gate");
    EXPECT_FLOAT_EQ(first->bridgePosition, 0.0f) << "place 2 taken: the first free one";
    EXPECT_FLOAT_EQ(second->bridgePosition, -5.0f) << "none free: the side lane";
}

TEST_F(BotContactsTest, ABridgeStartInTheGateStateIsIgnored) {
    BuildLevel();
    Bot* b = Rival({10, 1, 0});
    Frame(FRAME);
    Bot::OnRaceStarted();
    // The state and lane are set by hand. Lane 4 differs from the volume's x of 10, so a contact
    // that was not ignored would show in bridgePosition.
    b->state = "gate";
    b->bridgePosition = 4.0f;
    EnterBot(b, "BridgeStart");
    EXPECT_EQ(b->state, "gate");
    EXPECT_FLOAT_EQ(b->bridgePosition, 4.0f);
}

TEST_F(BotContactsTest, AFlyingRivalKeepsItsLineOverABridgeAndAWalkerIsPulledOnto) {
    BuildLevel();
    Bot* flyer = Rival({10, 1, 0});
    Bot* walker = Rival({20, 1, 0});
    flyer->fly = true;
    // Both get the same flyVal and end up at speed 6, so it is the state and the sideways movement
    // that tell flyer and walker apart.
    flyer->flyVal = walker->flyVal = 6.0f;
    Frame(FRAME);
    Bot::OnRaceStarted();
    EnterBot(flyer, "BridgeStart");
    EnterBot(walker, "BridgeStart");
    EXPECT_EQ(flyer->state, "race");
    EXPECT_FLOAT_EQ(flyer->walkSpeed, 6.0f);
    EXPECT_EQ(walker->state, "walk");
    EXPECT_FLOAT_EQ(walker->walkSpeed, 6.0f);
    // The walker is pulled onto the bridge's x: move the bridge's lane aside and follow it.
    walker->bridgePosition = 22.0f;
    // The walker starts near x = 20 and must pass 21 within a second on its way to 22, while the
    // flyer may not leave its own x by more than 0.01.
    const float flyerX = flyer->Node().Position().x;
    RunFor(1.0);
    EXPECT_NEAR(flyer->Node().Position().x, flyerX, 0.01f);
    EXPECT_GT(walker->Node().Position().x, 21.0f);
}

// The racer and a rival touch one finish in the same step: whichever is taken first wins and
// the other's contact changes nothing.
TEST_F(BotContactsTest, ARacerAndARivalAtTheFinishInOneStepLeaveExactlyOneWinner) {
    BuildLevel();
    Bot* rival = Rival({1, 1, 0});
    Frame(FRAME);
    Bot::OnRaceStarted();
    racer->RaceStarted();
    Frame(FRAME);
    Volume("Finish", {0.5f, 1, 0}, {6, 4, 2});
    Frames(3);
    // Either racer may be taken first, so the test accepts both outcomes; the two flags must
    // differ, which rules out two winners as well as none.
    const bool playerWon = racer->state == "disableControls";
    const bool rivalWon = rival->HasFinished() && !rival->dead;
    EXPECT_NE(playerWon, rivalWon);
    if (playerWon) {
        EXPECT_TRUE(rival->dead);
    }
    if (rivalWon) {
        EXPECT_TRUE(animator->GetBool("Cry"));
    }
}

struct PunchCase {
    float strong;
    int waits;
};
class BotPunchTest : public BotContactsTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(BotPunchTest, APunchLastsItsWaitsAtTheRivalsStrength) {
    BuildLevel();
    Bot* b = Rival({10, 1, 0});
    b->strongVal = GetParam().strong;
    Frame(FRAME);
    Bot::OnRaceStarted();
    SceneNode* wallVolume = EnterBot(b, "Wall");
    // The Wall is added only after the contact, so the punch began on the volume's name alone.
    wallVolume->AddComponent<Wall>();
    EXPECT_EQ(b->state, "punch");
    // The contact happened inside EnterBot, so this clock starts slightly late and the measured
    // time comes out a little short.
    const double start = engine.GameTime();
    ASSERT_TRUE(FramesUntil([&] { return b->state == "race"; }, 600));
    // For strength 7.6 the expected time is 13 × 0.1 + 0.1 = 1.4 s, for 4.75 it is 3.4 s. The
    // tolerance of 0.06 s is less than one wait, so a wait too many or too few fails.
    const double took = engine.GameTime() - start;
    // n waits of 0.1 s, then 0.1 s for the wall's destruction.
    EXPECT_NEAR(took, GetParam().waits * 0.1 + 0.1, 0.06);
    EXPECT_FALSE(wallVolume->ActiveSelf());
}
INSTANTIATE_TEST_SUITE_P(Strength, BotPunchTest,
                         ::testing::Values(PunchCase{7.6f, 13}, PunchCase{4.75f, 33}));

}  // namespace
}  // namespace mf::test
