#include <gtest/gtest.h>

#include "FlowTestKit.h"
#include "ads/IronsourceAdvertisementSystem.h"
#include "platform/anim/Animation.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/StoreReview.h"

namespace mf::test {
namespace {

// A race lasts well under this on every level, powers or none.
constexpr double RACE_TIME = 180.0;

class LevelFlowTest : public LevelFlow {
protected:
    // Puts a part on, taps play and runs until the racer runs.
    void StartRace() {
        ASSERT_TRUE(WearPreviewedPart());
        ASSERT_TRUE(Tap("TapToPlayButton"));
        ASSERT_TRUE(RunUntil([&] { return RacerState() == "race"; }, 10.0)) << RacerState();
    }
    // Runs until the HUD of a newly opened scene `scene` is set up.
    bool ReopenedAs(const HUD* before, const std::string& scene) {
        return RunUntil([&] { return HUD::Instance.get() != before && HUDReady(scene); }, 5.0);
    }
};

TEST_F(LevelFlowTest, TapToPlayCountsDownThreeTwoOneThenTheRacerRuns) {
    OpenGame(PlayerAt(2));
    EXPECT_EQ(Hud().state, "Menu");
    EXPECT_EQ(Caption("CurrentLevelText"), "2");
    EXPECT_EQ(Caption("NextLevelText"), "3");
    EXPECT_FALSE(LabelShown("Countdown"));

    ASSERT_TRUE(WearPreviewedPart());
    ASSERT_TRUE(Tap("TapToPlayButton"));
    EXPECT_EQ(Hud().state, "IG");
    EXPECT_FALSE(Pressable("TapToPlayButton")) << "the play button leaves with the tap";
    EXPECT_FALSE(Shown(Hud().raritySlider.get()));
    EXPECT_FALSE(Shown(Hud().propertiesObj.get()));

    // The character's start, then the countdown: each step a second, the racer still waiting.
    ASSERT_TRUE(RunUntil([&] { return LabelShown("Countdown"); }, 3.0));
    for (const char* step : {"3", "2", "1"}) {
        ASSERT_TRUE(RunUntil([&] { return Caption("Countdown") == step; }, 1.1)) << step;
        EXPECT_NE(RacerState(), "race") << step;
    }
    ASSERT_TRUE(RunUntil([&] { return Caption("Countdown") == "冲鸭!"; }, 1.1));
    EXPECT_EQ(RacerState(), "race");
    EXPECT_TRUE(Shown(Hud().progress->Node().Parent())) << "the progress bar is up for the race";

    const float startZ = Racer()->Node().Position().z;
    ASSERT_TRUE(RunUntil([&] { return !LabelShown("Countdown"); }, 1.1));
    EXPECT_TRUE(Shown(Hud().Label("MoneyText")->Node().Parent())) << "the coin counter";
    Run(1.0, FRAME);
    EXPECT_GT(Racer()->Node().Position().z, startZ + 3.0f) << "the racer runs on by itself";
}

TEST_F(LevelFlowTest, AfterAGameOverTryAgainReopensTheSameLevel) {
    OpenGame(PlayerAt(3));
    StartRace();
    // A rival's finish ends the player's race so.
    Racer()->GameOver();
    EXPECT_EQ(Hud().state, "GameOver");
    EXPECT_TRUE(Shown(Hud().gameOver.get()));
    ASSERT_TRUE(RunUntil([&] { return Pressable("TapToPlayButton") != nullptr; }, 2.0));
    EXPECT_EQ(Caption("TapToPlayText"), "TRY AGAIN");
    EXPECT_EQ(ReadSave().currentLevel, 3);

    const HUD* before = HUD::Instance.get();
    ASSERT_TRUE(Tap("TapToPlayButton"));
    EXPECT_TRUE(Shown(Hud().transition.get())) << "the level fades out";
    ASSERT_TRUE(ReopenedAs(before, "Level3")) << engine.SceneName();
    EXPECT_EQ(Hud().state, "Menu");
    EXPECT_EQ(Caption("CurrentLevelText"), "3");
    EXPECT_TRUE(Pressable("TapToPlayButton"));
}

TEST_F(LevelFlowTest, ALevelCompleteIsSavedBeforeItsScreenAndPlayOpensTheNextLevel) {
    OpenGame(PlayerAt(2));
    // With the best parts the player owns, ahead of the rivals.
    ASSERT_TRUE(StartWithBestParts());
    // Over the finish and into the base, where the done button ends the level.
    ASSERT_TRUE(RunUntil([&] { return Pressable("DoneButton") != nullptr; }, RACE_TIME))
        << "the racer did not reach the base: " << RacerState() << " (" << Hud().state << ") at z "
        << Racer()->Node().Position().z;
    EXPECT_EQ(ReadSave().currentLevel, 2);
    ASSERT_TRUE(Tap("DoneButton"));
    EXPECT_EQ(Hud().state, "Finish");
    ASSERT_TRUE(Shown(Hud().levelFinished.get()));
    EXPECT_EQ(ReadSave().currentLevel, 3) << "saved by the time the end screen shows";

    ASSERT_TRUE(RunUntil([&] { return Pressable("TapToPlayButton") != nullptr; }, 3.0));
    EXPECT_EQ(Caption("TapToPlayText"), "下一关");
    const HUD* before = HUD::Instance.get();
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(ReopenedAs(before, "Level3")) << engine.SceneName();
    EXPECT_EQ(Caption("CurrentLevelText"), "3");
    EXPECT_EQ(Caption("NextLevelText"), "4");
    EXPECT_EQ(Hud().state, "Menu");
}

// The packet a level opens with can be declined: a moment after the packet shows, the packet
// offer brings up "ONE MORE" and "NO, THANKS", and a tap on "NO, THANKS" declines it.
TEST_F(LevelFlowTest, APacketClosedUnopenedReopensTheLevelWithoutItAndWithAnInterstitialDue) {
    Save s = PlayerAt(4);
    s.showPacket = true;
    s.disableAds = false;
    OpenGame(s);
    ASSERT_TRUE(RunUntil([&] { return RacerState() == "packet"; }, 2.0)) << RacerState();
    SceneNode* root = &Hud().Node();
    while (root->Parent()) root = root->Parent();
    SceneNode* offer = root->FindDeep("PacketOffer");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(RunUntil([&] { return offer->ActiveInHierarchy() && offer->LocalScale().x >= 1.0f; }, 3.0))
        << "the offer comes by itself while the packet waits";
    ASSERT_TRUE(Pressable("ClosePacket"));
    EXPECT_TRUE(Pressable("GetPacket"));

    // An interstitial ready and the interval since the last one long past.
    Singleton& game = *Singleton::Instance;
    ASSERT_TRUE(game.adManager);
    game.adManager->lastInter = game.adManager->INTER_TIME + 10.0f;
    ASSERT_TRUE(RunUntil([&] { return Ads().IsInterstitialReady(); }, 5.0));
    EXPECT_FALSE(game.showInterstitial);
    const std::size_t shown = Ads().CallCount("ShowInterstitial");

    const HUD* before = HUD::Instance.get();
    ASSERT_TRUE(Tap("ClosePacket"));
    EXPECT_TRUE(game.showInterstitial) << "due at the level's opening";
    EXPECT_TRUE(game.skipPack);
    EXPECT_FALSE(ReadSave().showPacket) << "saved before the level reopens";
    EXPECT_EQ(ReadSave().currentLevel, 4);
    ASSERT_TRUE(ReopenedAs(before, "Level4")) << engine.SceneName();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), shown + 1);
    EXPECT_EQ(Ads().ShowingAd(), AdKind::Interstitial);
    EXPECT_FALSE(game.showInterstitial) << "used up by the opening";
    ASSERT_TRUE(RunUntil([&] { return !Ads().ShowingAd(); },
                         Ads().Options().interstitialLength + 2.0));
    Run(0.5, FRAME);
    EXPECT_EQ(Caption("CurrentLevelText"), "4");
    EXPECT_EQ(RacerState(), "pick") << "no packet this time";
    EXPECT_EQ(Hud().state, "Menu");
}

// The packet a level opens with, dragged open: on level 2 the game asks for a rating where the
// store can take one and shows an interstitial where it cannot; later levels show the
// interstitial (ready, and the interval since the last one past).
struct PacketAdCase {
    const char* name;
    int level;
    bool reviewSupported;
    int reviews;
    bool interstitial;
};

class PacketOpenedFlow : public LevelFlowTest, public ::testing::WithParamInterface<PacketAdCase> {};

TEST_P(PacketOpenedFlow, TheOpenedPacketAsksForARatingOnLevelTwoAndOtherwiseForAnInterstitial) {
    const PacketAdCase& c = GetParam();
    LocalStoreReview& review = *Hub().LocalReview();
    review.SetSupported(c.reviewSupported);
    Save s = PlayerAt(c.level);
    s.showPacket = true;
    s.disableAds = false;
    OpenGame(s);
    ASSERT_TRUE(RunUntil([&] { return RacerState() == "packet"; }, 2.0)) << RacerState();
    Singleton& game = *Singleton::Instance;
    game.adManager->lastInter = game.adManager->INTER_TIME + 10.0f;
    ASSERT_TRUE(RunUntil([&] { return Ads().IsInterstitialReady(); }, 5.0));

    // The flaps dragged open left to right, as often as it takes.
    const float w = float(Screen::width), h = float(Screen::height);
    for (int i = 0; i < 6 && RacerState() == "packet"; ++i) {
        const glm::vec2 from{0.15f * w, 0.45f * h}, to{0.85f * w, 0.45f * h};
        Input().PointerDown(0, from);
        Frame(FRAME);
        for (int k = 1; k <= 40; ++k) {
            Input().PointerMove(0, glm::mix(from, to, float(k) / 40.0f));
            Frame(FRAME);
        }
        Input().PointerUp(0, to);
        Frame(FRAME);
    }
    ASSERT_EQ(RacerState(), "newParts");
    EXPECT_EQ(review.Requests(), 0);
    EXPECT_FALSE(Ads().ShowingAd());
    ASSERT_TRUE(RunUntil([&] { return RacerState() == "pick"; }, 8.0)) << RacerState();
    Frame(FRAME);
    EXPECT_EQ(review.Requests(), c.reviews);
    EXPECT_EQ(Ads().ShowingAd() == AdKind::Interstitial, c.interstitial);
    EXPECT_TRUE(Shown(Hud().raritySlider.get())) << "the assembly is up";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PacketOpenedFlow,
    ::testing::Values(PacketAdCase{"SecondLevelOnAPhone", 2, true, 1, false},
                      PacketAdCase{"SecondLevelOnADesktop", 2, false, 0, true},
                      PacketAdCase{"ThirdLevelOnAPhone", 3, true, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand that points at the play button belongs to the first level's tutorial.
struct TutorialCase {
    const char* name;
    int level;
    bool tutorial;
};

class PlayTutorialFlow : public LevelFlowTest,
                         public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(PlayTutorialFlow, ThePlayButtonsHintShowsOnlyOnTheFirstLevel) {
    const TutorialCase& c = GetParam();
    OpenGame(PlayerAt(c.level));
    SceneNode& play = Hud().RegisteredButton("TapToPlayButton")->Node();
    Animation* hint = play.FindInChildrenWithWord<Animation>("Tutorial", true);
    ASSERT_NE(hint, nullptr) << "the prefab holds the hint on every level";
    EXPECT_FALSE(Shown(&hint->Node()));
    if (c.tutorial) {
        EXPECT_FALSE(Pressable("TapToPlayButton")) << "hidden until both tutorial parts are on";
        // The assembly reports the strong body and the sport legs on the character.
        SceneNode* holder = SceneNode::Create("MoveObject");
        SceneNode* body = SceneNode::Create("StrongBody", holder);
        SceneNode* legs = SceneNode::Create("SportLegs", holder);
        Hud().OnStrongBodyPickedEnd(body, legs);
    } else {
        ASSERT_TRUE(WearPreviewedPart());
    }
    Frame(FRAME);
    EXPECT_EQ(Shown(&hint->Node()), c.tutorial);
    EXPECT_EQ(hint->IsPlaying(), c.tutorial);
    ASSERT_TRUE(Tap("TapToPlayButton"));
    EXPECT_EQ(Hud().state, "IG");
    EXPECT_FALSE(Shown(&hint->Node()));
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayTutorialFlow,
                         ::testing::Values(TutorialCase{"FirstLevel", 1, true},
                                           TutorialCase{"SecondLevel", 2, false},
                                           TutorialCase{"ThirtyFirstLevel", 31, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
