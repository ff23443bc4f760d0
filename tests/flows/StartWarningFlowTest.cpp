/*
 * Checks the ways out of the start warning: play anyway, close and auto-equip. Each test puts on
 * the previewed part and taps play, which brings up the warning while the HUD stays in "Menu"; the
 * button tapped there then decides whether the HUD reaches "IG" at once, after a delay, or on a
 * second tap of play.
 */
#include <gtest/gtest.h>

#include "FlowTestKit.h"
#include "screens/GetWindow.h"

namespace mf::test {
namespace {

// The start warning of the real levels, met by a player whose parts leave the level's powers
// weak (every bar at its start), through touches on the real buttons.
class StartWarningFlow : public LevelFlow {
protected:
    void SetUp() override {
        LevelFlow::SetUp();
        // The flag is static, so it is set for each test, whatever an earlier one left in it.
        HUD::abShowWarning = true;
    }
    // A name that is not found also counts as not shown, so a misspelt one would pass where an
    // icon is expected to be absent.
    bool IconShown(const std::string& name) {
        SceneNode* icon = Hud().warning->Node().FindDeep(name);
        return icon && icon->ActiveInHierarchy();
    }
};

TEST_F(StartWarningFlow, TheFirstTapWarnsOfTheWeakPowersAndPlayAnywayStarts) {
    OpenGame(PlayerAt(2));
    ASSERT_TRUE(WearPreviewedPart());
    ASSERT_TRUE(Tap("TapToPlayButton"));
    EXPECT_TRUE(WarningUp());
    EXPECT_EQ(Hud().state, "Menu");
    EXPECT_EQ(RacerState(), "") << "the strip waits";
    for (const char* needed : {"ObstacleSpeed", "ObstacleSwim"}) EXPECT_TRUE(IconShown(needed)) << needed;
    for (const char* other : {"ObstacleClimb", "ObstacleFly", "ObstacleStrong", "ObstacleSmart"})
        EXPECT_FALSE(IconShown(other)) << other << ": the second level has pools alone";

    ASSERT_TRUE(TapWarning(Hud().warning->getButton));
    EXPECT_FALSE(WarningUp());
    EXPECT_EQ(Hud().state, "IG");
    EXPECT_TRUE(RunUntil([&] { return RacerState() == "race"; }, 10.0)) << RacerState();
}

TEST_F(StartWarningFlow, ClosedOnceTheWarningStaysAwayAndTheNextTapStarts) {
    OpenGame(PlayerAt(3));
    ASSERT_TRUE(WearPreviewedPart());
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(WarningUp());
    ASSERT_TRUE(TapWarning(Hud().warning->closeButton));
    EXPECT_FALSE(WarningUp());
    EXPECT_EQ(RacerState(), "pick");
    EXPECT_EQ(Hud().state, "Menu");
    ASSERT_TRUE(Tap("TapToPlayButton"));
    EXPECT_FALSE(WarningUp());
    EXPECT_EQ(Hud().state, "IG");
}

TEST_F(StartWarningFlow, AutoEquipStartsTheRaceASecondLater) {
    OpenGame(PlayerAt(2));
    ASSERT_TRUE(WearPreviewedPart());
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(TapWarning(Hud().warning->getDiamondButton));
    EXPECT_FALSE(WarningUp());
    EXPECT_EQ(Hud().state, "Menu");
    EXPECT_FALSE(Pressable("TapToPlayButton"));
    // The limit leaves a tenth of a second over the one-second delay; the racer's own start gets a
    // separate, longer wait.
    EXPECT_TRUE(RunUntil([&] { return Hud().state == "IG"; }, 1.1));
    EXPECT_TRUE(RunUntil([&] { return RacerState() == "race"; }, 10.0)) << RacerState();
}

}  // namespace
}  // namespace mf::test
