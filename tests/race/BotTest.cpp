/*
 * Tests the rival on its own, without a track: its place in the shared list, the group operations,
 * the drawing of parts, the powers and waits that follow, and the speeds and animation rates. Most
 * tests use three rivals attached to a small engine, while the static drawing rules are called
 * directly under many fixed seeds. Part numbers run in the order head, body, hands, legs.
 * Bot::Instances outlives each test, so the fixture empties it before adding its own rivals.
 */
#include "race/Bot.h"

#include <gtest/gtest.h>

#include <memory>

#include "assembly/PartProperties.h"
#include "game/GameComponents.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {
namespace {

class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Bot::Instances.clear();
        // Built detached and then attached, as a scene is: fields are set before the rival wakes.
        for (int i = 0; i < 3; ++i) {
            auto n = std::make_unique<SceneNode>("Rival" + std::to_string(i));
            SceneNode* body = n->AddChild(std::make_unique<SceneNode>("Body"));
            Bot* b = n->AddComponent<Bot>();
            // Must be set before the node is attached, because the rival hides this mesh when it
            // wakes.
            b->mesh = body;
            rivals.push_back(b);
            // The engine takes over the node here; the pointers kept in rivals do not own anything
            // and are valid only while the engine holds the nodes.
            engine.AttachRoot(std::move(n));
        }
    }
    Engine engine;
    std::vector<Bot*> rivals;
};

TEST_F(BotTest, EveryRivalJoinsTheListInOrderAndLeavesItWithItsNode) {
    ASSERT_EQ(Bot::Instances.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Bot::Instances[i].get(), rivals[i]);
    engine.Destroy(&rivals[1]->Node());
    // The list is read only after a step, which lets the engine carry out the destruction.
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(Bot::Instances.size(), 2u);
    // The third rival moves up from index 2 to 1, so an index into the list is no lasting name for
    // a rival.
    EXPECT_EQ(Bot::Instances[1].get(), rivals[2]);
}

TEST_F(BotTest, GroupOperationsReachEveryRival) {
    Bot::ShowBots();
    for (Bot* b : rivals) EXPECT_TRUE(b->mesh->ActiveSelf());
    Bot::OnRaceStarted();
    for (Bot* b : rivals) EXPECT_EQ(b->state, "race");
    Bot::BotsLose(rivals[0]);
    EXPECT_EQ(rivals[0]->state, "race") << "the winner does not lose";
    EXPECT_EQ(rivals[1]->state, "dead");
    EXPECT_EQ(rivals[2]->state, "dead");
    // Without an argument nobody is spared, so the earlier winner loses too.
    Bot::BotsLose();
    EXPECT_EQ(rivals[0]->state, "dead");
    Bot::DisableBots();
    // Disabling switches off the rival's whole node, whereas showing acts on the mesh below it.
    for (Bot* b : rivals) EXPECT_FALSE(b->Node().ActiveSelf());
}

TEST_F(BotTest, TheBodyIsHiddenAtCreation) {
    for (Bot* b : rivals) EXPECT_FALSE(b->mesh->ActiveSelf());
}

// A part node as the lists hold it: named for its power, its record on the pick node below.
SceneNode* Part(Engine& engine, const std::string& name, float speed) {
    auto n = std::make_unique<SceneNode>(name);
    SceneNode* pick = n->AddChild(std::make_unique<SceneNode>("Pick" + name));
    pick->AddComponent<PartProperties>()->partSpeed = speed;
    return engine.AttachRoot(std::move(n));
}

// Both arrays hold speed, swim, climb, fly, strong and science in that order, matching the pointer
// and result arrays in the test.
struct PowersCase {
    float partSum[6];  // what the four parts add, spread over head and legs
    float expected[6];
};

class BotPowersTest : public BotTest, public ::testing::WithParamInterface<PowersCase> {};

// 5.7 plus the parts, speed within [4.75, 7.2] and the other five within [4.75, 7.6].
TEST_P(BotPowersTest, PowersAreTheBaseValuePlusThePartsWithinTheirBounds) {
    const PowersCase& c = GetParam();
    Bot* b = rivals[0];
    auto head = std::make_unique<SceneNode>("Head");
    auto legs = std::make_unique<SceneNode>("Legs");
    PartProperties* h = head->AddComponent<PartProperties>();
    PartProperties* l = legs->AddComponent<PartProperties>();
    float* hv[] = {&h->partSpeed, &h->partSwim,   &h->partClimb,
                   &h->partFly,   &h->partStrong, &h->partScience};
    float* lv[] = {&l->partSpeed, &l->partSwim,   &l->partClimb,
                   &l->partFly,   &l->partStrong, &l->partScience};
    // Each part carries half the sum, so a power comes out right only if both are added. The body
    // and hands stay unset and must count as zero.
    for (int i = 0; i < 6; ++i) *hv[i] = *lv[i] = c.partSum[i] / 2.0f;
    b->propertiesHead = h;
    b->propertiesLeg = l;
    b->SetPowers();
    const float got[] = {b->speedVal, b->swimVal,   b->climbVal,
                         b->flyVal,   b->strongVal, b->scienceVal};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "power " << i;
    b->SetPowers();  // once only
    EXPECT_FLOAT_EQ(b->swimVal, c.expected[1]);
}

INSTANTIATE_TEST_SUITE_P(Parts, BotPowersTest,
                         ::testing::Values(PowersCase{{0, 0, 0, 0, 0, 0},
                                                      {5.7f, 5.7f, 5.7f, 5.7f, 5.7f, 5.7f}},
                                           PowersCase{{2.3f, 2.3f, 2.3f, 2.3f, 2.3f, 2.3f},
                                                      {7.2f, 7.6f, 7.6f, 7.6f, 7.6f, 7.6f}},
                                           PowersCase{{1.0f, 1.0f, 0.5f, 0.0f, -0.5f, 1.9f},
                                                      {6.7f, 6.7f, 6.2f, 5.7f, 5.2f, 7.6f}},
                                           PowersCase{{-2.0f, -2.0f, -0.95f, -3.0f, -0.94f, -1.0f},
                                                      {4.75f, 4.75f, 4.75f, 4.75f, 4.76f, 4.75f}}));

struct WaitsCase {
    float value;
    int waits;
};
class BotWaitsTest : public ::testing::TestWithParam<WaitsCase> {};

// 13 + trunc(((v - 4.75) / -2.85 + 1) * 20).
TEST_P(BotWaitsTest, PunchAndHackWaitsFallFromThirtyThreeToThirteen) {
    EXPECT_EQ(Bot::ActionWaits(GetParam().value), GetParam().waits);
}
// The first two values are the ends of the range. For 5.7 the formula gives 13 + trunc(13.33) = 26
// and for 7.0 it gives 13 + trunc(4.21) = 17, so the fraction is dropped and not rounded.
INSTANTIATE_TEST_SUITE_P(Values, BotWaitsTest,
                         ::testing::Values(WaitsCase{4.75f, 33}, WaitsCase{7.6f, 13},
                                           WaitsCase{5.7f, 26}, WaitsCase{7.0f, 17},
                                           WaitsCase{6.3f, 22}));

// On level 1 the body and legs stay at 0 and at most one of head and hands is non-zero, so a rival
// wears one special part at the most.
TEST_F(BotTest, LevelOneKeepsOnlyTheHandsOrTheHead) {
    for (int seed = 0; seed < 200; ++seed) {
        Random::Seed(std::uint64_t(seed));
        const auto p = Bot::DrawParts(1);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[3], 0);
        EXPECT_TRUE(p[0] == 0 || p[2] == 0) << "head " << p[0] << " hands " << p[2];
    }
}

TEST_F(BotTest, EarlyLevelsResetSlotsAndLaterLevelsKeepTheDraws) {
    // Levels up to 3 reset three draws, 4 to 6 two, 7 to 9 one: at least 1, 2, 3 slots drawn
    // non-zero can survive; from level 10 on some draw keeps all four non-zero.
    struct Row {
        int level;
        // The highest number of non-zero parts found over all seeds. It is 3 even on level 2,
        // where three draws are reset, because resets may fall on the same slot.
        int mostNonZero;
    };
    for (Row r : {Row{2, 3}, Row{5, 3}, Row{8, 3}, Row{12, 4}}) {
        int most = 0;
        int zeroes = 0;
        for (int seed = 0; seed < 400; ++seed) {
            Random::Seed(std::uint64_t(seed));
            const auto p = Bot::DrawParts(r.level);
            int nonZero = 0;
            for (int v : p) {
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 3);
                nonZero += v != 0;
            }
            most = std::max(most, nonZero);
            zeroes += 4 - nonZero;
        }
        // Equality checks both sides: no seed exceeds the limit, and at least one reaches it.
        EXPECT_EQ(most, r.mostNonZero) << "level " << r.level;
        if (r.level == 8) {
            // One reset for each of the 400 seeds already gives 400 zeroes, and slots that draw 0
            // by themselves must push the total above that.
            EXPECT_GT(zeroes, 400) << "one reset each time on level 8";
        }
    }
}

TEST_F(BotTest, TheNoSpeedRuleTakesOnlySlowPartsAndTheSlowestWhenNoneIs) {
    // Entries 0 and 2 are slow enough to wear; entries 1 and 3 add more than 1.0.
    std::vector<Ref<SceneNode>> mixed = {
        Part(engine, "Head0", 0.0f), Part(engine, "HeadFast1", 2.0f), Part(engine, "Head2", 1.0f),
        Part(engine, "HeadFast3", 1.5f)};
    std::vector<Ref<SceneNode>> allFast = {Part(engine, "A", 3.0f), Part(engine, "B", 1.2f),
                                           Part(engine, "C", 2.0f), Part(engine, "D", 1.1f)};
    for (int seed = 0; seed < 100; ++seed) {
        Random::Seed(std::uint64_t(seed));
        EXPECT_EQ(Bot::NoSpeedPart(mixed, 2), 2) << "1.0 is not above 1.0";
        // Number 1 adds 2.0 and is refused, so the replacement must be one of the two slow
        // entries, whichever the seed picks.
        const int p = Bot::NoSpeedPart(mixed, 1);
        EXPECT_TRUE(p == 0 || p == 2) << p;
        // None of these parts is at or below 1.0, so the choice no longer depends on the seed: the
        // smallest, 1.1, is at index 3.
        EXPECT_EQ(Bot::NoSpeedPart(allFast, 0), 3);
    }
}

TEST_F(BotTest, PartsOutOfTheListsOrWithoutPiecesCountAsAbsent) {
    Bot* b = rivals[0];
    b->headItems = {nullptr};
    std::vector<Ref<SceneNode>> shortList = {Part(engine, "Head0", 5.0f)};
    // An index past the end gives null and is not read from the list.
    EXPECT_EQ(Bot::PropertiesOf(shortList, 3), nullptr);
    // The number comes back unchanged, although the one entry the list does have is fast.
    EXPECT_EQ(Bot::NoSpeedPart(shortList, 3), 3) << "a missing part adds nothing to speed";
    b->ShowCharacter();  // no part lists, no renderer: nothing to wear, nothing breaks
    EXPECT_TRUE(b->powersSet);
    EXPECT_FLOAT_EQ(b->speedVal, Bot::BASE_SPEED);
}

// Pairs an animation with the power flag that speeds it up. The flag is a pointer to member, so
// one test body can set a different field for each case.
struct RateCase {
    const char* animation;
    bool Bot::*flag;
};
class BotRateTest : public BotTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(BotRateTest, AnimationRateIsFastOnlyWithAPartOfThatPower) {
    auto n = std::make_unique<SceneNode>("Rival");
    SceneNode* model = n->AddChild(std::make_unique<SceneNode>("Model"));
    // The bot is not handed this animator; it has to find it below its own node.
    Animator* animator = model->AddComponent<Animator>();
    Bot* b = n->AddComponent<Bot>();
    engine.AttachRoot(std::move(n));
    b->SetAnimationState(GetParam().animation);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.95f);
    EXPECT_TRUE(animator->GetBool(GetParam().animation));
    b->*GetParam().flag = true;
    // The rate is chosen inside this call, so raising the flag shows only once the animation is
    // set again. It grows by a tenth, from 0.95 to 1.045.
    b->SetAnimationState(GetParam().animation);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.045f);
}
INSTANTIATE_TEST_SUITE_P(Ways, BotRateTest,
                         ::testing::Values(RateCase{"Run", &Bot::speed},
                                           RateCase{"Swim", &Bot::swim},
                                           RateCase{"Climb", &Bot::climb},
                                           RateCase{"Fly", &Bot::fly},
                                           RateCase{"Punch", &Bot::strong}));

TEST_F(BotTest, WaysOfMovingTakeTheRivalsOwnValues) {
    Bot* b = rivals[0];
    b->speedVal = 7.0f;
    b->swimVal = 5.0f;
    b->climbVal = 6.0f;
    b->flyVal = 6.5f;
    b->SetAnimationState("Run");
    EXPECT_FLOAT_EQ(b->walkSpeed, 7.0f);
    b->SetAnimationState("Swim");
    EXPECT_FLOAT_EQ(b->walkSpeed, 5.0f);
    b->SetAnimationState("Climb");
    // Climbing stops the forward movement and puts the climb value into flySpeed, whereas flying
    // puts its value into walkSpeed.
    EXPECT_FLOAT_EQ(b->walkSpeed, 0.0f);
    EXPECT_FLOAT_EQ(b->flySpeed, 6.0f);
    b->SetAnimationState("Fly");
    EXPECT_FLOAT_EQ(b->walkSpeed, 6.5f);
    b->walkSpeed = 3.0f;
    b->SetAnimationState("Walk");
    EXPECT_FLOAT_EQ(b->walkSpeed, 3.0f) << "walking keeps the speed the bridge set";
    // An unknown name must leave the speed as it was.
    b->SetAnimationState("Base");  // no such state for a rival
    EXPECT_FLOAT_EQ(b->walkSpeed, 3.0f);
}

}  // namespace
}  // namespace mf
