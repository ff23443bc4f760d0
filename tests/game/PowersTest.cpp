/*
 * Checks the Powers component on its own, without save data or other components. The fixture
 * builds a node, sets the scene flag and only then attaches the node to the engine, so start-up
 * code sees the flag as a level would give it. Two parameter tables then pin down the clamping of
 * the power values and the conversion of a value into waits.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/GameComponents.h"
#include "game/Powers.h"
#include "platform/core/Engine.h"

namespace mf {
namespace {

class PowersTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameComponents(); }
    // A level's Powers as its scene data sets it, brought to life.
    Powers* Create(bool usedSpeed = true) {
        auto node = std::make_unique<SceneNode>("Powers");
        Powers* p = node->AddComponent<Powers>();
        p->usedSpeed = usedSpeed;
        engine.AttachRoot(std::move(node));
        return p;
    }
    Engine engine;
};

TEST_F(PowersTest, SpeedAlwaysCountsOnceTheLevelIsRunning) {
    Powers* p = Create(/*usedSpeed=*/false);
    EXPECT_TRUE(p->usedSpeed);
    EXPECT_FALSE(p->usedScience) << "science counts only where the level says so";
    EXPECT_EQ(Powers::Instance.get(), p);
}

TEST_F(PowersTest, TheInstanceGoesWithItsLevel) {
    Powers* p = Create();
    engine.Destroy(&p->Node());
    // The instance is checked after a frame so that the destruction can go through.
    engine.Step(0.02f);
    EXPECT_FALSE(Powers::Instance);
}

struct ClampCase {
    float contribution;  // what the parts add to the base value
    float expected;
};

class PowersClamp : public PowersTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(PowersClamp, KeepsEveryValueWithinItsBounds) {
    Powers* p = Create();
    // The base value is 6.05 and the bounds are 5.05 and 8.05: adding 3 gives 9.05, cut to 8.05,
    // while adding 0.5 gives 6.55, which is kept.
    for (float* v :
         {&p->speedVal, &p->swimVal, &p->climbVal, &p->flyVal, &p->strongVal, &p->scienceVal})
        *v += GetParam().contribution;
    p->ClampPowers();
    for (float v : {p->speedVal, p->swimVal, p->climbVal, p->flyVal, p->strongVal, p->scienceVal})
        EXPECT_FLOAT_EQ(v, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Contributions, PowersClamp,
                         ::testing::Values(ClampCase{3.0f, 8.05f}, ClampCase{-2.0f, 5.05f},
                                           ClampCase{2.0f, 8.05f}, ClampCase{-1.0f, 5.05f},
                                           ClampCase{0.5f, 6.55f}, ClampCase{0.0f, 6.05f}));

struct WaitsCase {
    float value;
    int waits;
};

class PowersActionWaits : public ::testing::TestWithParam<WaitsCase> {};

TEST_P(PowersActionWaits, ShortenWithMorePower) {
    EXPECT_EQ(Powers::ActionWaits(GetParam().value), GetParam().waits);
}

// The waits follow a straight line from 33 at 5.05 to 13 at 8.05. The value 6.05 lies a third of
// the way along, where 33 - 6.67 = 26.33 is expected as 26.
INSTANTIATE_TEST_SUITE_P(Values, PowersActionWaits,
                         ::testing::Values(WaitsCase{8.05f, 13}, WaitsCase{5.05f, 33},
                                           WaitsCase{6.55f, 23}, WaitsCase{6.05f, 26},
                                           WaitsCase{7.55f, 16}));

}  // namespace
}  // namespace mf
