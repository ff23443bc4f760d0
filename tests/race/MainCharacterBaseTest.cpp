/*
 * Checks how the racer reacts to named trigger volumes and to pointer input inside a built home
 * base. A test drops a volume on the racer, steps the engine by frames or seconds, and reads the
 * outcome from the brick counters, the HUD windows and the racer's own fields. The volume's name
 * alone selects the reaction, and digits in it select the building or car. Build and offer places
 * start timed sequences, so many checks sit just before or just after a known delay. The walking
 * tests put the racer in the "base" state and compare one frame's movement with a worked-out step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"
#include "platform/looks/ParticleEffect.h"
#include "race/BaseLevel.h"
#include "race/RaceTestSupport.h"
#include "screens/GetWindow.h"

// The racer in the home base: build places, offer places, the portal, the index searches,
// and walking by touch and by mouse.

namespace mf::test {
namespace {

// Shared ground for the tests of places and portals: a level after one frame, with the racer
// standing and the base visible. Tests set their own bricks through game->coins.
class BaseTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        BuildLevel();
        // The frame runs before the fields below are set, so nothing the level does in its first
        // frame can replace them.
        Frame(FRAME);
        racer->state = "";             // standing: the volumes come to it
        base->Node().SetActive(true);  // as the finish shows it
    }
    int HouseBricks(int h) const { return game->baseUpgradeProgress[h]; }
    int AttractionBricks(int a) const { return game->attractionProgress[a]; }
    // An offer window of the HUD is showing.
    bool AnyOfferShown() const {
        // These are the windows that the OfferPlaces cases open. A new offer window has to be
        // added here too, or the tests that expect no offer would not notice it.
        for (const char* w : {"GetBricksWindow", "PoolPetsWindow", "PetsWindow", "GetCarWindow"})
            if (hudScene->Shown(w)) return true;
        return false;
    }
};

// One name with the result expected from each search direction. Valid indices run from 0 to count
// - 1.
struct IndexCase {
    const char* name;
    int count;
    int downward;  // sidewalks and attractions
    int upward;    // houses
};

class IndexSearch : public ::testing::TestWithParam<IndexCase> {};

// Each search tries the numbers in its own order and takes the first whose digits occur anywhere
// in the name. With "WalkPlace13" and 13 places, downward passes 12 to 4 and stops at 3, while
// upward already stops at 1. Two-digit places therefore need the downward search.
TEST_P(IndexSearch, TakesTheFirstNumberTheNameContains) {
    EXPECT_EQ(MainCharacter::IndexDownward(GetParam().name, GetParam().count), GetParam().downward);
    EXPECT_EQ(MainCharacter::IndexUpward(GetParam().name, GetParam().count), GetParam().upward);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IndexSearch,
    ::testing::Values(IndexCase{"WalkPlace12", 13, 12, 1},  // 12 before 1 or 2 downward
                      IndexCase{"WalkPlace3", 13, 3, 3},
                      // Place 13 does not exist among 13: never one past the last.
                      IndexCase{"WalkPlace13", 13, 3, 1},
                      IndexCase{"WalkPlace36", 36, 6, 3},  // 36 itself is past the end
                      IndexCase{"WalkPlace35", 36, 35, 3},
                      IndexCase{"BuildPlace", 6, 0, 0},   // no number: 0
                      IndexCase{"BuildPlace4", 0, 0, 0},  // no places at all
                      IndexCase{"BuildPlace5", 6, 5, 5}));

// A brick moves from game->coins to the attraction's progress, so the two always add up to 5 at
// the points checked here.
TEST_F(BaseTest, AnAttractionPlaceWithFiveBricksLaysThemAllOneAtATime) {
    game->coins = 5;
    Enter("AtPlace3");
    ASSERT_TRUE(FramesUntil([&] { return AttractionBricks(3) >= 1; }));
    EXPECT_EQ(game->coins, 4);
    EXPECT_EQ(hudScene->Caption("MoneyText"), "4") << "the counter follows each brick";
    // 0.15 s is inside the 0.2 s pause after a brick, so the second one cannot be down yet.
    RunFor(0.15);
    EXPECT_EQ(AttractionBricks(3), 1) << "the base takes no brick for 0.2 s after one";
    // Four bricks remain. With 0.2 s between them they need a little over 0.8 s, so 2 s leaves
    // room for the sequence's own waits.
    RunFor(2.0);
    EXPECT_EQ(AttractionBricks(3), 5);
    EXPECT_EQ(game->coins, 0);
    EXPECT_EQ(hudScene->Caption("MoneyText"), "0");
}

// A place name with the building it must resolve to; house selects between the base's houses and
// its attractions, which are numbered separately.
struct PlaceCase {
    const char* name;
    bool house;  // a house, else an attraction
    int index;
};

class BuildPlaces : public BaseTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BuildPlaces, EachKindBuildsItsOwnBuildingAndShowsItsGhostOnLeaving) {
    // Two bricks, though only one gets laid: the one left over shows that the building stopped
    // because the racer left, not because the bricks ran out.
    game->coins = 2;
    const int i = GetParam().index;
    SceneNode* building = GetParam().house ? base->houses[i].get() : base->attractions[i].get();
    SceneNode* unbuilt = BaseKit::Part(building, 1);
    SceneNode* place = Enter(GetParam().name);
    EXPECT_TRUE(racer->canBuild);
    EXPECT_EQ(GetParam().house ? HouseBricks(i) : AttractionBricks(i), 1);
    EXPECT_FALSE(unbuilt->ActiveSelf()) << "the ghost of the unbuilt parts hides on entering";
    Leave(place);
    EXPECT_FALSE(racer->canBuild);
    EXPECT_TRUE(unbuilt->ActiveSelf()) << "and shows again on leaving";
    // Longer than the 0.2 s between bricks, so a sequence that outlived the leaving would have
    // laid the second brick by now.
    RunFor(0.5);
    EXPECT_EQ(GetParam().house ? HouseBricks(i) : AttractionBricks(i), 1)
        << "a place left builds no more";
    EXPECT_EQ(game->coins, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BuildPlaces,
                         ::testing::Values(PlaceCase{"AtPlace7", false, 7},
                                           PlaceCase{"AtPlace12", false, 12},
                                           PlaceCase{"BuildPlace2", true, 2}));

// The place has bricks to take and half a second to take them, so an unchanged count means that
// sidewalk places start no building.
TEST_F(BaseTest, ASidewalkIsLaidFromTheStartAndItsPlaceTakesNoBrick) {
    game->coins = 2;
    Enter("WalkPlace3");
    RunFor(0.5);
    EXPECT_EQ(game->coins, 2);
    EXPECT_TRUE(base->sidewalkCompleted[3]);
}

TEST_F(BaseTest, APlaceTouchedWithNoBricksIsIgnored) {
    // Cleared first, so that a true value afterwards could only come from entering the place.
    racer->canBuild = false;
    SceneNode* unbuilt = BaseKit::Part(base->houses[2].get(), 0);
    Enter("BuildPlace2");
    EXPECT_FALSE(racer->canBuild);
    EXPECT_TRUE(unbuilt->ActiveSelf()) << "its ghost stays";
    EXPECT_EQ(HouseBricks(2), 0);
}

TEST_F(BaseTest, NoBrickIsPlacedWhileTheBaseTakesNone) {
    game->coins = 3;
    // While this is false the place's sequence keeps waiting instead of ending, so the racer need
    // not step out and in again once bricks are taken.
    base->canAddBrick = false;
    Enter("BuildPlace1");
    RunFor(0.5);
    EXPECT_EQ(HouseBricks(1), 0);
    EXPECT_EQ(game->coins, 3);
    base->canAddBrick = true;
    // Long enough for the waiting sequence to look again, yet shorter than the 0.2 s pause, so
    // exactly one brick is expected.
    RunFor(0.1);
    EXPECT_EQ(HouseBricks(1), 1) << "the sequence went on waiting";
}

TEST_F(BaseTest, MovingToAnotherPlaceWithinATenthStopsTheBuildingOfTheOneLeft) {
    game->coins = 10;
    SceneNode* first = Enter("AtPlace3");
    ASSERT_EQ(AttractionBricks(3), 1);
    // Moving the volume far away makes the racer leave it without moving the racer, which must
    // stay put to meet the second place.
    first->SetPosition({500, 500, 500});
    Volume("AtPlace2", racerNode->Position());
    // The first place's sequence is still in its wait when the second place sets canBuild again.
    // If it looked only at that flag on waking, it would carry on at the place left, so it has to
    // notice that the place changed.
    Frames(2);  // left and entered within 0.04 s
    RunFor(1.0);
    EXPECT_EQ(AttractionBricks(3), 1) << "nothing more goes to the place left";
    EXPECT_GE(AttractionBricks(2), 2);
}

TEST_F(BaseTest, ABuildPlaceWithAPortalMakesItTheCurrentPortal) {
    game->coins = 1;
    SceneNode* portal = SceneNode::Create("ExitPortal");
    SceneNode* place = Volume("BuildPlace0", racerNode->Position());
    // The marker gets its portal before any frame runs, because the racer reads it on entering.
    place->AddComponent<BaseLevel>()->portal = portal;
    Frames(2);
    EXPECT_EQ(racer->GetCurrentPortal(), portal);
    Leave(place);
    // A place without a marker leaves the portal as it was.
    game->coins = 1;
    // The new brick matters: the first place used up the only one, and a place touched with none
    // is ignored, which would leave the portal unchanged for another reason.
    Enter("BuildPlace1");
    EXPECT_EQ(racer->GetCurrentPortal(), portal);
}

struct OfferCase {
    const char* name;
    const char* window;  // the HUD window the offer opens
};

class OfferPlaces : public BaseTest, public ::testing::WithParamInterface<OfferCase> {};

// The offer opens after one second of standing. The wait is split into 0.95 s and 0.05 s to catch
// an opening that comes too early as well as one that comes too late.
TEST_P(OfferPlaces, StandingOneSecondOpensTheOfferAndNinetyFiveHundredthsDoNot) {
    SceneNode* place = Volume(GetParam().name, racerNode->Position());
    ASSERT_TRUE(FramesUntil([&] { return racer->onPlace; }));
    // The offer's sequence started in the frame that just ran.
    racer->state = "base";
    RunFor(0.95);
    EXPECT_FALSE(AnyOfferShown()) << "0.95 s opens nothing";
    RunFor(0.05);
    EXPECT_TRUE(hudScene->Shown(GetParam().window));
    // The state was put to "base" after the entry, so this change comes from the opening of the
    // offer.
    EXPECT_EQ(racer->state, "") << "the racer stands while the offer is open";
    Leave(place);
    EXPECT_FALSE(racer->onPlace);
}

INSTANTIATE_TEST_SUITE_P(Modes, OfferPlaces,
                         ::testing::Values(OfferCase{"GetBricks", "GetBricksWindow"},
                                           OfferCase{"GetPetsWater", "PoolPetsWindow"},
                                           OfferCase{"GetPets", "PetsWindow"},
                                           OfferCase{"GetCar2", "GetCarWindow"}));

TEST_F(BaseTest, LeavingAnOfferPlaceEarlyOpensNothingAndPutsItsShowBack) {
    SceneNode* place = Volume("GetPets", racerNode->Position());
    SceneNode* show = SceneNode::Create("Show", place);
    // Differs from the position checked at the end, so that the reset on leaving can be seen.
    show->SetLocalPosition({0, 2, 0});
    Animation* animation = show->AddComponent<Animation>();
    AddClip(*animation, "Spin");
    ASSERT_TRUE(FramesUntil([&] { return racer->onPlace; }));
    EXPECT_EQ(racer->animObject.get(), show);
    EXPECT_TRUE(animation->IsPlaying());
    RunFor(0.5);
    Leave(place);
    // Together with the 0.5 s before leaving this passes the one-second mark, when an offer still
    // counting would have opened.
    RunFor(1.0);
    EXPECT_FALSE(AnyOfferShown());
    EXPECT_FALSE(animation->IsPlaying());
    // The show goes to a fixed local position, not back to where it stood: it began at (0, 2, 0)
    // here.
    EXPECT_EQ(show->LocalPosition(), glm::vec3(0, -0.5f, 1));
}

TEST_F(BaseTest, AnOfferLeftAndEnteredAgainWithinATenthOpensOnce) {
    SceneNode* place = Volume("GetBricks", racerNode->Position());
    ASSERT_TRUE(FramesUntil([&] { return racer->onPlace; }));
    RunFor(0.5);
    const glm::vec3 at = place->Position();
    place->SetPosition({500, 500, 500});
    Frames(2);
    place->SetPosition(at);
    Frames(2);  // back within 0.07 s
    ASSERT_TRUE(racer->onPlace);
    // The stay counts afresh from the return, so the 0.5 s spent before does not help; 1.1 s
    // covers the full second with a little to spare.
    RunFor(1.1);
    ASSERT_TRUE(hudScene->Shown("GetBricksWindow"));
    hud->getBricks->Node().SetActive(false);  // closed by the player
    // Another second gives any sequence left over from the first stay time to open the window
    // again.
    RunFor(1.0);
    EXPECT_FALSE(hudScene->Shown("GetBricksWindow")) << "opened once";
}

TEST_F(BaseTest, ACarPlaceNamesItsCar) {
    // currentCar is static and keeps its value from one test to the next, so it is set to a number
    // other than the one expected.
    GetWindow::currentCar = 0;
    Enter("GetCar3");
    EXPECT_EQ(GetWindow::currentCar, 3);
    Enter("GetCar9");  // no such car: unchanged
    EXPECT_EQ(GetWindow::currentCar, 3);
}

// Names are matched by what they contain, and "Pool" is acted on before "GetPets". An offer place
// must therefore not have "Pool" in its name; the pool pets use "GetPetsWater". The 1.5 s wait is
// past the second an offer needs.
TEST_F(BaseTest, APoolPetOfferNamedWithPoolIsTakenForAPoolAndNeverOpens) {
    Volume("GetPetsPool", racerNode->Position());
    RunFor(1.5);
    EXPECT_FALSE(racer->onPlace);
    EXPECT_FALSE(AnyOfferShown());
}

TEST_F(BaseTest, ThePortalShrinksTheRacerIntoItAndEndsTheVisit) {
    SceneNode* portal = SceneNode::Create("ExitPortal");
    portal->SetPosition({3, 1, 4});
    racer->currentPortal = portal;
    Enter("Portal");
    EXPECT_EQ(hud->state, "Finish") << "the visit ended";
    // With this off, a building sequence still waiting lays no more bricks once the visit is over.
    EXPECT_FALSE(base->canAddBrick);
    // The visit ends on entering, while the shrinking and the move to the portal run on over the
    // following frames.
    RunFor(0.5);
    EXPECT_EQ(racerNode->LocalScale(), glm::vec3(0.0f));
    const glm::vec3 at = racerNode->Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.z, 4.0f, 1e-4f);
}

TEST_F(BaseTest, APortalWithNoCurrentPortalShrinksInPlaceAndStillEndsTheVisit) {
    // Away from the origin, so that staying in place can be told from being drawn to a zero
    // position.
    racerNode->SetPosition({1, 1, 2});
    Enter("Portal");
    EXPECT_EQ(hud->state, "Finish") << "the visit ended";
    RunFor(0.5);
    EXPECT_EQ(racerNode->LocalScale(), glm::vec3(0.0f));
    EXPECT_NEAR(racerNode->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(racerNode->Position().z, 2.0f, 1e-4f);
}

TEST_F(BaseTest, ShowAndHideThePortal) {
    racer->ShowPortal();  // none: nothing happens
    racer->HidePortal();
    SceneNode* portal = SceneNode::Create("ExitPortal");
    ParticleEffect* glow = SceneNode::Create("Glow", portal)->AddComponent<ParticleEffect>();
    // Neither waking nor an earlier start may set the glow going, so that IsPlaying below proves
    // that ShowPortal started it.
    glow->playOnAwake = false;
    glow->Stop();
    portal->SetActive(false);
    racer->currentPortal = portal;
    racer->ShowPortal();
    EXPECT_TRUE(portal->ActiveSelf());
    EXPECT_TRUE(glow->IsPlaying());
    racer->HidePortal();
    EXPECT_FALSE(portal->ActiveSelf());
}

// Walking by touch: the ring appears where the finger went down; a drag shorter than 0.025 of
// the screen height walks straight on, a longer one turns the racer first.
class BaseWalking : public BaseTest {
protected:
    // The frame after building the joystick lets it hide itself before a test begins. The flag
    // once marks that the first touch is still to come; that touch clears it and hides the hint.
    void SetUp() override {
        BaseTest::SetUp();
        BuildJoystick();
        Frame(FRAME);
        racer->state = "base";
        racer->once = true;
    }
    // One frame's walk: normalised (0, -1, 1) × 5.5 × 2.15 / 60 along the ground = 0.13936.
    static constexpr float TOUCH_STEP = 0.139359f;
};

TEST_F(BaseWalking, TheFirstTouchShowsTheJoystickAndHidesTheHintWithoutMoving) {
    EXPECT_FALSE(stick->Node().ActiveSelf()) << "hidden at creation";
    hud->ShowBaseTutorial();
    ASSERT_TRUE(hudScene->Shown("HomeTutorial"));
    Input().PointerDown(1, {100, 200});
    const glm::vec3 at = racerNode->Position();
    Frame(FRAME);
    EXPECT_TRUE(stick->Node().ActiveSelf());
    EXPECT_FALSE(racer->once);
    EXPECT_FALSE(hudScene->Shown("HomeTutorial"));
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_EQ(racer->startTouch, glm::vec3(100, 200, 0));
    EXPECT_NEAR(stick->joystick->Node().Position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(stick->joystick->Node().Position().y, 200.0f, 1e-3f);
    // The Run flag is already on, but a finger that has not been dragged gives no step.
    EXPECT_NEAR(glm::distance(racerNode->Position(), at), 0.0f, 1e-5f);
}

TEST_F(BaseWalking, AShortDragWalksStraightAheadAndLiftingTheFingerStops) {
    Input().PointerDown(1, {100, 200});
    // The touch gets a frame of its own, which fixes startTouch and shows the ring; the drag is
    // then measured from there in the next frame.
    Frame(FRAME);
    // Just under the turning limit: on a screen 1000 high this is 20 against 25.
    const float shortDrag = 0.02f * float(Screen::height);
    Input().PointerMove(1, {100, 200 + shortDrag});
    const glm::vec3 at = racerNode->Position();
    Frame(FRAME);
    EXPECT_NEAR(racerNode->Position().z - at.z, TOUCH_STEP, 1e-4f);
    EXPECT_NEAR(racerNode->Position().x - at.x, 0.0f, 1e-5f);
    EXPECT_NEAR(racerNode->EulerAngles().y, 0.0f, 1e-3f) << "not turned";
    // The knob eases a twelfth of the way: 5 / 60 of the drag.
    EXPECT_NEAR(stick->handle->Node().LocalPosition().y, shortDrag * 5.0f / 60.0f, 1e-3f);
    Input().PointerUp(1, {100, 200 + shortDrag});
    Frame(FRAME);  // the frame it ends still walks
    const glm::vec3 lifted = racerNode->Position();
    Frame(FRAME);
    EXPECT_NEAR(glm::distance(racerNode->Position(), lifted), 0.0f, 1e-5f);
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(stick->Node().ActiveSelf());
}

TEST_F(BaseWalking, ALongDragTurnsTheRacerTowardsTheKnobThenWalks) {
    Input().PointerDown(1, {100, 200});
    Frame(FRAME);
    // A drag of 100 exceeds the limit on any screen less than 4000 high.
    Input().PointerMove(1, {200, 200});  // to the right, far past 0.025 of the height
    const glm::vec3 at = racerNode->Position();
    Frame(FRAME);
    EXPECT_NEAR(racerNode->EulerAngles().y, 90.0f, 1e-2f);
    // After the quarter turn, straight ahead is along x, so the whole step shows there.
    EXPECT_NEAR(racerNode->Position().x - at.x, TOUCH_STEP, 1e-4f);
    // The knob: 100 × 5 / 60 = 8.33, within its 18.5.
    EXPECT_NEAR(stick->handle->Node().LocalPosition().x, 100.0f * 5.0f / 60.0f, 1e-3f);
}

TEST_F(BaseWalking, TheKnobStaysWithinItsRingAndALongFrameNeverOvershoots) {
    Input().PointerDown(1, {100, 200});
    Frame(FRAME);
    Input().PointerMove(1, {110, 200});
    Frame(0.3f);  // 5 × 0.3 = 1.5 would carry the knob past the finger; it stops at 10
    EXPECT_NEAR(stick->handle->Node().LocalPosition().x, 10.0f, 1e-3f);
    Input().PointerMove(1, {400, 200});
    // A twelfth of the way from 10 to 300 would put the knob near 34, so the ring's radius of 18.5
    // holds it back.
    Frame(FRAME);
    EXPECT_NEAR(glm::length(glm::vec2(stick->handle->Node().LocalPosition())), 18.5f, 1e-3f);
}

TEST_F(BaseWalking, TheMouseWalksTowardsTheGroundPointUnderThePointer) {
    // Otherwise the button would count as a finger and the joystick walk would run instead.
    Input().mouseActsAsTouch = false;
    // A camera straight above the racer, 21 units over the ground.
    camera->Node().SetParent(nullptr, false);
    camera->Node().SetPosition({0, 21, 0});
    camera->Node().SetEulerAngles({90, 0, 0});
    racer->once = false;
    const float w = float(Screen::width), h = float(Screen::height);
    // Half the screen height covers 21 × tan 30° = 12.124 units; a pointer a tenth of the
    // height right of the centre points 0.2 × 12.124 = 2.4249 to the right.
    const glm::vec2 pointer{0.5f * w + 0.1f * h, 0.5f * h};
    Input().MouseMove(pointer);
    Input().MouseButton(0, true, pointer);
    const glm::vec3 at = racerNode->Position();
    Frame(FRAME);
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_NEAR(racer->newPosition.x, 2.4249f, 2e-3f);
    // The mouse walk turns the body model, where the touch tests read the racer's own node; the
    // second part of the step follows this facing.
    EXPECT_NEAR(model->EulerAngles().y, 90.0f, 1e-2f) << "the body looks at the point";
    // Towards the point: normalised (2.4249, -1, 0) × 5.5 / 60 gives 0.08474 along x; then
    // ahead: normalised (1, -1, 0) × 5.5 / 60 gives 0.06482. The ground holds the racer up.
    EXPECT_NEAR(racerNode->Position().x - at.x, 0.08474f + 0.06482f, 2e-3f);
    Input().MouseButton(0, false, pointer);
    // Two frames, since for a lifted finger the frame of the release still walks.
    Frame(FRAME);
    Frame(FRAME);
    EXPECT_FALSE(animator->GetBool("Run"));
}

// Normalising a vector of no length divides by zero and gives NaN, which would spread into the
// racer's position and stay there. The step towards the point has to drop out in that case,
// leaving the step ahead.
TEST_F(BaseWalking, APointerRightOnTheRacerGivesNoDirectionAndNoNaN) {
    Input().mouseActsAsTouch = false;
    camera->Node().SetParent(nullptr, false);
    camera->Node().SetPosition({0, 21, 0});
    camera->Node().SetEulerAngles({90, 0, 0});
    racer->once = false;
    racer->newPosition = {0, 1, 0};  // the racer's own height: the point is the racer itself
    const glm::vec2 centre{0.5f * float(Screen::width), 0.5f * float(Screen::height)};
    Input().MouseMove(centre);
    Input().MouseButton(0, true, centre);
    const glm::vec3 at = racerNode->Position();
    Frame(FRAME);
    const glm::vec3 now = racerNode->Position();
    ASSERT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
    EXPECT_NEAR(now.x - at.x, 0.0f, 1e-4f);
    // Only the step ahead: normalised (0, -1, 1) × 5.5 / 60 gives 0.06482 along z.
    EXPECT_NEAR(now.z - at.z, 0.06482f, 2e-3f);
}

}  // namespace
}  // namespace mf::test
