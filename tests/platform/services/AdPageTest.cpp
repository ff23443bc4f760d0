/*
 * Drives the local ad network and its page frame by frame and reads back the page's texts and the
 * network's callbacks. SetUp connects the network, the page and the listeners before Init; the
 * tests then show an ad, step the engine by sixtieths of a second and tap the close spot.
 * Callbacks land in `events` in the order they come, and taps that reach the game in
 * `world.clicks`. The last test removes the page and lets an ad run without it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/UiTestSupport.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/AdPage.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Text.h"

namespace mf::test {
namespace {

// The ad page on a 540×960 screen with a game button under it, the network in "always".
class AdPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = ServiceHub::Of(world.engine).LocalAds();
        LocalAdOptions o;
        AdNetworkSettings::Preset("always", 1, o);
        ads->SetOptions(o);
        page = AdPage::Install(world.engine);
        ads->interstitialClosed.Subscribe([this] { events.push_back("interstitialClosed"); });
        ads->rewardedRewarded.Subscribe(
            [this](const RewardedPlacement&) { events.push_back("rewarded"); });
        ads->rewardedClosed.Subscribe([this] { events.push_back("rewardedClosed"); });
        // The button fills the whole screen, so a tap the page lets through at any point shows up
        // in `world.clicks`.
        world.MakeButton("GameButton", {0.0f, 0.0f}, {540.0f, 960.0f});
        ads->Init("key", {AdUnit::Banner, AdUnit::RewardedVideo, AdUnit::Interstitial});
        ads->LoadInterstitial();
        // Gives the load time to finish: the first test needs a ready interstitial at once.
        world.Steps(2);
    }
    void TapClose() {
        // The point lies over the close spot and the game button alike, so the same tap tells
        // which of them is on top.
        world.Play(R"({"events": [{"frame": 1, "tap": [476, 856]}]})");
        world.Steps(4);
    }
    // What the page says: kind, countdown, hint.
    std::vector<std::string> Says() {
        return {page->kindText->text, page->countdownText->text, page->hintText->text};
    }

    UiWorld world;
    LocalAdMediation* ads = nullptr;
    AdPage* page = nullptr;
    std::vector<std::string> events;
};

TEST_F(AdPageTest, AnInterstitialCountsDownThenWaitsForTheClose) {
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    world.Steps(2);
    ASSERT_TRUE(page->IsShowing());
    EXPECT_EQ(Says(), (std::vector<std::string>{"AD", "3", "THE AD ENDS SOON"}));
    world.Steps(60 * 2);
    EXPECT_EQ(page->countdownText->text, "1");
    // Far past the countdown: while a page presents it, the ad does not end by itself.
    world.Steps(60 * 10);
    EXPECT_EQ(Says(), (std::vector<std::string>{"AD", "0", "CLOSE TO GO ON"}));
    EXPECT_EQ(ads->ShowingAd(), AdKind::Interstitial) << "open until the player closes it";
    TapClose();
    EXPECT_EQ(events, std::vector<std::string>{"interstitialClosed"});
    EXPECT_FALSE(page->IsShowing());
    EXPECT_FALSE(page->page->ActiveSelf());
    EXPECT_EQ(world.clicks, std::vector<std::string>{}) << "the game below felt no tap";
    TapClose();
    EXPECT_EQ(world.clicks, std::vector<std::string>{"GameButton"}) << "and does once it is gone";
}

TEST_F(AdPageTest, ARewardedVideoRewardsAtItsEndAndNotWhenClosedBefore) {
    ads->ShowRewardedVideo();
    world.Steps(60 * 2);
    EXPECT_EQ(Says(), (std::vector<std::string>{"REWARDED VIDEO", "4",
                                                "CLOSE NOW AND GET NO REWARD"}));
    // About 2 s in, before the reward is due, so `rewardedClosed` comes alone.
    TapClose();
    EXPECT_EQ(events, std::vector<std::string>{"rewardedClosed"});
    world.Steps(2);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    events.clear();
    ads->ShowRewardedVideo();
    world.Steps(60 * 6);
    EXPECT_EQ(Says(), (std::vector<std::string>{"REWARDED VIDEO", "0",
                                                "REWARD EARNED! CLOSE TO GO ON"}));
    EXPECT_EQ(events, std::vector<std::string>{"rewarded"});
    TapClose();
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "rewardedClosed"}));
    EXPECT_EQ(world.clicks, std::vector<std::string>{});
}

TEST_F(AdPageTest, ASecondInstallGivesTheSamePage) {
    EXPECT_EQ(AdPage::Install(world.engine), page);
    EXPECT_EQ(ads->Presenter(), page);
}

TEST_F(AdPageTest, WithoutItsPageAnAdClosesByItselfAfterItsLength) {
    // `page` is not used after this; the step lets the removal take effect before the presenter is
    // read.
    world.engine.Destroy(&page->Node());
    world.Steps(1);
    EXPECT_EQ(ads->Presenter(), nullptr);
    ads->ShowRewardedVideo();
    // 310 frames, about 5.17 s, without a tap: both events have to come from the network's own
    // clock.
    world.Steps(60 * 5 + 10);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "rewardedClosed"}));
}

}  // namespace
}  // namespace mf::test
