#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "assembly/AssemblyTestKit.h"
#include "assembly/PartsPick.h"
#include "race/RaceTestSupport.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

constexpr float STEP = 2.3f;
constexpr float NEAR = 1e-4f;
// An exchange: 0.15 + 0.15 + 0.5 + 0.15 + 0.15 s, in frames of 1/60 s.
constexpr int EXCHANGE_FRAMES = 66;

// A level-2 assembly screen: part 0 of each slot on the holder; on the common strip head 3
// in the centre, head 1, bodies 1 and 2, hands 1, legs 1.
class ExchangeTest : public AssemblyTest {
protected:
    void SetUp() override {
        AssemblyTest::SetUp();
        StartingParts();
        head3 = AddPart(common, 0, 3, {"HeadFast3", "PickHead3"});
        head1 = AddPart(common, 0, 1, {"HeadSwim1", "PickHead1", {0, 1, 0, 0, 0, 0}});
        body1 = AddPart(common, 1, 1, {"BodyStrong1", "PickBody1", {0, 0, 0, 0, 2, 0}});
        AddPart(common, 1, 2, {"BodyFly2", "PickBody2", {0, 0, 0, 1, 0, 0}});
        hands1 = AddPart(common, 2, 1, {"HandClimb1", "PickHands1", {0, 0, 1, 0, 0, 0}});
        legs1 = AddPart(common, 3, 1, {"LegsFast1", "PickLegs1", {1, 0, 0, 0, 0, 0}});
    }
    // The part stands under the preview frame (the frame's own contacts decide that in the
    // game; the exchange only asks the frame).
    void UnderTheFrame(SceneNode* part) { frame->previewProperty = RecordOf(part); }
    SceneNode* Worn(int slot, int index) { return parts->SlotPart(slot, index); }

    SceneNode* head3 = nullptr;
    SceneNode* head1 = nullptr;
    SceneNode* body1 = nullptr;
    SceneNode* hands1 = nullptr;
    SceneNode* legs1 = nullptr;
};

// --- through the HUD's play button ---------------------------------------------------------

class PartsPickPlay : public ExchangeTest {
protected:
    // A finger down and up on the play button; the click comes in the frame after.
    void PressPlay() {
        Input().PointerDown(0, HUDScene::Middle("TapToPlayButton"));
        Frame(FRAME);
        Input().PointerUp(0, HUDScene::Middle("TapToPlayButton"));
        Frames(2);
    }
    void Exchange(SceneNode* part, bool (PartsPick::*tryMove)(int), int index = 1) {
        UnderTheFrame(part);
        ASSERT_TRUE((parts->*tryMove)(index));
        RunFor(1.15);
        ASSERT_FALSE(parts->transforming);
    }
};

TEST_F(PartsPickPlay, TheRaceStartsOnlyOnceAPartOtherThanPart0IsWorn) {
    OpenAndSettle();
    PressPlay();
    EXPECT_EQ(hud->state, "Menu") << "every slot wears part 0";
    Exchange(head1, &PartsPick::TryMoveHead);
    PressPlay();
    EXPECT_EQ(hud->state, "IG");
}

TEST_F(PartsPickPlay, ExchangingBackToPart0DisablesThePlayButtonAgain) {
    OpenAndSettle();
    Exchange(head1, &PartsPick::TryMoveHead);
    EXPECT_TRUE(Play()->interactable);
    Exchange(Worn(0, 0), &PartsPick::TryMoveHead, 0);  // part 0 is now on the strip
    EXPECT_EQ(PartsPick::pickedParts[0], 0);
    EXPECT_FALSE(Play()->interactable);
    EXPECT_TRUE(Rarity()->interactable);
    PressPlay();
    EXPECT_EQ(hud->state, "Menu");
}

TEST_F(PartsPickPlay, InLevelOneThePlayButtonComesWithBody1AndLegs1) {
    game->currentLevel = 1;
    OpenAndSettle();
    EXPECT_FALSE(hudScene->Shown("TapToPlayButton"));
    Exchange(body1, &PartsPick::TryMoveBody);
    EXPECT_FALSE(hudScene->Shown("TapToPlayButton"));
    Exchange(legs1, &PartsPick::TryMoveLegs);
    ASSERT_TRUE(hudScene->Shown("TapToPlayButton"));
    EXPECT_TRUE(Play()->interactable);
    PressPlay();
    EXPECT_EQ(hud->state, "IG");
}

// --- the head and the legs ------------------------------------------------------------------

struct FlightCase {
    const char* name;
    int slot;
    float d;  // depth offset of the flight
};

class PartsPickFlight : public ExchangeTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(PartsPickFlight, TakesOnePointOneSecondsAndEndsWithThePartsInEachOthersPlaces) {
    const FlightCase& c = GetParam();
    OpenAndSettle();
    SceneNode* worn = Worn(c.slot, 0);
    SceneNode* taken = Worn(c.slot, 1);
    UnderTheFrame(taken);
    const glm::vec3 p = worn->Position();
    const glm::vec3 i = taken->Position();
    const float takenTarget = RecordOf(taken)->target;
    ASSERT_NE(p, i);

    auto tryMove = c.slot == 0 ? &PartsPick::TryMoveHead : &PartsPick::TryMoveLegs;
    ASSERT_TRUE((parts->*tryMove)(1));
    EXPECT_TRUE(parts->transforming);
    // Where the old part (C) and the new part (N) stand at the end of each phase.
    const float y = PartsPick::POS_Y_TRASFORM, high = y + PartsPick::PICKED_OFFSET;
    const float rest = PartsPick::POS_Y_IDLE;
    struct PhaseEnd {
        int frame;
        glm::vec3 c, n;
    };
    const PhaseEnd ends[] = {
        {9, {p.x, p.y, p.z + c.d}, i},
        {18, {p.x, y, p.z + 2 * c.d}, {i.x, high, i.z}},
        {48, {i.x, y, i.z}, {p.x, high, p.z + c.d}},
        {57, {i.x, rest, i.z}, {p.x, rest, p.z + c.d}},
        {66, {i.x, rest, i.z}, {p.x, rest, p.z}},
    };
    std::size_t next = 0;
    for (int f = 1; f <= EXCHANGE_FRAMES; ++f) {
        Frame(FRAME);
        if (f < EXCHANGE_FRAMES) {
            ASSERT_TRUE(parts->transforming) << "frame " << f;
            ASSERT_FALSE(Play()->interactable) << "frame " << f;
            ASSERT_FALSE(Rarity()->interactable) << "frame " << f;
        }
        if (next < std::size(ends) && ends[next].frame == f) {
            EXPECT_NEAR(glm::distance(worn->Position(), ends[next].c), 0.0f, NEAR) << "frame " << f;
            EXPECT_NEAR(glm::distance(taken->Position(), ends[next].n), 0.0f, NEAR)
                << "frame " << f;
            ++next;
        }
        if (f == EXCHANGE_FRAMES - 1) {
            EXPECT_EQ(PartsPick::pickedParts[std::size_t(c.slot)], 0) << "changes only at the end";
        }
    }
    EXPECT_FALSE(parts->transforming);
    EXPECT_TRUE(Play()->interactable);
    EXPECT_TRUE(Rarity()->interactable);
    EXPECT_EQ(PartsPick::pickedParts[std::size_t(c.slot)], 1);
    EXPECT_EQ(taken->Parent(), holder);
    EXPECT_EQ(worn->Parent(), common);
    EXPECT_NEAR(RecordOf(worn)->target, takenTarget, NEAR) << "the strip stays ordered";
}

INSTANTIATE_TEST_SUITE_P(Slots, PartsPickFlight,
                         ::testing::Values(FlightCase{"Head", 0, 1.0f},
                                           FlightCase{"Legs", 3, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, TheNewPartsRecordIsWornAndThePreviewFollowsTheExchange) {
    OpenAndSettle();
    frame->commonStartProperty = RecordOf(head1);
    UnderTheFrame(head1);
    ASSERT_TRUE(parts->TryMoveHead(1));
    parts->SetPropertiesHead(RecordOf(head1));
    RunFor(1.1);
    EXPECT_EQ(parts->propertiesHead.get(), RecordOf(head1));
    EXPECT_EQ(frame->commonStartProperty.get(), RecordOf(Worn(0, 0)))
        << "the strip now remembers the part that took head 1's place";
}

// --- refusals -------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    int index;
    bool centreHead3;       // head 3, not the tapped part, stands under the frame
    bool duringAnExchange;  // the legs are being exchanged
};

class PartsPickRefusal : public ExchangeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PartsPickRefusal, ChangesNothingAndSaysSo) {
    const RefusalCase& c = GetParam();
    OpenAndSettle();
    if (c.duringAnExchange) {
        UnderTheFrame(legs1);
        ASSERT_TRUE(parts->TryMoveLegs(1));
    }
    UnderTheFrame(c.centreHead3 ? head3 : parts->SlotPart(0, c.index));
    SceneNode* head0 = Worn(0, 0);
    const glm::vec3 before = head0->Position();
    EXPECT_FALSE(parts->TryMoveHead(c.index));
    RunFor(0.3);
    EXPECT_EQ(head0->Position(), before);
    EXPECT_EQ(head0->Parent(), holder);
    EXPECT_EQ(PartsPick::pickedParts[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, PartsPickRefusal,
                         ::testing::Values(RefusalCase{"TheWornPart", 0, false, false},
                                           RefusalCase{"NotUnderTheFrame", 1, true, false},
                                           RefusalCase{"DuringAnExchange", 1, false, true},
                                           RefusalCase{"PastTheList", 8, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the first level's tutorial -------------------------------------------------------------

TEST_F(ExchangeTest, LevelOneBody1CallsTheTutorialBeforeAndAfterTheExchange) {
    game->currentLevel = 1;
    OpenAndSettle();
    SceneNode* bodyArrow = body1->Find("Arrow");
    SceneNode* legsArrow = legs1->Find("Arrow");
    ASSERT_TRUE(bodyArrow->ActiveSelf());
    UnderTheFrame(body1);
    ASSERT_TRUE(parts->TryMoveBody(1));
    EXPECT_FALSE(bodyArrow->ActiveSelf()) << "the start hook: body 1's arrow goes";
    EXPECT_FALSE(legsArrow->ActiveSelf());
    RunFor(1.05);
    EXPECT_FALSE(legsArrow->ActiveSelf());
    RunFor(0.1);
    EXPECT_TRUE(legsArrow->ActiveSelf()) << "the end hook: now the legs";
    EXPECT_TRUE(hudScene->Shown("PickTutorial"));
}

TEST_F(ExchangeTest, AfterLevelOneATapHidesThePickTutorial) {
    OpenAndSettle();
    ASSERT_TRUE(hudScene->Shown("PickTutorial"));
    UnderTheFrame(body1);
    ASSERT_TRUE(parts->TryMoveBody(1));
    EXPECT_FALSE(hudScene->Shown("PickTutorial"));
    EXPECT_FALSE(body1->Find("Arrow")->ActiveSelf()) << "no tutorial arrow outside level 1";
}

// --- the body and the hands -----------------------------------------------------------------

TEST_F(ExchangeTest, ForABodyTheHeadLegsAndArmsStepAsideAndBack) {
    OpenAndSettle();
    SceneNode* head = Worn(0, 0);
    SceneNode* legs = Worn(3, 0);
    SceneNode* armR = Worn(2, 0)->Find("Arm_Right");
    SceneNode* armL = Worn(2, 0)->Find("Arm_Left");
    const glm::vec3 h0 = head->Position(), l0 = legs->Position();
    const glm::vec3 r0 = armR->Position(), a0 = armL->Position();
    const glm::vec3 p = Worn(1, 0)->Position(), i = body1->Position();
    UnderTheFrame(body1);
    ASSERT_TRUE(parts->TryMoveBody(1));
    for (int f = 0; f < 9; ++f) Frame(FRAME);
    EXPECT_NEAR(glm::distance(head->Position(), h0 + glm::vec3(0, 0, 1)), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(legs->Position(), l0 + glm::vec3(0, 0, -1)), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(armR->Position(), r0 + glm::vec3(-1, 0, 0)), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(armL->Position(), a0 + glm::vec3(1, 0, 0)), 0.0f, NEAR);
    for (int f = 9; f < EXCHANGE_FRAMES; ++f) Frame(FRAME);
    EXPECT_FALSE(parts->transforming);
    using Place = std::pair<SceneNode*, glm::vec3>;
    for (auto [node, at] : {Place{head, h0}, Place{legs, l0}, Place{armR, r0}, Place{armL, a0}})
        EXPECT_NEAR(glm::distance(node->Position(), at), 0.0f, NEAR) << node->Name();
    EXPECT_NEAR(glm::distance(body1->Position(), p), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(Worn(1, 0)->Position(), i), 0.0f, NEAR);
}

struct HandsCase {
    const char* name;
    bool newHandsHaveArms;
};

class PartsPickHands : public ExchangeTest, public ::testing::WithParamInterface<HandsCase> {};

TEST_P(PartsPickHands, TheArmsChangePlacesAndThePowerIconFollowsTheFrameMarker) {
    const HandsCase& c = GetParam();
    if (!c.newHandsHaveArms)
        for (const char* arm : {"Arm_Left", "Arm_Right"}) hands1->Find(arm)->SetActive(false);
    OpenAndSettle();
    SceneNode* worn = Worn(2, 0);
    SceneNode* wornR = worn->Find("Arm_Right");
    SceneNode* wornL = worn->Find("Arm_Left");
    SceneNode* newR = hands1->Find("Arm_Right");
    SceneNode* newL = hands1->Find("Arm_Left");
    const glm::vec3 p = worn->Position(), i = hands1->Position();
    const glm::vec3 wornR0 = wornR->Position(), wornL0 = wornL->Position();
    const glm::vec3 newR0 = newR->Position(), newL0 = newL->Position();
    const float marker = RecordOf(hands1)->GetFramePosition().x;
    UnderTheFrame(hands1);
    ASSERT_TRUE(parts->TryMoveHands(1));
    for (int f = 0; f < EXCHANGE_FRAMES; ++f) Frame(FRAME);
    EXPECT_FALSE(parts->transforming);
    EXPECT_NEAR(glm::distance(hands1->Position(), p), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(worn->Position(), i), 0.0f, NEAR);
    if (c.newHandsHaveArms) {
        EXPECT_NEAR(glm::distance(newR->Position(), wornR0), 0.0f, NEAR);
        EXPECT_NEAR(glm::distance(newL->Position(), wornL0), 0.0f, NEAR);
        EXPECT_NEAR(glm::distance(wornR->Position(), newR0), 0.0f, NEAR);
        EXPECT_NEAR(glm::distance(wornL->Position(), newL0), 0.0f, NEAR);
    } else {
        // The old hands' arms keep their places beside their part, now on the strip.
        EXPECT_NEAR(glm::distance(wornR->Position(), i + (wornR0 - p)), 0.0f, NEAR);
        EXPECT_NEAR(glm::distance(wornL->Position(), i + (wornL0 - p)), 0.0f, NEAR);
    }
    EXPECT_NEAR(worn->Find("PowerIcon")->Position().x, marker, NEAR);
}

INSTANTIATE_TEST_SUITE_P(Arms, PartsPickHands,
                         ::testing::Values(HandsCase{"BothWithArms", true},
                                           HandsCase{"NewHandsWithoutArms", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the power bars -------------------------------------------------------------------------

TEST_F(ExchangeTest, ThePowerBarsGetTheNewPartsValuesFirstAndThenTheDifferences) {
    OpenAndSettle();
    PartProperties* strong = RecordOf(body1);
    PartProperties* fly = RecordOf(Worn(1, 2));
    auto bar = [this](int k) { return hud->propertyValuesReal[std::size_t(k)]; };
    ASSERT_FALSE(parts->propertiesBody);
    parts->SetPropertiesBody(strong);
    EXPECT_NEAR(bar(4), 0.33f + 2.0f / 3.0f, NEAR) << "no body yet: the full value";
    parts->SetPropertiesBody(fly);
    EXPECT_NEAR(bar(4), 0.33f, NEAR);
    EXPECT_NEAR(bar(3), 0.33f + 1.0f / 3.0f, NEAR);
    parts->SetPropertiesBody(strong);
    EXPECT_NEAR(bar(4), 0.33f + 2.0f / 3.0f, NEAR) << "back and forth: opposite changes";
    EXPECT_NEAR(bar(3), 0.33f, NEAR);
    EXPECT_EQ(parts->propertiesBody.get(), strong);
}

// --- centring, gliding ----------------------------------------------------------------------

TEST_F(ExchangeTest, MoveToPartCentresThePartAtTheHoldersHeightAndDepth) {
    OpenAndSettle();
    holder->SetPosition({0.0f, 0.5f, -1.0f});
    PartProperties* r = RecordOf(head1);
    ASSERT_NEAR(r->target, -STEP, NEAR);
    parts->MoveToPart(r);
    EXPECT_NEAR(glm::distance(common->Position(), glm::vec3(STEP, 0.5f, -1.0f)), 0.0f, NEAR);
    EXPECT_NEAR(racer->targetPosition, STEP, NEAR);
    EXPECT_EQ(frame->previewProperty.get(), r);
}

TEST_F(ExchangeTest, ANewGlideOfANodeReplacesItsRunningGlide) {
    OpenAndSettle();
    SceneNode* n = head3;
    parts->StartTask(parts->TransformObjectToPosition(n, {5, 0, 0}, 1.0f));
    RunFor(0.5);
    parts->StartTask(parts->TransformObjectToPosition(n, {0, 0, 5}, 0.5f));
    RunFor(0.5);
    EXPECT_NEAR(glm::distance(n->Position(), glm::vec3(0, 0, 5)), 0.0f, NEAR);
    RunFor(0.6);
    EXPECT_NEAR(glm::distance(n->Position(), glm::vec3(0, 0, 5)), 0.0f, NEAR)
        << "the first is gone";
}

// --- equipping at the start of a level ------------------------------------------------------

struct EquipCase {
    const char* name;
    std::array<int, 4> picked;
    bool storeOwned;
    std::array<int, 4> worn;
};

class PartsPickEquip : public ExchangeTest, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(PartsPickEquip, PutsOnThePicksOfTheLevelBeforeThatThePlayerMayStillWear) {
    const EquipCase& c = GetParam();
    // Head 2 is store part 4: a try part in the level before, or won on the wheel.
    AddPart(common, 0, 2, {"HeadScienceStrong2", "PickHead2", {0, 0, 0, 0, 1, 1}, 0, 4});
    game->storePartsOwned.Set(4, c.storeOwned);
    PartsPick::pickedParts = c.picked;
    OpenAndSettle();
    EXPECT_EQ(PartsPick::pickedParts, c.worn);
    Ref<PartProperties>* records[] = {&parts->propertiesHead, &parts->propertiesBody,
                                      &parts->propertiesHand, &parts->propertiesLeg};
    for (int slot = 0; slot < 4; ++slot) {
        SceneNode* on = Worn(slot, c.worn[std::size_t(slot)]);
        EXPECT_EQ(on->Parent(), holder) << slot;
        if (c.worn[std::size_t(slot)] == 0) continue;
        SceneNode* off = Worn(slot, 0);
        EXPECT_EQ(off->Parent(), common) << slot;
        EXPECT_EQ(records[slot]->get(), RecordOf(on)) << slot;
        EXPECT_EQ(on->Find("PowerIcon")->GetComponent<SpriteRenderer>()->color.a, 0.0f);
        EXPECT_EQ(on->Find("NewIndicator")->GetComponent<SpriteRenderer>()->color.a, 0.0f);
        EXPECT_EQ(off->Find("PowerIcon")->GetComponent<SpriteRenderer>()->color, glm::vec4(1.0f));
    }
    const bool anyPart = std::any_of(c.worn.begin(), c.worn.end(), [](int i) { return i != 0; });
    EXPECT_EQ(Play()->interactable, anyPart);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, PartsPickEquip,
    ::testing::Values(EquipCase{"AllKept", {1, 2, 1, 1}, false, {1, 2, 1, 1}},
                      EquipCase{"AnOwnedStorePartKept", {2, 0, 0, 1}, true, {2, 0, 0, 1}},
                      EquipCase{"AnUnownedStorePartDropped", {2, 1, 0, 0}, false, {0, 1, 0, 0}},
                      EquipCase{"OnlyAnUnownedStorePart", {2, 0, 0, 0}, false, {0, 0, 0, 0}},
                      EquipCase{"PastTheListsDropped", {1, 9, -1, 7}, false, {1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, TheInstantExchangeOfHandsSwapsTheirArms) {
    OpenAndSettle();
    SceneNode* worn = Worn(2, 0);
    const glm::vec3 wornR = worn->Find("Arm_Right")->Position();
    const glm::vec3 newL = hands1->Find("Arm_Left")->Position();
    const glm::vec3 p = worn->Position(), i = hands1->Position();
    parts->SwapParts(worn, hands1);
    EXPECT_NEAR(glm::distance(hands1->Position(), p), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(worn->Position(), i), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(hands1->Find("Arm_Right")->Position(), wornR), 0.0f, NEAR);
    EXPECT_NEAR(glm::distance(worn->Find("Arm_Left")->Position(), newL), 0.0f, NEAR);
    EXPECT_EQ(hands1->Parent(), holder);
    EXPECT_EQ(worn->Parent(), common);
}

// --- the automatic choice -------------------------------------------------------------------

// A small catalogue: values by slot and part number in the one power that counts, the others 0.
struct AutoCase {
    const char* name;
    int power;  // the one power the level uses; -1 none
    std::array<std::vector<float>, 4> values;
    std::array<std::vector<int>, 4> stores;  // store index per part (-1 none); none owned
    std::array<int, 4> wornBefore;
    std::array<int, 4> chosen;
};

class PartsPickAutoEquip : public AssemblyTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(PartsPickAutoEquip, ChoosesTheFirstBestAvailableCombination) {
    const AutoCase& c = GetParam();
    static const char* slotWords[4][2] = {
        {"Head", "PickHead"}, {"Body", "PickBody"}, {"Hand", "PickHands"}, {"Legs", "PickLegs"}};
    for (int slot = 0; slot < 4; ++slot)
        for (std::size_t k = 0; k < c.values[std::size_t(slot)].size(); ++k) {
            PartSpec spec{std::string(slotWords[slot][0]) + "Swim" + std::to_string(k),
                          slotWords[slot][1] + std::to_string(k)};
            if (c.power >= 0) spec.values[std::size_t(c.power)] = c.values[std::size_t(slot)][k];
            const auto& stores = c.stores[std::size_t(slot)];
            spec.store = k < stores.size() ? stores[k] : -1;
            AddPart(k == 0 ? holder : common, slot, int(k), spec, STEP * float(k));
        }
    bool* used[] = {&powers->usedSpeed, &powers->usedSwim,   &powers->usedClimb,
                    &powers->usedFly,   &powers->usedStrong, &powers->usedScience};
    for (int k = 0; k < 6; ++k) *used[k] = k == c.power;
    PartsPick::pickedParts = c.wornBefore;
    OpenAndSettle();
    ASSERT_EQ(PartsPick::pickedParts, c.wornBefore);
    hud->pickTutorial->SetActive(true);

    parts->AutoEquip();
    EXPECT_EQ(PartsPick::pickedParts, c.chosen);
    EXPECT_EQ(parts->previousParts, c.wornBefore);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(parts->SlotPart(slot, c.chosen[std::size_t(slot)])->Parent(), holder) << slot;
        if (c.wornBefore[std::size_t(slot)] != c.chosen[std::size_t(slot)]) {
            EXPECT_EQ(parts->SlotPart(slot, c.wornBefore[std::size_t(slot)])->Parent(), common)
                << "what the slot wore goes back to the strip, part 0 included";
        }
    }
    EXPECT_EQ(RecordOf(parts->SlotPart(0, c.chosen[0])), parts->propertiesHead.get());
    const bool anyPart =
        std::any_of(c.chosen.begin(), c.chosen.end(), [](int i) { return i != 0; });
    EXPECT_EQ(Play()->interactable, anyPart);
    EXPECT_TRUE(Rarity()->interactable);
    EXPECT_FALSE(hudScene->Shown("PickTutorial"));
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, PartsPickAutoEquip,
    ::testing::Values(
        // Swim only. Head 1 and head 3 tie; any sum of 3 or more counts 3, so head 1, body 1,
        // legs 1 (3.5) is found first; head 2 (a store part not owned) is never taken.
        AutoCase{"SwimCountsUpToThree",
                 1,
                 {{{0, 1, 4, 1}, {0, 1.5f}, {0, -1}, {0, 1}}},
                 {{{-1, -1, 0, -1}, {}, {}, {}}},
                 {0, 0, 0, 0},
                 {1, 1, 0, 1}},
        // Speed only: a negative sum counts 0, so the slow body is left on the strip.
        AutoCase{"NegativeSumsCountNothing",
                 0,
                 {{{0, 0.5f}, {0, -2}, {0, 0.5f}, {0}}},
                 {{{}, {}, {}, {}}},
                 {0, 1, 0, 0},
                 {1, 0, 1, 0}},
        // No power used: every combination scores 0 and part 0 is put back on.
        AutoCase{"NothingCountsGivesPart0Back",
                 -1,
                 {{{0, 1}, {0, 1}, {0}, {0}}},
                 {{{}, {}, {}, {}}},
                 {1, 1, 0, 0},
                 {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
