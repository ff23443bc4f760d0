#include <gtest/gtest.h>

#include <algorithm>

#include "FlowTestKit.h"
#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "platform/anim/Animation.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/ui/Image.h"
#include "screens/LuckyWheel.h"
#include "screens/SampleProjectSpinManager.h"
#include "ads/AdLoading.h"

namespace mf::test {
namespace {

// The lucky wheel and the ad-loading window of a shipped level, played by taps on their
// buttons where the HUD prefab draws them. The wheel is opened as the special head's tap opens
// it (the racer's input stops, the HUD opens the wheel).
class LuckyWheelFlow : public LevelFlow {
protected:
    void Open(int diamonds, bool videoReady) {
        Ads().Options().loadFailureProbability = videoReady ? 0.0 : 1.0;
        Ads().Options().rewardedLength = 1.0;
        Save s = PlayerAt(2);
        s.diamonds = diamonds;
        OpenGame(s);
        if (videoReady) {
            ASSERT_TRUE(RunUntil([&] { return Ads().IsRewardedVideoAvailable(); }, 5.0));
        }
        ASSERT_NE(Wheel(), nullptr);
        ASSERT_NE(Loading(), nullptr);
        ASSERT_FALSE(Shown(&Wheel()->Node())) << "hidden once the level has started";
        ASSERT_FALSE(Shown(&Loading()->Node()));
        Racer()->state = "";
        Hud().CallShowLuckyWheel();
        opened = engine.GameTime();
        ASSERT_TRUE(RunUntil([&] { return Shown(&Wheel()->spinButton->Node()); }, 1.0));
    }

    LuckyWheel* Wheel() { return Hud().luckyWheel->GetComponent<LuckyWheel>(); }
    SampleProjectSpinManager* Spinner() { return Wheel()->Controller(); }
    AdLoading* Loading() { return AdLoading::Instance.get(); }

    // A tap at the middle of a button of a window, which a player can see and press.
    ::testing::AssertionResult TapButton(Button* b) {
        if (!b || !b->Node().ActiveInHierarchy() || !b->interactable)
            return ::testing::AssertionFailure()
                   << (b ? b->Node().Name() : "none") << " cannot be pressed";
        return TapAt(MiddleOf(b->Node()));
    }
    // Runs until `seconds` after `since`.
    void RunTo(double since, double seconds) {
        while (engine.GameTime() < since + seconds - 1e-6) Frame(FRAME);
    }
    int DesignEvents(const std::string& id) {
        const auto& events = Hub().LocalAnalyticsClient()->QueuedEvents();
        return int(std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
            return e.kind == AnalyticsEvent::Kind::Design && e.id == id;
        }));
    }
    bool DiamondCounterShown() { return Shown(Hud().Label("DiamondsText")->Node().Parent()); }
    // The spin lands; its prize shows for 2 seconds, then the wheel goes.
    void ExpectPrizeThenClose() {
        ASSERT_TRUE(RunUntil([&] { return Spinner()->resultIndex >= 0; }, 10.0));
        const double stopped = engine.GameTime();
        const int won = Spinner()->resultIndex;
        EXPECT_EQ(Spinner()->ItemUnderPointer(), won) << "the prize is under the pointer";
        Animation* win = Wheel()->winAnimations[std::size_t(won)]->GetComponent<Animation>();
        EXPECT_TRUE(win && win->IsPlaying()) << "the win animation of part " << won;
        RunTo(stopped, 1.9);
        EXPECT_TRUE(Shown(&Wheel()->Node()));
        RunTo(stopped, 2.1);
        EXPECT_FALSE(Shown(&Wheel()->Node()));
        EXPECT_EQ(RacerState(), "pick") << "the assembly takes taps again";
        EXPECT_FALSE(DiamondCounterShown());
        EXPECT_TRUE(Shown(Hud().raritySlider.get()));
    }

    double opened = 0.0;
};

TEST_F(LuckyWheelFlow, TheWheelOpensWithItsSpinsAndTheDiamondCounterAndShowsCloseAfter2Seconds) {
    Open(12, true);
    EXPECT_TRUE(DiamondCounterShown());
    EXPECT_FALSE(Shown(Hud().raritySlider.get()));
    EXPECT_TRUE(Shown(&Wheel()->spinDiamondButton->Node()));
    RunTo(opened, 2.2);
    EXPECT_FALSE(Shown(&Wheel()->closeButton->Node()));
    RunTo(opened, 2.3);
    ASSERT_TRUE(TapButton(Wheel()->closeButton.get()));
    EXPECT_FALSE(Shown(&Wheel()->Node()));
    EXPECT_EQ(RacerState(), "pick");
    EXPECT_FALSE(DiamondCounterShown());
    EXPECT_TRUE(Shown(Hud().raritySlider.get()));
    EXPECT_EQ(Spinner()->chosenIndex, -1) << "no spin";
}

struct DiamondCase {
    int diamonds;
    bool spins;
};

class LuckyWheelDiamonds : public LuckyWheelFlow,
                           public ::testing::WithParamInterface<DiamondCase> {};

// Bought within the first 2 seconds: the close button never comes, the wheel closes itself.
TEST_P(LuckyWheelDiamonds, TenDiamondsBuyASpinAndNineDoNot) {
    Open(GetParam().diamonds, true);
    Button* buy = Wheel()->spinDiamondButton.get();
    EXPECT_EQ(buy->interactable, GetParam().spins);
    if (!GetParam().spins) return;
    ASSERT_TRUE(TapButton(buy));
    EXPECT_EQ(Singleton::Instance->diamonds, GetParam().diamonds - 10);
    EXPECT_EQ(ReadSave().diamonds, GetParam().diamonds - 10) << "saved at once";
    EXPECT_TRUE(Spinner()->isSpinning);
    EXPECT_FALSE(Wheel()->spinButton->interactable);
    EXPECT_FALSE(buy->interactable);
    EXPECT_FALSE(DiamondCounterShown());
    EXPECT_EQ(Ads().CallCount("ShowRewardedVideo"), 0u);
    ExpectPrizeThenClose();
    EXPECT_FALSE(Shown(&Wheel()->closeButton->Node())) << "never shown after a spin";
}

INSTANTIATE_TEST_SUITE_P(Prices, LuckyWheelDiamonds,
                         ::testing::Values(DiamondCase{9, false}, DiamondCase{10, true},
                                           DiamondCase{25, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.diamonds) + "Diamonds";
                         });

// One spin a level: a repeated report of the video spins no second prize, and a wheel opened
// again after its spin (no try part took the special head's place) can still be closed.
TEST_F(LuckyWheelFlow, AfterItsSpinTheWheelSpinsNoMoreAndOpenedAgainItCanBeClosed) {
    Open(10, true);
    ASSERT_TRUE(TapButton(Wheel()->spinDiamondButton.get()));
    ExpectPrizeThenClose();
    const int won = Spinner()->resultIndex;
    Hud().adRewardedState = "GetSpin";
    Hud().OnRewardedAdSuccess();
    Frame(FRAME);
    EXPECT_FALSE(Spinner()->isSpinning) << "a late or repeated report";
    EXPECT_EQ(Spinner()->resultIndex, won);

    Racer()->state = "";
    Hud().CallShowLuckyWheel();
    const double again = engine.GameTime();
    RunTo(again, 0.3);
    EXPECT_FALSE(Wheel()->spinButton->interactable);
    EXPECT_FALSE(Wheel()->spinDiamondButton->interactable);
    RunTo(again, 2.3);
    ASSERT_TRUE(TapButton(Wheel()->closeButton.get()));
    EXPECT_FALSE(Shown(&Wheel()->Node()));
    EXPECT_EQ(RacerState(), "pick");
}

// Seconds after the tap on SPIN with no video ready: the try-again caption and whether it can
// be pressed.
struct CountdownStep {
    double at;
    const char* caption;
    bool pressable;
};

const CountdownStep COUNTDOWN[] = {
    {0.25, "TRY AGAIN (5s)", false}, {1.25, "TRY AGAIN (4s)", false},
    {2.25, "TRY AGAIN (3s)", false}, {3.25, "TRY AGAIN (2s)", false},
    {4.25, "TRY AGAIN (1s)", false}, {5.15, "TRY AGAIN (1s)", false},
    {5.3, "TRY AGAIN", true},
};

TEST_F(LuckyWheelFlow, WithoutAVideoTheSpinCountsDownToTryAgainAndARetryRunsTheOfferAgain) {
    Open(0, false);
    ASSERT_TRUE(TapButton(Wheel()->spinButton.get()));
    const double tapped = engine.GameTime() - FRAME;  // the click came a frame before
    AdLoading& w = *Loading();
    ASSERT_TRUE(Shown(&w.Node())) << "the ad-loading window opens over the wheel";
    EXPECT_TRUE(Shown(&Wheel()->Node()));
    EXPECT_EQ(w.state, "GetSpin");
    EXPECT_TRUE(Shown(w.LoadingAd.get()));
    EXPECT_FALSE(Shown(w.NotReady.get()));
    EXPECT_EQ(DesignEvents("rv:failure:get_spin"), 1);
    EXPECT_FLOAT_EQ(w.loadingIcon->color.a, 1.0f);
    for (const CountdownStep& step : COUNTDOWN) {
        RunTo(tapped, step.at);
        EXPECT_EQ(w.showAdText->text, step.caption) << step.at << " s";
        EXPECT_EQ(w.showAdButton->interactable, step.pressable) << step.at << " s";
    }
    EXPECT_FLOAT_EQ(w.loadingIcon->color.a, 0.0f) << "the spinner goes once a retry is possible";

    // Still no video: the window says so and stays.
    ASSERT_TRUE(TapButton(w.showAdButton.get()));
    EXPECT_TRUE(Shown(&w.Node()));
    EXPECT_FALSE(Shown(w.LoadingAd.get()));
    EXPECT_TRUE(Shown(w.NotReady.get()));

    // A video comes: the retry runs the spin offer again, which shows it.
    Ads().Options().loadFailureProbability = 0.0;
    ASSERT_TRUE(RunUntil([&] { return Ads().IsRewardedVideoAvailable(); }, 10.0));
    ASSERT_TRUE(TapButton(w.showAdButton.get()));
    EXPECT_FALSE(Shown(&w.Node()));
    EXPECT_EQ(DesignEvents("rv:attempt:get_spin"), 2);
    EXPECT_EQ(DesignEvents("rv:show:get_spin"), 1);
    EXPECT_EQ(Ads().CallCount("ShowRewardedVideo"), 1u);
    EXPECT_EQ(Spinner()->chosenIndex, -1) << "nothing before the video is watched";
    // Watched to its end: the paid spin.
    ASSERT_TRUE(RunUntil([&] { return Spinner()->isSpinning; }, 5.0));
    EXPECT_FALSE(Wheel()->spinButton->interactable);
    ExpectPrizeThenClose();
}

TEST_F(LuckyWheelFlow, ClosingTheAdLoadingWindowDropsTheOfferAndLeavesTheWheelOpen) {
    Open(0, false);
    ASSERT_TRUE(TapButton(Wheel()->spinButton.get()));
    ASSERT_TRUE(TapButton(Loading()->closeButton.get()));
    EXPECT_FALSE(Shown(&Loading()->Node()));
    EXPECT_TRUE(Shown(&Wheel()->Node()));
    Ads().Options().loadFailureProbability = 0.0;
    Run(5.0, FRAME);
    EXPECT_EQ(Ads().CallCount("ShowRewardedVideo"), 0u);
    EXPECT_EQ(Spinner()->chosenIndex, -1);
    RunTo(opened, 2.3);
    ASSERT_TRUE(TapButton(Wheel()->closeButton.get())) << "the wheel's close button still works";
}

// A second offer while the countdown of the first still runs starts it afresh: one countdown,
// the button locked for the whole of the new one.
TEST_F(LuckyWheelFlow, ANewOfferRestartsTheCountdown) {
    Open(0, false);
    ASSERT_TRUE(TapButton(Wheel()->spinButton.get()));
    Run(3.0, FRAME);
    const double again = engine.GameTime();
    Loading()->ShowAdLoading("GetPet");
    EXPECT_EQ(Loading()->state, "GetPet");
    RunTo(again, 0.25);
    EXPECT_EQ(Loading()->showAdText->text, "TRY AGAIN (5s)");
    RunTo(again, 5.15);
    EXPECT_FALSE(Loading()->showAdButton->interactable)
        << "the first countdown would have freed it 2.2 s in";
    EXPECT_EQ(Loading()->showAdText->text, "TRY AGAIN (1s)");
    RunTo(again, 5.3);
    EXPECT_TRUE(Loading()->showAdButton->interactable);
    EXPECT_EQ(Loading()->showAdText->text, "TRY AGAIN");
}

// The whole way in by touch: the strip dragged until the special head is on the screen, a tap on
// it, 10 diamonds, and the part won stands in the special head's place to be tried.
TEST_F(LuckyWheelFlow, TheSpecialHeadOpensTheWheelAndThePartWonIsOfferedToTry) {
    Ads().Options().rewardedLength = 1.0;
    Save s = PlayerAt(2);
    s.diamonds = 10;
    OpenGame(s);
    Run(1.0, FRAME);
    PartsPick* parts = PartsPick::Instance.get();
    SceneNode* special = nullptr;
    if (parts)
        for (PartProperties* p : parts->Node().GetComponentsInChildren<PartProperties>(false))
            if (p->Node().Name().find("Special") != std::string::npos) special = &p->Node();
    if (!special) GTEST_SKIP() << "this level's assembly screen holds no special head";
    for (int drag = 0; drag < 6 && !TapWorld(*special); ++drag) {
        // Off the screen to the left: the strip is dragged to the right.
        glm::vec2 p(150, 450);
        Input().PointerDown(0, p);
        Frame(FRAME);
        for (int i = 0; i < 12; ++i) {
            p.x += 12;
            Input().PointerMove(0, p);
            Frame(FRAME);
        }
        Input().PointerUp(0, p);
        Run(2.0, FRAME);
    }
    ASSERT_TRUE(RunUntil([&] { return Shown(&Wheel()->spinDiamondButton->Node()); }, 1.0))
        << "the tap on the special head opens the wheel";
    EXPECT_EQ(RacerState(), "") << "the strip takes no taps while the wheel is open";
    ASSERT_TRUE(TapButton(Wheel()->spinDiamondButton.get()));
    EXPECT_FALSE(Shown(parts->spinReady.get())) << "one spin a level";
    ASSERT_TRUE(RunUntil([&] { return Spinner()->resultIndex >= 0; }, 10.0));
    const int won = Spinner()->resultIndex;
    SceneNode* tryPart = parts->shopParts[std::size_t(won)].get();
    ASSERT_NE(tryPart, nullptr);
    EXPECT_TRUE(tryPart->ActiveSelf()) << "store part " << won << " is there to try";
    EXPECT_FALSE(special->ActiveInHierarchy()) << "in the special head's place";
    ExpectPrizeThenClose();
    EXPECT_FALSE(Singleton::Instance->storePartsOwned[won]) << "tried, not owned";
}

}  // namespace
}  // namespace mf::test
