/*
 * Checks how the racer dresses its body, switches animation states and runs its wind and cloud
 * effects. The base fixture points the resource loader at test assets, builds the level and gives
 * the racer item lists, a five-slot body and two meshes. Dressing tests write the worn parts to
 * the static PartsPick::pickedParts, call SetCharacterParts, then read back materials, mesh and
 * piece visibility. Animation tests set the powers before calling SetAnimationState, which derives
 * its speeds from them, then read the racer's speeds and the animator. The parameterized fixtures
 * derive from the same base, so their cases start from the same scene.
 */
#include <gtest/gtest.h>

#include "assembly/PartsPick.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/resources/Resources.h"
#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

// The racer's looks: the pieces of the worn parts, the body's five material slots by path
// (the fixture's materials: Face3, Face6, Body2, Arm1 to Arm4, Hand3, Hand4, Leg1, Leg3 and
// Transparent), the two body meshes, and the animation states.
class LooksTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        // The old root is saved before it is replaced, and the cache is emptied before the level
        // is built, so that an asset cached under the former root cannot stand in for one of the
        // fixture's.
        oldRoot = Resources::Root();
        Resources::SetRoot(std::string(MF_TEST_FIXTURES) + "/race/assets");
        Resources::ClearCache();
        BuildLevel();
        // Builds one list of hidden pieces under the model. Entry 6 still gets a node, but the
        // list holds null in its place. In the hand and leg lists, which have seven entries, that
        // gap is also the last entry.
        auto pieces = [this](const std::string& word, int count) {
            std::vector<Ref<SceneNode>> list;
            for (int i = 0; i < count; ++i) {
                SceneNode* n = SceneNode::Create(word + std::to_string(i), model);
                n->SetActive(false);
                list.push_back(i == 6 ? nullptr : n);  // entry 6 is empty, as data may leave it
            }
            return list;
        };
        racer->headItems = pieces("HeadItem", 8);
        racer->bodyItems = pieces("BodyItem", 9);
        racer->handsItemsR = pieces("HandItemR", 7);
        racer->handsItemsL = pieces("HandItemL", 7);
        racer->legsItemsR = pieces("LegItemR", 7);
        racer->legsItemsL = pieces("LegItemL", 7);
        body = SceneNode::Create("Body", model)->AddComponent<SkinnedRenderer>();
        // This order fixes the slot numbers: 0 body, 1 hand, 2 arm, 3 leg, 4 face.
        // PartsCase::slots follows it. Since a default is named after its slot, a slot that
        // dressing left alone reads back as its own name.
        for (const char* slot : {"body", "hand", "arm", "leg", "face"}) {
            auto m = std::make_shared<Material>();
            m->name = slot;
            defaults.push_back(m);
        }
        body->SetMaterials(defaults);
        // Both meshes are built from empty data, because the tests only compare which mesh object
        // the body holds.
        plain = Mesh::FromData({}, "Racer/Body");
        sport = Mesh::FromData({}, "Racer/BodySport");
        body->sharedMesh = plain;
        racer->inGameCharacter = body;
        racer->meshes = {plain, sport};
        Frame(FRAME);
    }
    void TearDown() override {
        // The cache is cleared after the root is restored, so materials loaded from the fixture
        // folder do not reach a later test that runs under the old root.
        Resources::SetRoot(oldRoot);
        Resources::ClearCache();
        RaceTest::TearDown();
    }
    // Names the material in a slot, with "(none)" for an empty one. The index is not checked, so
    // it must be below the body's slot count; the tests that shrink the body to two slots look at
    // the size instead.
    std::string Slot(std::size_t i) const {
        const auto& m = body->materials[i];
        return m ? m->name : "(none)";
    }
    std::string oldRoot;
    SkinnedRenderer* body = nullptr;
    std::vector<std::shared_ptr<Material>> defaults;
    std::shared_ptr<Mesh> plain, sport;
};

// One outfit and the look it must give: the material names in slot order, and whether the body
// takes the sport mesh instead of the plain one.
struct PartsCase {
    const char* name;
    std::array<int, 4> worn;  // head, body, hands, legs
    std::array<const char*, 5> slots;
    bool sportBody;
};

class CharacterParts : public LooksTest, public ::testing::WithParamInterface<PartsCase> {};

// A part number selects materials by name, and one number can touch two slots: hands 4 puts Hand4
// in slot 1 and Arm4 in slot 2. Hands 1 changes only the arm, and hands 2 puts Transparent in the
// hand slot. The mesh depends on the legs, but not on every pair: legs 1 brings the sport mesh,
// while legs 3 changes the leg material and keeps the plain one.
TEST_P(CharacterParts, DressTheBodyByPartNumber) {
    PartsPick::pickedParts = GetParam().worn;
    racer->SetCharacterParts();
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Slot(i), GetParam().slots[i]) << "slot " << i;
    EXPECT_EQ(body->sharedMesh, GetParam().sportBody ? sport : plain);
}

INSTANTIATE_TEST_SUITE_P(
    Worn, CharacterParts,
    ::testing::Values(
        PartsCase{"Defaults", {0, 0, 0, 0}, {"body", "hand", "arm", "leg", "face"}, false},
        PartsCase{"Head3", {3, 0, 0, 0}, {"body", "hand", "arm", "leg", "Face3"}, false},
        PartsCase{"Head5KeepsTheFace", {5, 0, 0, 0}, {"body", "hand", "arm", "leg", "face"}, false},
        PartsCase{"Body2", {0, 2, 0, 0}, {"Body2", "hand", "arm", "leg", "face"}, false},
        PartsCase{
            "Hands1LeaveTheHand", {0, 0, 1, 0}, {"body", "hand", "Arm1", "leg", "face"}, false},
        PartsCase{"Hands2Transparent",
                  {0, 0, 2, 0},
                  {"body", "Transparent", "Arm2", "leg", "face"},
                  false},
        PartsCase{"Hands4", {0, 0, 4, 0}, {"body", "Hand4", "Arm4", "leg", "face"}, false},
        PartsCase{"Legs1Sport", {0, 0, 0, 1}, {"body", "hand", "arm", "Leg1", "face"}, true},
        PartsCase{"Legs3", {0, 0, 0, 3}, {"body", "hand", "arm", "Leg3", "face"}, false},
        // Face7 and Body5 name no material in the fixture: those slots are left empty.
        PartsCase{
            "MissingMaterials", {7, 5, 0, 0}, {"(none)", "hand", "arm", "leg", "(none)"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No parts are written here, so the test relies on the static pickedParts being all zeros when it
// starts. The null entries are skipped. The other pieces count as hidden because SetUp made them
// so, not because dressing hides them.
TEST_F(LooksTest, TheDefaultPartsShowOnlyTheEntriesZero) {
    racer->SetCharacterParts();
    for (const auto* list : {&racer->headItems, &racer->bodyItems, &racer->handsItemsR,
                             &racer->handsItemsL, &racer->legsItemsR, &racer->legsItemsL})
        for (std::size_t i = 0; i < list->size(); ++i)
            if (SceneNode* n = (*list)[i].get()) {
                EXPECT_EQ(n->ActiveSelf(), i == 0) << n->Name();
            }
}

TEST_F(LooksTest, WornPiecesAreShownAndNothingIsHidden) {
    // Piece 2 is shown beforehand and piece 5 is worn, and both must be visible afterwards.
    // Dressing only switches pieces on, so dressing the same racer again with other parts leaves
    // the earlier pieces showing.
    racer->headItems[2]->SetActive(true);
    PartsPick::pickedParts = {5, 3, 4, 1};
    racer->SetCharacterParts();
    EXPECT_TRUE(racer->headItems[5]->ActiveSelf()) << "head 5 shows its piece, keeps its face";
    EXPECT_TRUE(racer->headItems[2]->ActiveSelf());
    EXPECT_TRUE(racer->bodyItems[3]->ActiveSelf());
    EXPECT_TRUE(racer->handsItemsR[4]->ActiveSelf());
    EXPECT_TRUE(racer->handsItemsL[4]->ActiveSelf());
    EXPECT_TRUE(racer->legsItemsR[1]->ActiveSelf());
    EXPECT_TRUE(racer->legsItemsL[1]->ActiveSelf());
}

struct OutOfRangeCase {
    const char* name;
    std::array<int, 4> worn;
};

class PartsOutOfRange : public LooksTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

// Part numbers that lead to no entry, mesh or slot must be passed over without a crash, and the
// body must keep both its mesh and its number of slots.
TEST_P(PartsOutOfRange, CountAsAbsent) {
    PartsPick::pickedParts = GetParam().worn;
    // With no meshes to choose from, even legs 1, which otherwise brings the sport mesh, has to
    // leave the plain one in place.
    racer->meshes.clear();
    body->SetMaterials({defaults[0], defaults[1]});  // a body of two slots only
    racer->SetCharacterParts();
    ASSERT_EQ(body->materials.size(), 2u);
    EXPECT_EQ(body->sharedMesh, plain);
}

// 9 and 7 are the lengths of the body and hand lists, so they are the first indices past the end.
// 6 is inside all the lists but finds null. In the last case head 3, the arm of hands 4 and legs 1
// aim at slots 4, 2 and 3, which a two-slot body lacks; only the hand, slot 1, fits.
INSTANTIATE_TEST_SUITE_P(Parts, PartsOutOfRange,
                         ::testing::Values(OutOfRangeCase{"PastTheLists", {40, 9, 7, 99}},
                                           OutOfRangeCase{"Negative", {-1, -3, -2, -1}},
                                           OutOfRangeCase{"EmptyEntry", {6, 6, 6, 6}},
                                           OutOfRangeCase{"SlotsPastTheBody", {3, 0, 4, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LooksTest, ShowCharacterShowsTheBodyIdleForTheCountdown) {
    racer->ShowCharacter();
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(racer->animState, "Idle");
    EXPECT_EQ(racer->state, "countdown");
    EXPECT_TRUE(animator->GetBool("Idle"));
}

// Each animation state: the speeds it sets from the powers (speed 6.1, swim 6.2, climb 6.3,
// fly 6.4, strong 6.6; 9 and 3 stand for "left as it was") and the rate.
struct AnimCase {
    const char* name;
    float walk;
    float fly;
    float rate;  // 0: left as it was (the test starts it at 0.5)
};

class AnimationStates : public LooksTest, public ::testing::WithParamInterface<AnimCase> {
protected:
    // The five powers differ, so a speed taken from the wrong power shows up in the result. No
    // case expects 6.6, so strongVal reaching either speed would fail too. These values are set
    // after the base SetUp, whose frame has then already run.
    void SetUp() override {
        LooksTest::SetUp();
        powers->speedVal = 6.1f;
        powers->swimVal = 6.2f;
        powers->climbVal = 6.3f;
        powers->flyVal = 6.4f;
        powers->strongVal = 6.6f;
        racer->walkSpeed = 9.0f;
        racer->flySpeed = 3.0f;
        animator->SetFloat("Speed", 0.5f);
    }
};

TEST_P(AnimationStates, SetSpeedsRateAndTheirFlag) {
    const AnimCase& c = GetParam();
    racer->SetAnimationState(c.name);
    EXPECT_EQ(racer->animState, c.name);
    EXPECT_FLOAT_EQ(racer->walkSpeed, c.walk);
    EXPECT_FLOAT_EQ(racer->flySpeed, c.fly);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), c.rate == 0.0f ? 0.5f : c.rate);
    EXPECT_TRUE(animator->GetBool(c.name));
}

// Climb crosses over: its power goes to flySpeed while walkSpeed drops to 0. Walk, Fly and Jump
// share flyVal as their walking speed. Run is the one state here that sets flySpeed to 0, and its
// rate is 1.0 because 6.1 is not above 6.5.
INSTANTIATE_TEST_SUITE_P(
    States, AnimationStates,
    ::testing::Values(AnimCase{"Run", 6.1f, 0.0f, 1.0f}, AnimCase{"Swim", 6.2f, 3.0f, 1.0f},
                      AnimCase{"Climb", 0.0f, 6.3f, 1.0f}, AnimCase{"Fly", 6.4f, 3.0f, 1.0f},
                      AnimCase{"Punch", 0.0f, 3.0f, 1.1f}, AnimCase{"Walk", 6.4f, 3.0f, 0.0f},
                      AnimCase{"Jump", 6.4f, 10.0f, 0.0f},  // the jump lifts at once
                      AnimCase{"Idle", 0.0f, 3.0f, 0.0f}, AnimCase{"Cry", 0.0f, 3.0f, 0.0f},
                      AnimCase{"Celebrate", 0.0f, 3.0f, 0.0f}, AnimCase{"Hang", 9.0f, 3.0f, 0.0f},
                      AnimCase{"Sit", 9.0f, 3.0f, 0.0f}, AnimCase{"Base", 9.0f, 3.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LooksTest, AnUnknownStateIsOnlyRemembered) {
    racer->walkSpeed = 4.0f;
    racer->SetAnimationState("Dance");
    EXPECT_EQ(racer->animState, "Dance");
    EXPECT_FLOAT_EQ(racer->walkSpeed, 4.0f);
    EXPECT_FALSE(animator->GetBool("Dance"));
}

struct RateCase {
    float speedVal;
    float rate;
};

class RunRate : public LooksTest, public ::testing::WithParamInterface<RateCase> {};

// The limit is strict: 6.5, which a float holds exactly, still gives rate 1.0, and 6.51 gives 1.1.
// The rate has just these two steps and does not grow with the power, as 8.05 also gives 1.1.
TEST_P(RunRate, IsFastOnlyAboveSixAndAHalf) {
    powers->speedVal = GetParam().speedVal;
    racer->SetAnimationState("Run");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RunRate,
                         ::testing::Values(RateCase{6.5f, 1.0f}, RateCase{6.51f, 1.1f},
                                           RateCase{5.05f, 1.0f}, RateCase{8.05f, 1.1f}));

TEST_F(LooksTest, RunClearsTheOtherWaysOfMovingAndIdleClearsRun) {
    // The flags pile up here, since none of these states clears another's. That gives the
    // following Run eight set flags to clear. Later Swim leaves Run set, and Idle clears Run but
    // leaves Swim set.
    for (const char* s : {"Swim", "Climb", "Fly", "Punch", "Walk", "Hang", "Jump", "Sit"})
        racer->SetAnimationState(s);
    racer->SetAnimationState("Run");
    for (const char* s : {"Swim", "Climb", "Fly", "Punch", "Walk", "Hang", "Jump", "Sit"})
        EXPECT_FALSE(animator->GetBool(s)) << s;
    EXPECT_TRUE(animator->GetBool("Run"));
    racer->SetAnimationState("Swim");
    EXPECT_TRUE(animator->GetBool("Run")) << "only Run and Idle clear flags";
    racer->SetAnimationState("Idle");
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_TRUE(animator->GetBool("Swim"));
}

TEST_F(LooksTest, AClimbLiftsTheRacerAtItsClimbValueAndRunLetsItDown) {
    powers->climbVal = 6.0f;
    racer->state = "race";
    // The climb value lands in flySpeed, which the next frame turns into height. It stays there
    // until a state overwrites it, so leaving a climb through Run is what stops the rise.
    racer->SetAnimationState("Climb");
    const float y = racerNode->Position().y;
    Frame(FRAME);
    EXPECT_NEAR(racerNode->Position().y - y, 0.1f, 1e-4f);  // 6 / 60, no forward move
    racer->SetAnimationState("Run");
    EXPECT_EQ(racer->flySpeed, 0.0f);
}

TEST_F(LooksTest, TheWindBlowsForTwoSecondsAndTheCloudsUntilStopped) {
    ParticleEffect* wind = SceneNode::Create("Wind", racerNode)->AddComponent<ParticleEffect>();
    ParticleEffect* clouds = SceneNode::Create("Clouds", racerNode)->AddComponent<ParticleEffect>();
    racer->windEffect = wind;
    racer->cloudsEffect = clouds;
    wind->Node().SetActive(false);
    clouds->Node().SetActive(false);
    racer->PlayWindEffect();
    EXPECT_TRUE(wind->Node().ActiveSelf());
    EXPECT_TRUE(wind->IsPlaying());
    // The two runs add up to the full two seconds: at 1.95 the wind must still be on, and 0.05
    // later its node must be off. The clouds have no such timer and need the call with false.
    RunFor(1.95);
    EXPECT_TRUE(wind->Node().ActiveSelf());
    RunFor(0.05);
    EXPECT_FALSE(wind->Node().ActiveSelf());
    racer->CloudsEffects(true);
    EXPECT_TRUE(clouds->Node().ActiveSelf());
    EXPECT_TRUE(clouds->IsPlaying());
    racer->CloudsEffects(false);
    EXPECT_FALSE(clouds->Node().ActiveSelf());
}

}  // namespace
}  // namespace mf::test
