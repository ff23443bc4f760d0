#include "FlowTestKit.h"

#include <algorithm>

#include "ads/AdLoading.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/AdPage.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/LocalAnalytics.h"
#include "screens/GetWindow.h"

namespace mf::test {
namespace {

// The car window's video offer with the local ad network in each of its modes, played with a
// finger: in "never" no video ever comes and the ad-loading window takes the offer; in "always"
// a video is there at once and plays on the ad page, which the player closes.
class AdNetworkModesFlow : public LevelFlow {
protected:
    void UseMode(const char* mode) {
        const AdNetworkSettings s = AdNetworkSettings::Load(mode, 11, dataDir.string());
        ASSERT_EQ(s.problems, std::vector<std::string>{});
        ASSERT_TRUE(s.ApplyTo(Hub()));
    }
    // Opens the car window at car 2 and taps its video button once the window has sprung up.
    ::testing::AssertionResult TakeTheCarOffer() {
        GetWindow::currentCar = 2;
        Hud().ShowGetUI("GetCar");
        GetWindow& car = *Hud().getCar;
        RunUntil([] { return false; }, 0.6);
        if (!car.Node().ActiveInHierarchy())
            return ::testing::AssertionFailure() << "the car window did not open";
        return TapAt(MiddleOf(car.getButton->Node()));
    }
    std::vector<std::string> OfferEvents() {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : Hub().LocalAnalyticsClient()->QueuedEvents())
            if (e.kind == AnalyticsEvent::Kind::Design && e.id.rfind("rv:", 0) == 0)
                out.push_back(e.id);
        return out;
    }
    bool Owned() { return Singleton::Instance->carsOwned[2]; }
};

TEST_F(AdNetworkModesFlow, NeverNoVideoComesAndTheLoadingWindowTakesTheOffer) {
    UseMode("never");
    OpenGame(PlayerAt(6));
    Run(10.0, FRAME);
    ASSERT_FALSE(Ads().IsRewardedVideoAvailable());
    ASSERT_TRUE(TakeTheCarOffer());
    EXPECT_EQ(OfferEvents(),
              (std::vector<std::string>{"rv:attempt:get_car:2", "rv:failure:get_car:2"}));
    ASSERT_NE(AdLoading::Instance.get(), nullptr);
    AdLoading& loading = *AdLoading::Instance;
    EXPECT_TRUE(loading.Node().ActiveInHierarchy());
    EXPECT_FALSE(Ads().ShowingAd());
    // Try again once the countdown allows it: still nothing, the window says so and stays.
    ASSERT_TRUE(RunUntil([&] { return loading.showAdButton->interactable; }, 6.0));
    ASSERT_TRUE(TapAt(MiddleOf(loading.showAdButton->Node())));
    EXPECT_TRUE(loading.Node().ActiveInHierarchy());
    EXPECT_TRUE(loading.NotReady->ActiveSelf());
    EXPECT_FALSE(Owned());
}

TEST_F(AdNetworkModesFlow, AlwaysTheVideoIsThereAtOnceAndPlaysToItsEndWithoutAPage) {
    UseMode("always");
    OpenGame(PlayerAt(6));
    ASSERT_TRUE(Ads().IsRewardedVideoAvailable()) << "ready when the level opened";
    ASSERT_TRUE(TakeTheCarOffer());
    EXPECT_EQ(OfferEvents(),
              (std::vector<std::string>{"rv:attempt:get_car:2", "rv:show:get_car:2"}));
    EXPECT_EQ(Ads().ShowingAd(), AdKind::RewardedVideo);
    // Headless, the video closes by itself after its length and the reward reaches the HUD.
    const double length = Ads().Options().rewardedLength;
    Run(length - 0.5, FRAME);
    EXPECT_FALSE(Owned()) << "not before the video ends";
    ASSERT_TRUE(RunUntil([&] { return !Ads().ShowingAd(); }, 1.0));
    EXPECT_TRUE(Owned());
    EXPECT_TRUE((*ReadSave().carsOwned)[2]);
}

// The ad page of the window run, on a headless game: its close button is pressed like any
// other, at its place on the screen.
struct PageCase {
    const char* name;
    double watched;  // seconds before the close button is tapped; the video plays 5
    bool granted;
};

class AdPageFlow : public AdNetworkModesFlow, public ::testing::WithParamInterface<PageCase> {};

TEST_P(AdPageFlow, ARewardedVideoClosedEarlyGrantsNothing) {
    UseMode("always");
    AdPage* page = AdPage::Install(engine);
    ASSERT_NE(page, nullptr);
    OpenGame(PlayerAt(6));
    ASSERT_TRUE(TakeTheCarOffer());
    ASSERT_TRUE(page->IsShowing());
    EXPECT_TRUE(page->page->ActiveInHierarchy()) << "kept across the level's loading";
    EXPECT_EQ(page->kindText->text, "REWARDED VIDEO");
    Frame(FRAME);
    EXPECT_EQ(page->countdownText->text, "5");
    Run(GetParam().watched, FRAME);
    // The reward comes when the video has played to its end, not with the close.
    EXPECT_EQ(Owned(), GetParam().granted);
    ASSERT_TRUE(TapAt(MiddleOf(page->closeButton->Node())));
    EXPECT_FALSE(Ads().ShowingAd());
    EXPECT_FALSE(page->page->ActiveSelf());
    Run(0.5, FRAME);
    EXPECT_EQ(Owned(), GetParam().granted);
    const Save saved = ReadSave();
    EXPECT_EQ(saved.carsOwned && (*saved.carsOwned)[2], GetParam().granted);
}

INSTANTIATE_TEST_SUITE_P(Flows, AdPageFlow,
                         ::testing::Values(PageCase{"AfterOneSecond", 1.0, false},
                                           PageCase{"JustBeforeTheEnd", 4.7, false},
                                           PageCase{"AfterTheEnd", 5.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
