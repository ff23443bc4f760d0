/*
 * Opens the pet window, the car window and the end-of-level reward panel in the loaded game and
 * checks what each offer gives and when. A test builds a save for some level, opens the game on
 * it, has the HUD show the panel and then works the buttons. Results are read from the manager's
 * fields, the save file and the racer's state.
 */
#include "FlowTestKit.h"

#include "platform/services/LocalAdMediation.h"
#include "screens/GetWindow.h"
#include "screens/PickWindow.h"
#include "screens/Reward.h"

namespace mf::test {
namespace {

// The offers of the shipped HUD, taken with a finger on their buttons: the pet window's
// diamond and video buttons, the car window's video, and the reward panel's cross.
class OffersFlow : public LevelFlow {
protected:
    ::testing::AssertionResult TapNode(SceneNode* node) {
        if (!node || !node->ActiveInHierarchy())
            return ::testing::AssertionFailure() << "the button is not on the screen";
        // A player taps once the window has sprung up.
        RunUntil([] { return false; }, 0.6);
        // The middle is worked out after the wait, so it is where the button stands once the 0.6
        // seconds are over.
        return TapAt(MiddleOf(*node));
    }
    Singleton& Game() { return *Singleton::Instance; }
};

struct PetBuyCase {
    int diamonds;
    bool buys;
};

class PetWindowFlow : public OffersFlow, public ::testing::WithParamInterface<PetBuyCase> {};

TEST_P(PetWindowFlow, TenDiamondsBuyAPetAndNineDoNot) {
    Save s = PlayerAt(5);
    s.diamonds = GetParam().diamonds;
    OpenGame(s);
    Hud().ShowGetUI("GetPets");
    PickWindow& pets = *Hud().animals;
    ASSERT_TRUE(pets.Node().ActiveInHierarchy());
    SceneNode* buy = &pets.getButtons[4]->Node();
    // The button is picked by index, so its name is checked first: the sums below hold only for
    // one that takes diamonds.
    ASSERT_NE(buy->Name().find("Diamonds"), std::string::npos) << "the bottom row pays";
    ASSERT_TRUE(TapNode(buy));
    EXPECT_EQ(Game().petsOwned[4], GetParam().buys);
    EXPECT_EQ(Game().diamonds, GetParam().buys ? GetParam().diamonds - 10 : GetParam().diamonds);
    EXPECT_EQ(buy->ActiveSelf(), !GetParam().buys) << "a bought pet's button goes";
    EXPECT_EQ(pets.locked[4]->Node().ActiveSelf(), !GetParam().buys);
    EXPECT_TRUE(pets.Node().ActiveInHierarchy()) << "the window stays open";
    // Zero fits because the buying case starts with exactly the price, 10 - 10; a case with 12
    // diamonds would have to expect 2 here.
    EXPECT_EQ(ReadSave().diamonds, GetParam().buys ? 0 : GetParam().diamonds);
    ASSERT_TRUE(TapNode(&pets.closeButton->Node()));
    EXPECT_FALSE(pets.Node().ActiveInHierarchy());
    EXPECT_EQ(RacerState(), "base");
}

INSTANTIATE_TEST_SUITE_P(Flows, PetWindowFlow,
                         ::testing::Values(PetBuyCase{10, true}, PetBuyCase{9, false}),
                         [](const auto& info) { return std::to_string(info.param.diamonds); });

TEST_F(OffersFlow, TheCarWindowsVideoGivesTheCarOnlyWhenItHasPlayedToItsEnd) {
    OpenGame(PlayerAt(6));
    ASSERT_TRUE(RunUntil([&] { return Ads().IsRewardedVideoAvailable(); }, 5.0));
    // This static index tells the window which car to offer, so it is set before the window is
    // shown; carsOwned is read at the same 2 below.
    GetWindow::currentCar = 2;
    Hud().ShowGetUI("GetCar");
    GetWindow& car = *Hud().getCar;
    ASSERT_TRUE(TapNode(&car.getButton->Node()));
    EXPECT_EQ(Ads().ShowingAd(), AdKind::RewardedVideo);
    EXPECT_FALSE(Game().carsOwned[2]);
    ASSERT_TRUE(RunUntil([&] { return !Ads().ShowingAd(); }, Ads().Options().rewardedLength + 2));
    EXPECT_TRUE(Game().carsOwned[2]);
    EXPECT_TRUE((*ReadSave().carsOwned)[2]);
    EXPECT_FALSE(car.Node().ActiveInHierarchy());
    EXPECT_EQ(RacerState(), "base");
}

TEST_F(OffersFlow, TheRewardPanelsCrossOpensTheNextLevelHalfWayToThePacket) {
    OpenGame(PlayerAt(2));
    Hud().LevelFinished();
    ASSERT_TRUE(RunUntil(
        [&] { return Pressable("CloseRewardButton") && Caption("PercentText") == "50%"; }, 3.0));
    // Half a bar earns nothing: index 2 is still the next to unlock, and its flag is still false
    // once Level3 is open.
    EXPECT_EQ(Game().nextUnlock, 2);
    ASSERT_TRUE(Tap("CloseRewardButton"));
    ASSERT_TRUE(RunUntil([&] { return HUDReady("Level3"); }, 3.0));
    EXPECT_FALSE(Game().packetsUnlocked[2]) << "the first level's packet came from level 1";
}

TEST_F(OffersFlow, AFullBarUnlocksThePacketAndTheNextLevelOpensWithIt) {
    OpenGame(PlayerAt(1));
    Racer()->state = "";
    Hud().LevelFinished();
    // The caption becomes "打开" (open) when the bar has earned the packet, so the unlock and the
    // save are read only after it.
    ASSERT_TRUE(RunUntil([&] { return Caption("TapToPlayText") == "打开"; }, 4.0));
    EXPECT_TRUE(Game().packetsUnlocked[2]);
    EXPECT_TRUE(ReadSave().showPacket);
    EXPECT_FALSE(Pressable("CloseRewardButton"));
    Hud().OnTapToPlayPressed();
    ASSERT_TRUE(RunUntil([&] { return HUDReady("Level2"); }, 3.0));
    EXPECT_EQ(RacerState(), "packet") << "the level opens with the packet";
}

}  // namespace
}  // namespace mf::test
