/*
 * Checks that a new parts-pick controller becomes the instance and resets the mode, and that a
 * game start leads to the countdown two seconds later. Time advances frame by frame on the test
 * engine.
 */
#include "assembly/PartsPick.h"

#include <gtest/gtest.h>

#include "race/RaceTestSupport.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

class PartsPickTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        game->currentLevel = 2;
        // Starting from another mode proves that the controller itself sets "common".
        PartsPick::mode = "epic";
        parts = SceneNode::Create("PartsPick")->AddComponent<PartsPick>();
        BuildLevel();
        Frame(FRAME);
    }
    PartsPick* parts = nullptr;
};

TEST_F(PartsPickTest, ANewControllerIsTheInstanceAndShowsTheCommonStrip) {
    EXPECT_EQ(PartsPick::Instance.get(), parts);
    EXPECT_EQ(PartsPick::mode, "common");
}

TEST_F(PartsPickTest, TheCharacterGoesToTheCountdownTwoSecondsAfterTheGameStarts) {
    const double start = engine.GameTime();
    parts->OnGameStarted();
    while (engine.GameTime() < start + 1.95) Frame(FRAME);
    // Shortly before the two seconds are up nothing may have changed yet, which rules out an early
    // start.
    EXPECT_NE(racer->state, "countdown");
    EXPECT_FALSE(hudScene->Shown("Countdown"));
    while (engine.GameTime() < start + 2.0 + FRAME) Frame(FRAME);
    EXPECT_EQ(racer->state, "countdown");
    EXPECT_TRUE(racer->mesh->ActiveSelf()) << "the racer's body shows";
    EXPECT_TRUE(hudScene->Shown("Countdown"));
    EXPECT_EQ(hudScene->Caption("Countdown"), "3");
}

}  // namespace
}  // namespace mf::test
