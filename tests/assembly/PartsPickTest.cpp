/*
 * Checks what the parts screen does when a level starts: which parts are offered, where they stand
 * in steps from the centre, and what the end detectors, drag range, play button and notices get. A
 * layout test sets the game state, fills the strips with AddPart and runs Open, then reads node
 * positions, layers and records, so whatever a case varies has to be set before Open. Part of the
 * result lives in statics of PartsPick and SideCheck, which outlast a single controller. Several
 * tests therefore put wrong values there first, to prove that the code under test rewrites them.
 */
#include "assembly/PartsPick.h"

#include <gtest/gtest.h>

#include "assembly/AssemblyTestKit.h"
#include "platform/ui/Image.h"
#include "race/RaceTestSupport.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

// Distance between neighbouring places of a strip. Expected positions are written as signed
// multiples of it, counted from the centre: the third place on the right is 3 * 2.3 = 6.9.
constexpr float STEP = 2.3f;
// Tolerance for positions, which are float products and sums and need not match to the last bit.
constexpr float NEAR = 1e-4f;

// --- the controller alone -------------------------------------------------------------------

class PartsPickTest : public RaceTest {
protected:
    // The mode is set to "epic" before the controller exists, so a later "common" can only have
    // been written by the controller itself. The one frame at the end lets its start-up code run
    // before the test body.
    void SetUp() override {
        RaceTest::SetUp();
        game->currentLevel = 2;
        PartsPick::mode = "epic";
        parts = SceneNode::Create("PartsPick")->AddComponent<PartsPick>();
        BuildLevel();
        Frame(FRAME);
    }
    PartsPick* parts = nullptr;
};

// Relies on SetUp having left the mode at "epic"; with "common" there the second check would pass
// without the controller doing anything.
TEST_F(PartsPickTest, ANewControllerIsTheInstanceAndShowsTheCommonStrip) {
    EXPECT_EQ(PartsPick::Instance.get(), parts);
    EXPECT_EQ(PartsPick::mode, "common");
}

// Game time moves in whole frames, so the two-second mark is bracketed. The first loop ends at
// 1.95 s or up to one frame later, which stays short of 2.0 only while FRAME is below 0.05 s. The
// second loop runs a frame past the mark, so the delayed step has had its turn.
TEST_F(PartsPickTest, TheCharacterGoesToTheCountdownTwoSecondsAfterTheGameStarts) {
    const double start = engine.GameTime();
    parts->OnGameStarted();
    while (engine.GameTime() < start + 1.95) Frame(FRAME);
    EXPECT_NE(racer->state, "countdown");
    EXPECT_FALSE(hudScene->Shown("Countdown"));
    while (engine.GameTime() < start + 2.0 + FRAME) Frame(FRAME);
    EXPECT_EQ(racer->state, "countdown");
    EXPECT_TRUE(racer->mesh->ActiveSelf()) << "the racer's body shows";
    EXPECT_TRUE(hudScene->Shown("Countdown"));
    EXPECT_EQ(hudScene->Caption("Countdown"), "3");
}

// --- the availability rule ------------------------------------------------------------------

struct AvailabilityCase {
    const char* name;
    // Index into the owned store parts; -1 marks a part that is not sold in the store. Anything
    // else outside the list, such as -2 or 6, counts as not owned.
    int store;
    // Consulted only when the part has no store index.
    int packet;
    bool available;        // may be worn (the automatic choice, the common strip)
    bool ownershipLocked;  // shown locked on the epic strip, taken off at a level's start
};

class PartsPickAvailability : public RaceTest,
                              public ::testing::WithParamInterface<AvailabilityCase> {};

// The two answers are not opposites. A part of packet 2 is unavailable yet not ownership-locked,
// because that packet is in the list and merely still closed, while packet 8 or -1 lies outside
// the list and gives both unavailable and locked.
TEST_P(PartsPickAvailability, FollowsOwnershipAndPacketsAndLocksWhatLiesOutsideTheirLists) {
    const AvailabilityCase& c = GetParam();
    // A fresh save: packets 0 and 1 unlocked, no store part owned; then store part 2 owned.
    game->storePartsOwned.Set(2, true);
    PartProperties* r = SceneNode::Create("PickHead1")->AddComponent<PartProperties>();
    r->storePartIndex = c.store;
    r->packet = c.packet;
    EXPECT_EQ(PartsPick::IsAvailable(r), c.available);
    EXPECT_EQ(PartsPick::IsOwnershipLocked(r), c.ownershipLocked);
}

// A store index overrides the packet in both directions: store part 2 is owned and so available
// although packet 5 is closed, and store part 0 is refused although packet 0 is open.
INSTANTIATE_TEST_SUITE_P(
    Parts, PartsPickAvailability,
    ::testing::Values(AvailabilityCase{"FirstPacket", -1, 0, true, false},
                      AvailabilityCase{"SecondPacket", -1, 1, true, false},
                      AvailabilityCase{"LockedPacket", -1, 2, false, false},
                      AvailabilityCase{"PacketPastTheList", -1, 8, false, true},
                      AvailabilityCase{"NegativePacket", -1, -1, false, true},
                      AvailabilityCase{"OwnedStorePartOfALockedPacket", 2, 5, true, false},
                      AvailabilityCase{"StorePartNotOwnedOfAnOpenPacket", 0, 0, false, true},
                      AvailabilityCase{"StoreIndexPastTheList", 6, 0, false, true},
                      AvailabilityCase{"StoreIndexBelowNone", -2, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the common strip -----------------------------------------------------------------------

class PartsPickSetUp : public AssemblyTest {
protected:
    // Adds a part with -1 as its number; tests that depend on part numbers call AddPart directly.
    // The default x of 10 is no multiple of STEP, so a part that the layout fails to place cannot
    // pass a position check by chance.
    SceneNode* Common(int slot, const std::string& name, const std::string& pick, int packet = 0,
                      int store = -1, float x = 10.0f) {
        return AddPart(common, slot, -1, {name, pick, {}, packet, store}, x);
    }
    // The packet is fixed at 0, which is open, so only the store index can lock a part added here.
    SceneNode* Epic(int slot, const std::string& name, const std::string& pick, int store = -1,
                    float x = 10.0f) {
        return AddPart(epic, slot, -1, {name, pick, {}, 0, store}, x);
    }
};

struct CentreCase {
    const char* name;
    std::vector<std::string> picks;  // heads in strip order
    std::vector<float> x;            // their world x after the set-up
};

class PartsPickCentreHead : public PartsPickSetUp,
                            public ::testing::WithParamInterface<CentreCase> {};

TEST_P(PartsPickCentreHead, TheFirstHead0OrHead3StaysAndTheOtherHeadsGoLeft) {
    const CentreCase& c = GetParam();
    std::vector<SceneNode*> heads;
    for (const std::string& pick : c.picks)
        heads.push_back(Common(0, "HeadFast", pick, 0, -1, 0.0f));
    Open();
    for (std::size_t i = 0; i < heads.size(); ++i)
        EXPECT_NEAR(heads[i]->Position().x, c.x[i], NEAR) << c.picks[i];
}

// Without a head 0 or head 3 the centre stays empty: the first head still goes to -2.3 and the
// second to -4.6.
INSTANTIATE_TEST_SUITE_P(
    Heads, PartsPickCentreHead,
    ::testing::Values(CentreCase{"Head0First",
                                 {"PickHead0", "PickHead1", "PickHead2", "PickHead3"},
                                 {0.0f, -STEP, -2 * STEP, -3 * STEP}},
                      CentreCase{"Head3First",
                                 {"PickHead3", "PickHead0", "PickHead1", "PickHead2"},
                                 {0.0f, -STEP, -2 * STEP, -3 * STEP}},
                      CentreCase{"NoCentreHead", {"PickHead1", "PickHead2"}, {-STEP, -2 * STEP}}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 2 or later: three bodies and two hands, all available, on the right of one strip.
struct RowCase {
    const char* name;
    bool onEpic;
    float rightDetector;  // common: two steps beyond the outermost part; epic: one
    float leftDetector;
};

class PartsPickRightRow : public PartsPickSetUp, public ::testing::WithParamInterface<RowCase> {};

// Bodies and hands share one counter on the right, so the hands carry on at places 4 and 5 and the
// outermost part stands at 5 * 2.3 = 11.5. The common detector then goes to place 7 (16.1) and the
// epic one to place 6 (13.8). The left side holds no parts, so its detector is measured from the
// centre.
TEST_P(PartsPickRightRow, StandsInStepsAndPutsTheDetectorsBeyondIt) {
    const RowCase& c = GetParam();
    SceneNode* strip = c.onEpic ? epic : common;
    AddPart(strip, 0, -1, {"HeadFast3", "PickHead3"}, 0.0f);
    std::vector<SceneNode*> row;
    for (int i = 0; i < 3; ++i)
        row.push_back(AddPart(strip, 1, -1, {"BodyStrong", "PickBody" + std::to_string(i + 1)}));
    for (int i = 0; i < 2; ++i)
        row.push_back(AddPart(strip, 2, -1, {"HandClimb", "PickHands" + std::to_string(i + 1)}));
    Open();
    for (std::size_t i = 0; i < row.size(); ++i)
        EXPECT_NEAR(row[i]->Position().x, STEP * float(i + 1), NEAR) << i;
    // The detectors are kept in the order common left, common right, epic left, epic right.
    SceneNode* right = detectors[c.onEpic ? 3 : 1];
    SceneNode* left = detectors[c.onEpic ? 2 : 0];
    EXPECT_NEAR(right->Position().x, c.rightDetector, NEAR);
    EXPECT_NEAR(left->Position().x, c.leftDetector, NEAR);
    EXPECT_NEAR(right->Position().y, 1.0f, NEAR) << "y and z are kept";
    // The bounds: the outermost part on the right, the centre head on the empty left.
    EXPECT_NEAR(c.onEpic ? SideCheck::epicMax : SideCheck::commonMax, 5 * STEP, NEAR);
    EXPECT_NEAR(c.onEpic ? SideCheck::epicMin : SideCheck::commonMin, 0.0f, NEAR);
}

INSTANTIATE_TEST_SUITE_P(Strips, PartsPickRightRow,
                         ::testing::Values(RowCase{"Common", false, 7 * STEP, -2 * STEP},
                                           RowCase{"Epic", true, 6 * STEP, -STEP}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bounds are statics, so a value from an earlier level would stay on a side where no part
// overwrites it. The 42 and -42 stand for such leftovers, each on the side that has no parts here.
// On the epic strip the first head keeps the centre whatever its number, which is why head 5
// stands at 0.
TEST_F(PartsPickSetUp, BoundsOfAnEarlierLayoutDoNotSurviveOnASideWithoutParts) {
    SideCheck::commonMax = 42.0f;  // left from another level's layout
    SideCheck::epicMin = -42.0f;
    AddPart(common, 0, -1, {"HeadFast3", "PickHead3"}, 0.0f);
    AddPart(common, 3, -1, {"LegsSwim", "PickLegs2"});
    AddPart(epic, 0, -1, {"HeadFly", "PickHead5"}, 0.0f);
    AddPart(epic, 1, -1, {"BodyFly", "PickBody6"});
    Open();
    EXPECT_NEAR(SideCheck::commonMin, -STEP, NEAR);
    EXPECT_NEAR(SideCheck::commonMax, 0.0f, NEAR) << "no part on the right: the centre part";
    EXPECT_NEAR(SideCheck::epicMin, 0.0f, NEAR) << "no part on the left: the first head";
    EXPECT_NEAR(SideCheck::epicMax, STEP, NEAR);
}

// Init has to set the active state of all four detectors itself, because a player may have
// switched to the epic strip since the first set-up.
TEST_F(PartsPickSetUp, ASecondSetUpBringsBackTheCommonDetectorsAndHidesTheEpicOnes) {
    AddPart(common, 0, -1, {"HeadFast3", "PickHead3"}, 0.0f);
    AddPart(epic, 0, -1, {"HeadFly", "PickHead5"}, 0.0f);
    Open();
    // As the epic strip's button leaves them.
    detectors[0]->SetActive(false);
    detectors[1]->SetActive(false);
    detectors[2]->SetActive(true);
    detectors[3]->SetActive(true);
    parts->Init();
    EXPECT_TRUE(detectors[0]->ActiveSelf());
    EXPECT_TRUE(detectors[1]->ActiveSelf());
    EXPECT_FALSE(detectors[2]->ActiveSelf());
    EXPECT_FALSE(detectors[3]->ActiveSelf());
}

// The detector references, the bounds and the disable flag are static and would otherwise point
// into, or describe, the level being left.
TEST_F(PartsPickSetUp, OpeningALevelForgetsTheDetectorsAndTheBounds) {
    Open();
    // Proves that the set-up filled the reference; without this the later check for an empty one
    // would mean nothing.
    ASSERT_TRUE(SideCheck::commonL);
    // Non-zero on purpose, so the zeros expected below must come from OpenLevel.
    SideCheck::commonMax = SideCheck::epicMax = 9.0f;
    SideCheck::commonMin = SideCheck::epicMin = -9.0f;
    SideCheck::disableSides = true;
    game->OpenLevel();
    for (const auto* d :
         {&SideCheck::commonL, &SideCheck::commonR, &SideCheck::epicL, &SideCheck::epicR})
        EXPECT_FALSE(*d);
    EXPECT_FALSE(SideCheck::disableSides);
    for (float b :
         {SideCheck::commonMax, SideCheck::commonMin, SideCheck::epicMax, SideCheck::epicMin})
        EXPECT_EQ(b, 0.0f);
}

// How locked parts show on the common strip: shown dark with a lock outside level 1, hidden
// in level 1 or when locked parts are not shown.
struct LockedCase {
    const char* name;
    int level;
    bool showLocked;
    bool hidden;
};

class PartsPickLockedParts : public PartsPickSetUp,
                             public ::testing::WithParamInterface<LockedCase> {};

// Covers three ways to be locked: a closed packet (5), a packet past the list (9) and a store part
// that is not owned (4). The available body is placed first, at one step, and the locked ones
// continue the same left and right counters afterwards.
TEST_P(PartsPickLockedParts, AreDarkenedLockedAndUntappableOrHidden) {
    const LockedCase& c = GetParam();
    game->currentLevel = c.level;
    PartsPick::abShowLocked = c.showLocked;
    AddPart(common, 0, -1, {"HeadFast3", "PickHead3"}, 0.0f);
    SceneNode* open = Common(1, "BodyStrong", "PickBody1");
    SceneNode* packetLocked = Common(1, "BodySwim", "PickBody2", 5);
    SceneNode* pastTheList = Common(3, "LegsFly", "PickLegs2", 9);
    SceneNode* storeLocked = Common(2, "HandClimb", "PickHands3", 0, 4);
    Open();
    EXPECT_TRUE(open->ActiveSelf());
    for (SceneNode* part : {packetLocked, pastTheList, storeLocked}) {
        EXPECT_EQ(part->ActiveSelf(), !c.hidden) << part->Name();
        // The look and layer of a part that is switched off are not checked.
        if (c.hidden) continue;
        EXPECT_EQ(part->Layer(), Layers::IGNORE_RAYCAST) << part->Name();
        // The node with the record needs the layer as well as the part node, since a layer set on
        // a parent does not by itself reach its children.
        EXPECT_EQ(RecordOf(part)->Node().Layer(), Layers::IGNORE_RAYCAST) << part->Name();
        EXPECT_EQ(part->Find("Lock")->GetComponent<SpriteRenderer>()->color, glm::vec4(1.0f));
        // Each material slot must be replaced; a mesh with several materials would otherwise stay
        // partly lit.
        for (const auto& m : part->Find("Mesh")->GetComponent<MeshRenderer>()->materials)
            EXPECT_EQ(m, parts->darkMaterial) << part->Name();
    }
    EXPECT_EQ(open->Layer(), Layers::DEFAULT);
    // An available part has a lock sprite too, kept fully transparent.
    EXPECT_EQ(open->Find("Lock")->GetComponent<SpriteRenderer>()->color.a, 0.0f);
    EXPECT_NEAR(open->Position().x, STEP, NEAR);
    if (!c.hidden) {
        // Placed after the available parts, the counters carried on.
        EXPECT_NEAR(packetLocked->Position().x, 2 * STEP, NEAR);
        EXPECT_NEAR(pastTheList->Position().x, -STEP, NEAR);
        EXPECT_NEAR(storeLocked->Position().x, 3 * STEP, NEAR);
        // Three parts stand on the right, so the detector goes to place 3 + 2 = 5, at 11.5. On the
        // left there is one, which gives place 1 + 2 = 3, at -6.9. Locked parts on show thus widen
        // the strip.
        EXPECT_NEAR(detectors[1]->Position().x, 5 * STEP, NEAR);
        EXPECT_NEAR(detectors[0]->Position().x, -3 * STEP, NEAR);
    }
    EXPECT_EQ(SideCheck::disableSides, c.hidden);
    EXPECT_EQ(bool(SideCheck::commonL), !c.hidden) << "switched off detectors are forgotten";
}

// Either condition hides on its own: level 1 does so with showing switched on, and the
// switched-off flag does so in level 5.
INSTANTIATE_TEST_SUITE_P(Levels, PartsPickLockedParts,
                         ::testing::Values(LockedCase{"LevelTwo", 2, true, false},
                                           LockedCase{"LevelOne", 1, true, true},
                                           LockedCase{"LockedNotShown", 5, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpecialCase {
    const char* name;
    int level;
    bool allStorePartsOwned;
    bool offered;
};

class PartsPickSpecialHead : public PartsPickSetUp,
                             public ::testing::WithParamInterface<SpecialCase> {};

// Two conditions have to hold together: the level is at least 2, and at least one store part is
// still not owned.
TEST_P(PartsPickSpecialHead, IsOfferedFromLevelTwoWhileAStorePartIsMissing) {
    const SpecialCase& c = GetParam();
    game->currentLevel = c.level;
    // Writes each entry either way, so the case does not depend on what the save held before.
    for (int s = 0; s < Singleton::STORE_PARTS_COUNT; ++s)
        game->storePartsOwned.Set(s, c.allStorePartsOwned);
    AddPart(common, 0, -1, {"HeadFast3", "PickHead3"}, 0.0f);
    SceneNode* special = Common(0, "HeadSpecialFast", "PickHeadSpecial");
    Open();
    EXPECT_EQ(special->ActiveSelf(), c.offered);
    if (c.offered) {
        // Head 3 holds the centre, so the special head takes the first place on the left.
        EXPECT_NEAR(special->Position().x, -STEP, NEAR);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PartsPickSpecialHead,
                         ::testing::Values(SpecialCase{"LevelOne", 1, false, false},
                                           SpecialCase{"StorePartMissing", 2, false, true},
                                           SpecialCase{"AllOwned", 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 1 swaps two places: head 3 would normally hold the centre and legs 1 the first place on
// the left, but the legs end at 0 and head 3 at -2.3. The records must follow the swap, because
// the character's target position is the negated target of the centred part.
TEST_F(PartsPickSetUp, LevelOneCentresTheSportLegsInHead3sPlaceAndBoundsTheDrag) {
    game->currentLevel = 1;
    StartingParts();
    SceneNode* head3 = AddPart(common, 0, 3, {"HeadFast3", "PickHead3"}, 0.0f);
    SceneNode* legs1 = AddPart(common, 3, 1, {"LegsFast1", "PickLegs1"});
    SceneNode* body1 = AddPart(common, 1, 1, {"BodyStrong1", "PickBody1"});
    // Its packet is closed and level 1 hides locked parts, so it takes no place and must not widen
    // the drag range checked below.
    SceneNode* locked = AddPart(common, 0, 2, {"HeadSwim2", "PickHead2", {}, 4});
    Open();
    EXPECT_FALSE(locked->ActiveSelf());
    EXPECT_TRUE(SideCheck::disableSides);
    EXPECT_FALSE(detectors[0]->ActiveSelf());
    EXPECT_NEAR(legs1->Position().x, 0.0f, NEAR) << "legs 1 in head 3's place";
    EXPECT_NEAR(head3->Position().x, -STEP, NEAR);
    EXPECT_NEAR(RecordOf(head3)->target, -STEP, NEAR);
    EXPECT_NEAR(RecordOf(legs1)->target, 0.0f, NEAR);
    EXPECT_NEAR(racer->targetPosition, -RecordOf(legs1)->target, NEAR);
    EXPECT_TRUE(body1->Find("Arrow")->ActiveSelf()) << "the tutorial points at body 1";
    // The drag range: between centring the rightmost and the leftmost frame marker.
    EXPECT_NEAR(racer->moveMin, -STEP, NEAR);
    EXPECT_NEAR(racer->moveMax, STEP, NEAR);
    // The start part remains head 3 even though legs 1 now stand in the centre.
    EXPECT_EQ(frame->commonStartProperty.get(), RecordOf(head3));
}

// A record's target is the place its part got in the layout. The strips choose their start part
// differently: the common one takes its centre head, the epic one the last head in strip order,
// here head 6 at -2.3 and not the first head at 0.
TEST_F(PartsPickSetUp, RecordsTheFramePlacesAndTheStartPartOfEachStrip) {
    SceneNode* head3 = AddPart(common, 0, -1, {"HeadFast3", "PickHead3"}, 0.0f);
    SceneNode* body = Common(1, "BodyStrong", "PickBody2");
    SceneNode* epicFirst = AddPart(epic, 0, -1, {"HeadFly", "PickHead5"}, 0.0f);
    SceneNode* epicLast = Epic(0, "HeadClimb", "PickHead6");
    // Legs on the same side as the heads show that the epic start part is the last head, not the
    // last part added.
    Epic(3, "LegsSwim", "PickLegs6");
    Open();
    EXPECT_NEAR(RecordOf(body)->target, STEP, NEAR);
    EXPECT_NEAR(RecordOf(head3)->target, 0.0f, NEAR);
    EXPECT_EQ(frame->commonStartProperty.get(), RecordOf(head3));
    EXPECT_EQ(frame->epicStartProperty.get(), RecordOf(epicLast)) << "the last epic head";
    EXPECT_NEAR(RecordOf(epicFirst)->target, 0.0f, NEAR);
    EXPECT_NEAR(RecordOf(epicLast)->target, -STEP, NEAR);
    EXPECT_FALSE(epic->ActiveSelf()) << "the common strip is left shown";
    EXPECT_TRUE(common->ActiveSelf());
    EXPECT_EQ(parts->scrollObject.get(), common);
    EXPECT_TRUE(frame->Node().ActiveSelf());
}

// Only the depth is rewritten. The icon is a child of the body, so it moves with it to one step on
// the right and keeps its height of 1 above the part.
TEST_F(PartsPickSetUp, PowerIconsGoToTheDesignDepthWhenTheSceneGivesNone) {
    SceneNode* body = Common(1, "BodyStrong", "PickBody2");
    SceneNode* icon = body->Find("PowerIcon");
    SceneNode* hidden = SceneNode::Create("PowerIconSwim", body);
    hidden->AddComponent<SpriteRenderer>();
    // The set-up must also visit inactive nodes, or this icon would be at the wrong depth when it
    // is switched on later.
    hidden->SetActive(false);
    Open();
    EXPECT_NEAR(icon->Position().z, PartsPick::POWER_ICON_Z, NEAR);
    EXPECT_NEAR(hidden->Position().z, PartsPick::POWER_ICON_Z, NEAR) << "inactive ones too";
    EXPECT_NEAR(icon->Position().x, STEP, NEAR);
    EXPECT_NEAR(icon->Position().y, REST_Y + 1.0f, NEAR);
}

// Unlike a locked part on the common strip, this one keeps its own materials: only the lock sprite
// and the raycast layer tell it apart, and it takes its ordinary place in the row.
TEST_F(PartsPickSetUp, AnUnownedEpicStorePartStandsInTheRowLockedAndUntappable) {
    AddPart(epic, 0, -1, {"HeadFly", "PickHead5"}, 0.0f);
    SceneNode* store = Epic(1, "BodyStrongScience", "PickBody7", 1);
    Open();
    EXPECT_TRUE(store->ActiveSelf());
    EXPECT_NEAR(store->Position().x, STEP, NEAR);
    EXPECT_EQ(store->Find("Lock")->GetComponent<SpriteRenderer>()->color, glm::vec4(1.0f));
    EXPECT_EQ(store->Layer(), Layers::IGNORE_RAYCAST);
    EXPECT_NE(store->Find("Mesh")->GetComponent<MeshRenderer>()->materials[0], parts->darkMaterial);
}

// The set-up uses the notice up: it shows the badge and the part's indicator, then sets
// newStorePart to -2 and empties newParts. The next set-up finds nothing left to announce.
TEST_F(PartsPickSetUp, ANewlyWonEpicPartIsAnnouncedOnce) {
    SceneNode* badge = SceneNode::Create("NewEpicPart");
    hud->newEpicPart = badge->AddComponent<Image>();
    badge->SetActive(false);
    game->storePartsOwned.Set(3, true);
    game->newStorePart = 3;
    game->newParts = std::vector<int>{3};
    AddPart(epic, 0, -1, {"HeadFly", "PickHead5"}, 0.0f);
    SceneNode* won = Epic(3, "LegsSwimClimb", "PickLegs5", 3);
    Open();
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(game->newStorePart, -2);
    EXPECT_FALSE(game->newParts.has_value());
    EXPECT_EQ(won->Find("NewIndicator")->GetComponent<SpriteRenderer>()->color, glm::vec4(1.0f));
    // Switched off by hand, so that an active badge after Init could only come from a repeated
    // notice.
    badge->SetActive(false);
    parts->Init();
    EXPECT_FALSE(badge->ActiveSelf()) << "a second set-up shows no notice";
}

struct PlayCase {
    const char* name;
    // One part number for each slot, in the order head, body, hands, legs; 0 is the starting part.
    std::array<int, 4> picked;
    bool interactable;
};

class PartsPickPlayButton : public PartsPickSetUp,
                            public ::testing::WithParamInterface<PlayCase> {};

// A worn part that is not owned is taken off before the button is decided. Picking head 2, whose
// store part 5 is not owned, therefore counts the same as picking part 0 and leaves the button
// disabled.
TEST_P(PartsPickPlayButton, CanBePressedOnlyWithAPartOtherThanPart0) {
    const PlayCase& c = GetParam();
    StartingParts();
    AddPart(common, 0, 1, {"HeadFast1", "PickHead1"});
    // Head 2 is a store part not owned: a try part worn in the level before.
    AddPart(common, 0, 2, {"HeadClimb2", "PickHead2", {}, 0, 5});
    // The picks are static and carry over from the level before, so they have to be in place
    // before the set-up reads them.
    PartsPick::pickedParts = c.picked;
    OpenAndSettle();
    EXPECT_EQ(Play()->interactable, c.interactable);
    EXPECT_TRUE(Rarity()->interactable) << "the set-up leaves the rarity buttons alone";
}

// In the last case the numbers 9 lie beyond the slot lists and must be tolerated, while head 1 is
// a valid pick and still enables the button.
INSTANTIATE_TEST_SUITE_P(Picks, PartsPickPlayButton,
                         ::testing::Values(PlayCase{"AllPart0", {0, 0, 0, 0}, false},
                                           PlayCase{"AHeadPicked", {1, 0, 0, 0}, true},
                                           PlayCase{"OnlyAnUnownedTryPart", {2, 0, 0, 0}, false},
                                           PlayCase{"PastTheLists", {1, 9, 9, 9}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpinCase {
    int diamonds;
    bool shown;
};

class PartsPickSpinSign : public PartsPickSetUp, public ::testing::WithParamInterface<SpinCase> {};

// The sign must be assigned before Open, since the set-up decides whether it shows. The cases sit
// on both sides of the limit: 10 shows it, 9 does not.
TEST_P(PartsPickSpinSign, ShowsWithMoreThanNineDiamonds) {
    game->diamonds = GetParam().diamonds;
    SceneNode* sign = SceneNode::Create("SpinReady", screen);
    parts->spinReady = sign;
    Open();
    EXPECT_EQ(sign->ActiveSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Diamonds, PartsPickSpinSign,
                         ::testing::Values(SpinCase{10, true}, SpinCase{9, false}));

// The swap of background and floor happens after one second, so it is checked at 0.9 s and again
// at about 1.05 s. The floor begins switched off and under the screen node; once detached, it no
// longer depends on that node being active.
TEST_F(PartsPickSetUp, TheStartBackgroundGoesAfterASecondAndTheFloorStays) {
    SceneNode* floorStart = SceneNode::Create("FloorStart", screen);
    floorStart->SetLocalPosition({0, -1, 2});
    floorStart->SetActive(false);
    SceneNode* bgStart = SceneNode::Create("BgStart", screen);
    parts->floorStart = floorStart;
    parts->bgStart = bgStart;
    parts->noSpeedLevels = {5};
    Open();
    // The set-up appends its own levels after those given by the scene, so the 5 has to survive at
    // the front.
    EXPECT_EQ(parts->noSpeedLevels, (std::vector<int>{5, 2, 3, 10, 13}));
    RunFor(0.9);
    EXPECT_TRUE(bgStart->ActiveSelf());
    EXPECT_FALSE(floorStart->ActiveSelf());
    RunFor(0.15);
    EXPECT_FALSE(bgStart->ActiveSelf());
    EXPECT_TRUE(floorStart->ActiveSelf());
    EXPECT_EQ(floorStart->Parent(), nullptr) << "detached, at its place";
    EXPECT_NEAR(floorStart->Position().z, 2.0f, NEAR);
}

// Only the depth changes: x 1.5 and y 2 stay as they were, so the strip keeps its scroll position.
// After Open the shown strip is the common one.
TEST_F(PartsPickSetUp, ResetScrollPullsTheShownStripToThePacketDepth) {
    Open();
    common->SetLocalPosition({1.5f, 2.0f, 3.0f});
    parts->ResetScroll();
    EXPECT_EQ(common->LocalPosition(), glm::vec3(1.5f, 2.0f, PartsPick::RESET_SCROLL_Z));
}

}  // namespace
}  // namespace mf::test
