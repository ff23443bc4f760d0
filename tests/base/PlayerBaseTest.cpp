/*
 * Tests how PlayerBase comes up from the saved progress and how it changes while bricks are laid.
 * A test first shapes the base through baseLayout, then calls Open(), which writes the save,
 * builds the level and runs the first frame, in which the base starts. After that it sets
 * game->coins, calls the base directly and lets game time pass with RunFor(), because part of the
 * outcome comes only after a brick's short delay. Results are read from the nodes and materials in
 * baseKit, the HUD, the racer's state, the save and the queued analytics events. Changing
 * baseLayout or the save after Open() would come too late for the base's start.
 */
#include "base/PlayerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/BaseTestKit.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/ServiceHub.h"
#include "race/RaceTestSupport.h"
#include "screens/GetWindow.h"

// The home base rebuilt from the saved progress, and building on it brick by brick.

namespace mf::test {
namespace {

class BaseScene : public RaceTest {
protected:
    // The level with its base; `save` writes the stored progress before the base starts.
    template <class F>
    void Open(int level, F save) {
        // The level and the save have to be in place before the base starts in the Frame() below,
        // as its start reads both.
        game->currentLevel = level;
        save();
        BuildLevel();
        SceneNode* stack = SceneNode::Create("Bricks", racerNode);
        // Gives the racer a stack of 30 hidden bricks, 0.3 apart in height, for the base to send
        // flying. Brick 0 is at the bottom and brick 29 at 8.7.
        for (int i = 0; i < 30; ++i) {
            SceneNode* b = SceneNode::Create("Brick" + std::to_string(i), stack);
            b->SetLocalPosition({0, 0.3f * float(i), -0.5f});
            b->SetActive(false);
            racer->collectibleBricks.push_back(b);
        }
        Frame(FRAME);
        base->Node().SetActive(true);  // as the finish shows it
        racer->state = "base";
    }
    // Level 2 by default, because level 1 would bring in the tutorial with its arrows.
    void Open(int level = 2) {
        Open(level, [] {});
    }
    // Counts exact matches among the queued design events. Comparing the count with 1 catches an
    // event sent twice as well as one not sent.
    int DesignEvents(const std::string& id) {
        const auto events = Hub().LocalAnalyticsClient()->QueuedEvents();
        return int(std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
            return e.kind == AnalyticsEvent::Kind::Design && e.id == id;
        }));
    }
    // Compares with the kit's ghost material itself, not by name, and looks at the first material
    // slot only.
    bool Ghost(SceneNode* building, int k) {
        return BaseKit::Look(building, k)->materials[0] == baseKit.ghost;
    }
    std::string Label(int house) { return base->buildPlaces[house]->text; }
    SceneNode* House(int h) { return base->houses[h].get(); }
};

// --- start-up ---------------------------------------------------------------------------------

struct StartCase {
    // Bricks stored for house 1, which has 17 parts here. The value may exceed that number.
    int progress;
    bool complete;
    // Text on the house's place; left empty for a complete house, where the test does not read it.
    const char* label;
};

class HouseAtStart : public BaseScene, public ::testing::WithParamInterface<StartCase> {};

// Follows one stored number through everything that shows it. With 5 of 17, the label reads
// "5/17", parts 0 to 4 have their own look, parts 5 to 16 wear the ghost, and the place and pin
// stay visible. With 17 or more the house is complete, so place and pin are hidden and the
// decoration is shown.
TEST_P(HouseAtStart, ShowsItsStoredProgressOrStandsComplete) {
    baseLayout.houseParts[1] = 17;
    Open(2, [&] { game->baseUpgradeProgress.Set(1, GetParam().progress); });
    // Progress beyond the part count is treated as full: 40 gives 17, so no part is expected to be
    // a ghost.
    const int built = std::min(GetParam().progress, 17);
    EXPECT_EQ(base->BASE_UPGRADE_NEED[1], 17);
    EXPECT_EQ(bool(base->housesCompleted[1]), GetParam().complete);
    EXPECT_EQ(baseKit.housePlaces[1]->ActiveSelf(), !GetParam().complete);
    EXPECT_EQ(base->pins[1]->Node().ActiveSelf(), !GetParam().complete);
    EXPECT_EQ(baseKit.houseDecor[1]->ActiveSelf(), GetParam().complete) << "alive when complete";
    if (!GetParam().complete) {
        EXPECT_EQ(Label(1), GetParam().label);
        // The mask moves from Pin::min at no progress towards 0 at full. For 5 of 17 it stands at
        // 12/17 of Pin::min.
        EXPECT_NEAR(base->pins[1]->mask->LocalPosition().y,
                    (1.0f - float(built) / 17.0f) * Pin::min, 1e-5f);
    }
    for (int k = 0; k < 17; ++k) EXPECT_EQ(Ghost(House(1), k), k >= built) << "part " << k;
}

INSTANTIATE_TEST_SUITE_P(Progress, HouseAtStart,
                         ::testing::Values(StartCase{0, false, "0/17"}, StartCase{5, false, "5/17"},
                                           StartCase{16, false, "16/17"}, StartCase{17, true, ""},
                                           StartCase{40, true, ""}));

// The shown environment is the number of complete houses, held to the last one there is: 6 houses
// with 3 environments show number 2. The pool keeps its ghost look below two complete houses.
struct LevelCase {
    int completeHouses;
    int environments;
    int shownEnvironment;
    bool poolGhost;
};

class UpgradeLevel : public BaseScene, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UpgradeLevel, PicksTheEnvironmentTheOpenPlacesAndThePoolLock) {
    baseLayout.environments = GetParam().environments;
    Open(2, [&] {
        // A house of the default layout has 8 parts, so a stored 8 makes it complete.
        for (int h = 0; h < GetParam().completeHouses; ++h) game->baseUpgradeProgress.Set(h, 8);
    });
    // House 5's place opens from level 2, attraction 0's from level 3.
    EXPECT_EQ(base->upgradeLevel, GetParam().completeHouses);
    // Checks each environment, so that a second one left visible fails too.
    for (int i = 0; i < GetParam().environments; ++i)
        EXPECT_EQ(base->environments[i]->ActiveSelf(), i == GetParam().shownEnvironment) << i;
    auto* water = baseKit.pool->Find("Water")->GetComponent<MeshRenderer>();
    EXPECT_EQ(water->materials[0] == baseKit.ghost, GetParam().poolGhost);
}

INSTANTIATE_TEST_SUITE_P(Houses, UpgradeLevel,
                         ::testing::Values(LevelCase{0, 7, 0, true}, LevelCase{1, 7, 1, true},
                                           LevelCase{2, 7, 2, false}, LevelCase{6, 7, 6, false},
                                           LevelCase{6, 3, 2, false}));  // beyond: the last

// Does without Open(), because the levels of the places must be set after BuildLevel() has made
// them and before the first Frame() starts the base. Two complete houses give upgrade level 2, so
// places of level 1 and 2 are open and those of level 3 are closed.
TEST_F(BaseScene, PlacesOpenByTheirLevelAndAClosedHouseHasAGreyPin) {
    game->currentLevel = 2;
    for (int h = 0; h < 2; ++h) game->baseUpgradeProgress.Set(h, 8);
    BuildLevel();
    baseKit.housePlaces[4]->GetComponent<BaseLevel>()->level = 2;
    baseKit.housePlaces[5]->GetComponent<BaseLevel>()->level = 3;
    baseKit.attractionPlaces[0]->AddComponent<BaseLevel>()->level = 3;
    baseKit.attractionPlaces[1]->AddComponent<BaseLevel>()->level = 1;
    Frame(FRAME);
    EXPECT_TRUE(baseKit.housePlaces[4]->ActiveSelf());
    EXPECT_FALSE(baseKit.housePlaces[5]->ActiveSelf());
    EXPECT_FALSE(baseKit.attractionPlaces[0]->ActiveSelf());
    EXPECT_TRUE(baseKit.attractionPlaces[1]->ActiveSelf());
    auto tint = [&](int h) {
        return base->pins[h]->Node().GetComponentInChildren<SpriteRenderer>(true)->color;
    };
    EXPECT_EQ(tint(5), PlayerBase::CLOSED_PIN_TINT);
    EXPECT_EQ(tint(4), glm::vec4(1.0f));

    // A third house and the upgrade: the place of level 3 opens and its pin turns white.
    base->housesCompleted[2] = true;
    // Order matters: ShowUnlockedBases() recounts the complete houses and raises the upgrade
    // level, then ShowPlaces() opens places by that level.
    base->ShowUnlockedBases();
    base->ShowPlaces();
    EXPECT_EQ(base->upgradeLevel, 3);
    EXPECT_TRUE(base->environments[3]->ActiveSelf());
    EXPECT_TRUE(baseKit.housePlaces[5]->ActiveSelf());
    EXPECT_TRUE(baseKit.attractionPlaces[0]->ActiveSelf());
    EXPECT_EQ(tint(5), PlayerBase::OPEN_PIN_TINT);
}

// Completing a house is not enough to unlock the pool. ShowPlaces() works with the current upgrade
// level, and that level stays at 1 until ShowUnlockedBases() recounts to 2.
TEST_F(BaseScene, TheSecondHouseAndTheUpgradeGiveThePoolItsOwnLook) {
    Open(2, [&] { game->baseUpgradeProgress.Set(0, 8); });
    auto* water = baseKit.pool->Find("Water")->GetComponent<MeshRenderer>();
    // Fetched while the pool is still locked, to show later that the pet gets back its own
    // material and not just something other than the ghost.
    const auto duck = base->petsPoolMats[1][0];
    ASSERT_EQ(water->materials[0], baseKit.ghost);
    base->housesCompleted[3] = true;
    base->ShowPlaces();
    EXPECT_EQ(water->materials[0], baseKit.ghost) << "the upgrade level changes only by its call";
    base->ShowUnlockedBases();
    base->ShowPlaces();
    EXPECT_EQ(water->materials[0]->name, "Water");
    EXPECT_EQ(base->poolPets[0]->GetComponent<MeshRenderer>()->materials[0], duck);
}

// Sidewalk 4 has 1 of its 2 bricks stored and would be unfinished if progress counted. The need of
// 2 at the end confirms that the stored 1 really was a partial value.
TEST_F(BaseScene, EverySidewalkIsCompleteFromTheStartWhateverItsProgress) {
    Open(2, [&] { game->sidewalkProgress.Set(4, 1); });
    for (int s = 0; s < 36; ++s) {
        EXPECT_TRUE(base->sidewalkCompleted[s]);
        EXPECT_FALSE(baseKit.sidewalkPlaces[s]->ActiveSelf());
        EXPECT_TRUE(baseKit.sidewalkDecor[s]->ActiveSelf());
    }
    EXPECT_EQ(base->SIDEWALK_NEED[4], 2);
}

TEST_F(BaseScene, OwnedPetsAndCarsComeFromTheSaveAndOthersWearTheGhost) {
    Open(2, [&] {
        game->petsOwned.Set(2, true);
        game->petsPoolOwned.Set(4, true);
        game->carsOwned.Set(1, true);
    });
    // A pet that is not owned is hidden, while a car that is not owned stays visible as a ghost
    // with its offer place next to it.
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(base->pets[j]->ActiveSelf(), j == 2);
        EXPECT_EQ(base->poolPets[j]->ActiveSelf(), j == 4);
    }
    // Returns a copy of the list, so it is called again after ShowCar() to see the new materials.
    auto paint = [&](int c) { return base->cars[c]->GetComponent<MeshRenderer>()->materials; };
    EXPECT_EQ(paint(1)[0]->name, "Paint");
    EXPECT_FALSE(base->placeCars[1]->ActiveSelf());
    EXPECT_EQ(paint(2)[0], baseKit.ghost);
    EXPECT_EQ(paint(2)[1], baseKit.ghost);
    EXPECT_TRUE(base->placeCars[2]->ActiveSelf());
    base->ShowCar(2);
    EXPECT_EQ(paint(2)[0]->name, "Paint");
    EXPECT_EQ(paint(2)[1]->name, "Glass");
    EXPECT_FALSE(base->placeCars[2]->ActiveSelf());
    base->ShowPet(5);
    base->ShowPetPool(0);
    EXPECT_TRUE(base->pets[5]->ActiveSelf());
    EXPECT_TRUE(base->poolPets[0]->ActiveSelf());
    // No expectation follows: an index out of range, above or below, has to be ignored without a
    // crash.
    base->ShowCar(9);  // no such car
    base->ShowPet(-1);
}

// --- building -----------------------------------------------------------------------------------

TEST_F(BaseScene, TheLastBrickOfAHouseCompletesItAndUnlocksItsStorePart) {
    // Starts one brick short, 11 of 12, with bricks to spare. Progress, save, decoration and
    // report change within Build() itself; the reward panel follows after the brick's delay, and
    // building stays blocked through the claim until the upgrade is done.
    baseLayout.houseParts[0] = 12;
    Open(2, [&] { game->baseUpgradeProgress.Set(0, 11); });
    base->pins[0]->rewardIndex = 3;
    game->coins = 3;
    base->Build(0);
    EXPECT_EQ(game->coins, 2);
    // Reads the stored save rather than the game's memory, so progress kept only in memory would
    // fail here.
    EXPECT_EQ(ReadSave().baseUpgradeProgress->operator[](0), 12) << "saved at once";
    EXPECT_TRUE(base->housesCompleted[0]);
    EXPECT_FALSE(baseKit.housePlaces[0]->ActiveSelf());
    EXPECT_FALSE(base->pins[0]->Node().ActiveSelf());
    EXPECT_TRUE(baseKit.houseDecor[0]->ActiveSelf());
    EXPECT_EQ(DesignEvents("building_completed:house:4"), 1);
    EXPECT_FALSE(hud->partUnlocked->ActiveSelf()) << "after the brick's 0.2 s";
    // Just past the 0.2 s of the brick, so the reward has been handed out by now.
    RunFor(0.25);
    EXPECT_TRUE(game->storePartsOwned[3]);
    EXPECT_EQ(game->newStorePart, 3);
    EXPECT_TRUE(hud->partUnlocked->ActiveSelf());
    EXPECT_EQ(base->claimState, "continue");
    EXPECT_EQ(racer->state, "") << "the racer stops";
    // A further second without any brick spent shows that the block does not run out with time.
    RunFor(1.0);
    EXPECT_FALSE(base->canAddBrick) << "building waits for the claim";
    EXPECT_EQ(game->coins, 2);

    // Claiming closes the panel and opens the upgrade offer, but does not yet allow building; that
    // takes ShowUnlockedBases(), which also raises the upgrade level to 1.
    hud->OnClaimButtonPressed();
    EXPECT_FALSE(hud->partUnlocked->ActiveSelf());
    EXPECT_TRUE(hudScene->Shown("CityWindow")) << "the base's upgrade is offered";
    EXPECT_FALSE(base->canAddBrick) << "until the upgrade";
    base->ShowUnlockedBases();
    EXPECT_TRUE(base->canAddBrick);
    EXPECT_EQ(base->upgradeLevel, 1);
}

class OutOfRangeReward : public BaseScene, public ::testing::WithParamInterface<int> {};

// The indices lie just outside 0 to 5 on both sides and far beyond. The house still completes, and
// the base goes straight to the upgrade offer without a claim. One of four bricks is spent, so
// running out of bricks plays no part.
TEST_P(OutOfRangeReward, UnlocksNothingAndTheBaseGoesOn) {
    baseLayout.houseParts[2] = 3;
    Open(2, [&] { game->baseUpgradeProgress.Set(2, 2); });
    base->pins[2]->rewardIndex = GetParam();
    game->coins = 4;
    base->Build(2);
    RunFor(0.3);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(game->storePartsOwned[i]) << i;
    EXPECT_FALSE(hud->partUnlocked->ActiveSelf());
    EXPECT_TRUE(hudScene->Shown("CityWindow")) << "as after a claim";
}

INSTANTIATE_TEST_SUITE_P(Indices, OutOfRangeReward, ::testing::Values(-1, 6, 1000));

struct OutCase {
    int level;
    int progressBefore;  // of 20 parts; one brick is laid
    bool offer;
};

class BricksRunOut : public BaseScene, public ::testing::WithParamInterface<OutCase> {};

// One brick is in hand and one is laid, so the count drops to 0. From 10 of 20 the house goes to
// 11 with 9 to go and the offer appears; from 9 it goes to 10 with 10 to go and it does not. On
// level 1 there is no offer even with 9 to go, and the portal's arrow is shown.
TEST_P(BricksRunOut, ShowThePortalAndOfferTwentyFiveWhenTheHouseIsNearlyDone) {
    baseLayout.houseParts[0] = 20;
    Open(GetParam().level, [&] { game->baseUpgradeProgress.Set(0, GetParam().progressBefore); });
    // The base reveals the portal the racer currently has, so one must be set before the bricks
    // run out.
    racer->currentPortal = baseKit.portals[0];
    game->coins = 1;
    base->Build(0);
    RunFor(0.3);
    EXPECT_TRUE(baseKit.portals[0]->ActiveSelf()) << "the exit portal in every case";
    EXPECT_EQ(hudScene->Shown("GetBricks25Window"), GetParam().offer);
    if (GetParam().offer) {
        EXPECT_EQ(racer->state, "");
    }
    EXPECT_FALSE(base->canAddBrick);
    const bool tutorial = GetParam().level == 1;
    EXPECT_EQ(BaseKit::Arrow(baseKit.portals[0])->ActiveSelf(), tutorial);
}

INSTANTIATE_TEST_SUITE_P(Missing, BricksRunOut,
                         ::testing::Values(OutCase{2, 10, true},     // 9 parts missing
                                           OutCase{2, 9, false},     // 10 missing
                                           OutCase{5, 18, true},     // 1 missing
                                           OutCase{1, 10, false}));  // the tutorial instead

struct BoundsCase {
    const char* what;
    // A pointer to a member function, so that houses, attractions and sidewalks can share one test
    // body.
    void (PlayerBase::*build)(int);
    int index;
};

class BuildOutOfRange : public BaseScene, public ::testing::WithParamInterface<BoundsCase> {};

// Covers refusal for two reasons: indices outside the list, and sidewalk 3, which exists but is
// complete from the start. A refused brick must not leave canAddBrick false, or building would
// stop for good.
TEST_P(BuildOutOfRange, LaysNothingAndSpendsNoBrick) {
    Open();
    game->coins = 3;
    (base->*GetParam().build)(GetParam().index);
    // Longer than a brick's 0.2 s, so a late effect would show as well.
    RunFor(0.3);
    EXPECT_EQ(game->coins, 3);
    EXPECT_TRUE(base->canAddBrick);
}

INSTANTIATE_TEST_SUITE_P(
    Indices, BuildOutOfRange,
    ::testing::Values(BoundsCase{"house 6", &PlayerBase::Build, 6},
                      BoundsCase{"house -1", &PlayerBase::Build, -1},
                      BoundsCase{"attraction 25", &PlayerBase::BuildAttraction, 25},
                      BoundsCase{"sidewalk 3 (laid)", &PlayerBase::BuildWalk, 3},
                      BoundsCase{"sidewalk 99", &PlayerBase::BuildWalk, 99}));

// Here the index is valid but all 8 parts are laid; progress must not climb to 9.
TEST_F(BaseScene, ACompleteHouseTakesNoBrick) {
    Open(2, [&] { game->baseUpgradeProgress.Set(1, 8); });
    game->coins = 2;
    base->Build(1);
    EXPECT_EQ(game->coins, 2);
    EXPECT_EQ(game->baseUpgradeProgress[1], 8);
}

struct ReportCase {
    int house;
    const char* event;
};

class HouseReport : public BaseScene, public ::testing::WithParamInterface<ReportCase> {};

// Stores 7 of 8 parts, so that a single brick completes the house and sends its event.
TEST_P(HouseReport, ACompletedHouseIsReportedUnderItsNumber) {
    const int h = GetParam().house;
    Open(2, [&] { game->baseUpgradeProgress.Set(h, 7); });
    game->coins = 1;
    base->Build(h);
    EXPECT_EQ(DesignEvents(GetParam().event), 1);
}

// The reported number is not the array index: house 3 reports 0 and house 0 reports 4. No house
// keeps its own index, so reporting the index directly would fail every row.
INSTANTIATE_TEST_SUITE_P(Houses, HouseReport,
                         ::testing::Values(ReportCase{3, "building_completed:house:0"},
                                           ReportCase{2, "building_completed:house:1"},
                                           ReportCase{5, "building_completed:house:2"},
                                           ReportCase{4, "building_completed:house:3"},
                                           ReportCase{0, "building_completed:house:4"},
                                           ReportCase{1, "building_completed:house:5"}));

// Completing an attraction has to show its living child, play the child's animation and start the
// effect below it. The attraction has two parts with one stored, so one brick is enough.
TEST_F(BaseScene, ACompletedAttractionWakesItsPersonAndReportsItsOwnNumber) {
    baseLayout.attractionParts[7] = 2;
    Open(3, [&] { game->attractionProgress.Set(7, 1); });
    SceneNode* decor = baseKit.attractionDecor[7];
    // The person is what comes alive: the living decoration's child itself.
    SceneNode* person = SceneNode::Create("Person7", decor->Parent());
    person->AddComponent<PeopleController>();
    // Puts the person in place of the decoration as what AliveObject shows on completion.
    decor->Parent()->GetComponent<AliveObject>()->child = person;
    Animation* wave = person->AddComponent<Animation>();
    wave->AddClip(BaseKit::Clip("Wave"));
    SceneNode* sparkle = SceneNode::Create("Sparkle", person);
    auto* effect = sparkle->AddComponent<ParticleEffect>();
    // Hidden first, so that both its being shown and its playing must come from the completion.
    sparkle->SetActive(false);
    game->coins = 2;
    base->BuildAttraction(7);
    EXPECT_TRUE(base->atCompleted[7]);
    EXPECT_TRUE(person->ActiveSelf());
    EXPECT_TRUE(wave->IsPlaying());
    EXPECT_TRUE(sparkle->ActiveSelf());
    EXPECT_TRUE(effect->IsPlaying());
    // Attractions report their own index, unlike houses.
    EXPECT_EQ(DesignEvents("building_completed:attraction:7"), 1);
    RunFor(0.3);
    EXPECT_TRUE(base->canAddBrick) << "an attraction does not stop the building";
    EXPECT_EQ(base->claimState, "continue");
}

// --- the first level's tutorial ------------------------------------------------------------------

TEST_F(BaseScene, TheFirstLevelsArrowsMoveFromAttractionFiveToHouseThree) {
    // With a single part, the one brick laid below completes the attraction and moves the tutorial
    // on.
    baseLayout.attractionParts[5] = 1;
    Open(1);
    SceneNode* gardenArrow = BaseKit::Arrow(baseKit.attractionPlaces[5]);
    SceneNode* houseArrow = BaseKit::Arrow(baseKit.housePlaces[3]);
    EXPECT_TRUE(gardenArrow->ActiveSelf()) << "phase start";
    EXPECT_FALSE(houseArrow->ActiveSelf());
    game->coins = 2;
    base->BuildAttraction(5);
    // Asks for the state in the hierarchy, because hiding the place above hides the arrow whatever
    // the arrow's own flag says.
    EXPECT_FALSE(gardenArrow->ActiveInHierarchy()) << "phase garden: its place is gone";
    EXPECT_TRUE(houseArrow->ActiveSelf());
    base->BaseTutorial("walk");  // attraction 5 complete: house 3 again
    EXPECT_FALSE(gardenArrow->ActiveInHierarchy());
    // An unknown phase name must leave the arrows as they are.
    base->BaseTutorial("Done");  // not a phase
    EXPECT_TRUE(houseArrow->ActiveSelf());
}

TEST_F(BaseScene, NoTutorialArrowOnLaterLevels) {
    Open(3);
    EXPECT_FALSE(BaseKit::Arrow(baseKit.attractionPlaces[5])->ActiveSelf());
}

// --- a brick's flight ----------------------------------------------------------------------------

TEST_F(BaseScene, ABrickFliesToItsPartWhichGrowsAndTurnsIntoPlace) {
    Open();
    SceneNode* brick = racer->collectibleBricks[0].get();
    // The brick and the part are turned far apart, 170 degrees about y against -120 about x. Over
    // such an angle a blend that is not normalized would clearly lose length, which the loop below
    // would notice.
    brick->SetRotation(glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0)));
    SceneNode* part = BaseKit::Part(House(0), 3);
    // The resting place and turn are noted before MoveBrick(), which puts the part at the brick
    // with scale 0 and lets it grow back from there.
    const glm::vec3 at = part->Position();
    part->SetRotation(glm::angleAxis(glm::radians(-120.0f), glm::vec3(1, 0, 0)));
    const glm::quat turn = part->Rotation();
    base->MoveBrick(brick, part);
    EXPECT_TRUE(brick->ActiveSelf());
    EXPECT_EQ(part->LocalScale(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(part->Position(), brick->Position()), 0.0f, 1e-4f);
    for (int i = 0; i < 20; ++i) {
        Frame(FRAME);
        EXPECT_NEAR(glm::length(part->Rotation()), 1.0f, 1e-4f) << "a blend stays a rotation";
    }
    RunFor(0.3);  // 0.4 up, 0.2 down
    EXPECT_NEAR(glm::distance(part->Position(), at), 0.0f, 1e-3f);
    EXPECT_EQ(part->LocalScale(), glm::vec3(1.0f));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(part->Rotation(), turn)), 1.0f, 1e-5f);
    // The brick has shrunk to nothing but its node is still active; it is switched off later.
    EXPECT_EQ(brick->LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(brick->ActiveSelf());
    RunFor(1.5);
    EXPECT_FALSE(brick->ActiveSelf()) << "hidden after 2 s";
}

// --- the camera tour
// ------------------------------------------------------------------------------

TEST_F(BaseScene, TheTourVisitsTheStopsOfTheNewLevelAndComesBack) {
    // One complete house gives upgrade level 1, and so the tour takes its stops from
    // cameraPositions1.
    Open(2, [&] { game->baseUpgradeProgress.Set(0, 8); });
    SceneNode* stop = SceneNode::Create("Stop", &base->Node());
    stop->SetPosition({30, 50, 60});
    base->cameraPositions1 = {stop};
    SceneNode* cam = &camera->Node();
    const glm::vec3 home = cam->Position();
    // Cleared so that "base" at the end can only come from the tour, which hands control back when
    // it is over.
    racer->state = "";
    base->CallShowUnlockedArea();
    EXPECT_FALSE(hud->RegisteredButton("DoneButton")->interactable);
    // By 1.02 s the camera has reached the stop, and 1.1 s later it is home again. The stop's
    // height of 50 is not taken over.
    RunFor(0.5 + 0.5 + 0.02);
    EXPECT_NEAR(cam->Position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(cam->Position().z, 60.0f, 1e-3f);
    EXPECT_NEAR(cam->Position().y, home.y, 1e-3f) << "the camera keeps its height";
    EXPECT_EQ(racer->state, "");
    RunFor(1.1);
    EXPECT_NEAR(glm::distance(cam->Position(), home), 0.0f, 1e-3f);
    EXPECT_TRUE(hud->RegisteredButton("DoneButton")->interactable);
    EXPECT_EQ(racer->state, "base");
}

// No game time runs between the call and the check: with nothing left to unlock, the racer is
// released within the call.
TEST_F(BaseScene, WithEveryHouseCompleteThereIsNoTourAndTheRacerWalksOn) {
    Open(2, [&] {
        for (int h = 0; h < 6; ++h) game->baseUpgradeProgress.Set(h, 8);
    });
    racer->state = "";
    base->CallShowUnlockedArea();
    EXPECT_EQ(racer->state, "base");
}

// --- pins, previews, the portal's arrow ---------------------------------------------------------

TEST_F(BaseScene, PinsAndPeopleTurnToTheCameraAndAPersonGoneIsSkipped) {
    Open();
    // The list is static and outlives a test, so it is emptied before and after.
    PeopleController::rotObjects.clear();
    SceneNode* face = SceneNode::Create("Face", &base->Node());
    face->SetPosition({10, 0, 20});
    SceneNode* gone = SceneNode::Create("Gone", &base->Node());
    PeopleController::rotObjects = {face, gone};
    engine.Destroy(gone);
    // Lets the destruction take effect, so that RotatePins() meets an entry whose node is gone.
    Frame(FRAME);
    base->RotatePins();
    const glm::vec3 eye = camera->Node().Position();
    for (SceneNode* n : {&base->pins[2]->Node(), face}) {
        const glm::vec3 toCamera = glm::normalize(eye - n->Position());
        // Two unit vectors have a dot product of 1 when they point the same way, so the node faces
        // the camera.
        EXPECT_NEAR(glm::dot(n->Forward(), toCamera), 1.0f, 1e-4f) << n->Name();
    }
    PeopleController::rotObjects.clear();
}

// With 2 bricks laid, part 1 is built and part 2 is the first ghost. Hiding the preview must touch
// ghosts only, and the kind "walk" must change nothing.
TEST_F(BaseScene, OnlyHousesAndAttractionsHaveAGhostToHide) {
    Open(2, [&] { game->baseUpgradeProgress.Set(4, 2); });
    base->HidePreview(4, "house");
    EXPECT_TRUE(BaseKit::Part(House(4), 1)->ActiveSelf()) << "built";
    EXPECT_FALSE(BaseKit::Part(House(4), 2)->ActiveSelf());
    base->ShowPreview(4, "house");
    EXPECT_TRUE(BaseKit::Part(House(4), 2)->ActiveSelf());
    base->HidePreview(1, "walk");
    EXPECT_TRUE(BaseKit::Part(base->sidewalks[1].get(), 0)->ActiveSelf());
    base->HidePreview(99, "house");  // no such house
}

TEST_F(BaseScene, ThePortalArrowFollowsTheRacersCurrentPortal) {
    Open();
    base->SetPortalArrowVisibility(true);  // no portal yet: nothing
    // The arrow is looked up through the racer's portal at each call, which is why the same call
    // that did nothing before now works.
    racer->currentPortal = baseKit.portals[1];
    baseKit.portals[1]->SetActive(true);
    base->SetPortalArrowVisibility(true);
    SceneNode* arrow = BaseKit::Arrow(baseKit.portals[1]);
    EXPECT_TRUE(arrow->ActiveSelf());
    base->SetPortalArrowVisibility(false);
    EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(BaseScene, ShowNextClearsTheHomeScreenForTheHomePacket) {
    Open();
    // Switched on first, so that finding it off shows the work of ShowNext().
    hud->home->SetActive(true);
    base->ShowNext();
    EXPECT_FALSE(hud->home->ActiveSelf());
    EXPECT_FALSE(hudScene->Shown("MoneyText"));
    EXPECT_EQ(racer->state, "packetHome");
}

}  // namespace
}  // namespace mf::test
