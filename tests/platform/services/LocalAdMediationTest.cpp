/*
 * Drives LocalAdMediation through simulated time and checks which events it raises, in which order
 * and when. A test starts the client with Init, requests or shows an ad, and then moves time on
 * with Advance, which is where the resulting events are delivered. EventLog subscribes to the
 * client and turns its events into a list of names. Fixed options take the chance out of loading,
 * so most tests can compare exact lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/LocalAdMediation.h"

namespace mf {
namespace {

// Every event the client raises, by name, in order.
struct EventLog {
    std::vector<std::string> names;
    std::vector<ImpressionData> impressions;
    std::vector<int> errorCodes;

    // The handlers keep a pointer to this log, so it must not move or go away while the client
    // raises events.
    explicit EventLog(AdMediation& ads) {
        // Makes a handler that appends a fixed name. Only the pointer is kept, which works because
        // the names passed in are string literals.
        auto note = [this](const char* name) { return [this, name] { names.push_back(name); }; };
        auto noteError = [this](const char* name) {
            return [this, name](const AdError& e) {
                names.push_back(name);
                errorCodes.push_back(e.code);
            };
        };
        ads.bannerLoaded.Subscribe(note("bannerLoaded"));
        ads.bannerLoadFailed.Subscribe(noteError("bannerLoadFailed"));
        ads.interstitialReady.Subscribe(note("interstitialReady"));
        ads.interstitialLoadFailed.Subscribe(noteError("interstitialLoadFailed"));
        ads.interstitialOpened.Subscribe(note("interstitialOpened"));
        ads.interstitialShowSucceeded.Subscribe(note("interstitialShowSucceeded"));
        ads.interstitialShowFailed.Subscribe(noteError("interstitialShowFailed"));
        ads.interstitialClosed.Subscribe(note("interstitialClosed"));
        ads.rewardedOpened.Subscribe(note("rewardedOpened"));
        ads.rewardedStarted.Subscribe(note("rewardedStarted"));
        ads.rewardedEnded.Subscribe(note("rewardedEnded"));
        ads.rewardedRewarded.Subscribe(
            [this](const RewardedPlacement&) { names.push_back("rewardedRewarded"); });
        ads.rewardedClosed.Subscribe(note("rewardedClosed"));
        ads.rewardedAvailabilityChanged.Subscribe(
            [this](bool a) { names.push_back(a ? "available" : "unavailable"); });
        ads.rewardedShowFailed.Subscribe(noteError("rewardedShowFailed"));
        // The data may be null. The event is then still noted, but nothing is added to
        // impressions.
        ads.impressionDataReady.Subscribe([this](const ImpressionData* d) {
            names.push_back("impression");
            if (d) impressions.push_back(*d);
        });
    }
    void Clear() {
        names.clear();
        impressions.clear();
        errorCodes.clear();
    }
};

// Equal lower and upper delays leave nothing to chance, and a failure share of 0 or 1 decides the
// outcome outright. A lifetime of 0 keeps expiry out of the tests that don't set one.
LocalAdOptions Fixed(double loadDelay, double failure) {
    LocalAdOptions o;
    o.minLoadDelay = o.maxLoadDelay = loadDelay;
    o.loadFailureProbability = failure;
    o.missingRevenueProbability = 0.0;
    o.rewardedLifetime = 0.0;
    return o;
}

const std::vector<AdUnit> ALL_UNITS = {AdUnit::Banner, AdUnit::RewardedVideo, AdUnit::Interstitial};

class LocalAdMediationTest : public ::testing::Test {
protected:
    // Advances in small steps, as a game loop would. The 1e-9 absorbs rounding: nine steps of 0.1
    // add up to slightly less than 0.9, and without the margin Run(0.9) would take a tenth step
    // and reach 1.0.
    void Run(double seconds, double dt = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += dt) ads.Advance(dt);
    }
    // Must be declared before log, which subscribes to it on construction.
    LocalAdMediation ads{Fixed(1.0, 0.0)};
    EventLog log{ads};
};

TEST_F(LocalAdMediationTest, AnInterstitialIsReadyOnlyAfterItsLoadDelay) {
    ads.Init("key", ALL_UNITS);
    ads.LoadInterstitial();
    Run(0.9);
    EXPECT_FALSE(ads.IsInterstitialReady());
    Run(0.1);
    EXPECT_TRUE(ads.IsInterstitialReady());
    // Counts one name instead of comparing the whole list, because the rewarded video that loads
    // by itself also leaves a line.
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "interstitialReady"), 1);
}

TEST_F(LocalAdMediationTest, EventsNeverArriveInsideTheCallThatCausedThem) {
    ads.Init("key", ALL_UNITS);
    log.Clear();
    ads.ShowInterstitial();  // nothing loaded
    EXPECT_TRUE(log.names.empty());
    // Lets no time pass; it only delivers the events that are waiting.
    ads.Advance(0.0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"interstitialShowFailed"}));
    EXPECT_EQ(log.errorCodes, (std::vector<int>{LocalAdMediation::NO_ADS_TO_SHOW}));
}

TEST_F(LocalAdMediationTest, LoadsFailAsOftenAsTheFailureShareSays) {
    // Set before Init, since Init already starts loading a rewarded video.
    ads.Options().loadFailureProbability = 1.0;
    ads.Init("key", ALL_UNITS);
    log.Clear();
    ads.LoadInterstitial();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    Run(1.0);
    // Both loads fail after the same delay, so the order is that of the requests. The rewarded
    // video that loads by itself adds no line when it fails.
    EXPECT_EQ(log.names, (std::vector<std::string>{"interstitialLoadFailed", "bannerLoadFailed"}));
    EXPECT_EQ(log.errorCodes,
              (std::vector<int>{LocalAdMediation::NO_FILL, LocalAdMediation::NO_FILL}));
    EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST_F(LocalAdMediationTest, NothingLoadsBeforeTheClientIsStartedWithAKey) {
    ads.Init("", ALL_UNITS);  // refused: no key
    ads.LoadInterstitial();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    // Without a started client the errors arrive at the next Advance; they don't wait for the load
    // delay.
    ads.Advance(0.0);
    EXPECT_EQ(log.errorCodes, (std::vector<int>{LocalAdMediation::NOT_INITIALIZED,
                                                LocalAdMediation::NOT_INITIALIZED}));
    EXPECT_FALSE(ads.IsInitialized());
}

TEST_F(LocalAdMediationTest, AShownInterstitialRaisesItsEventsInOrderAndMustBeLoadedAgain) {
    ads.Init("key", ALL_UNITS);
    ads.LoadInterstitial();
    Run(1.0);
    log.Clear();
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady()) << "used up by showing it";
    // The ad counts as showing only once this Advance has opened it, whereas its readiness was
    // gone as soon as the show was requested.
    ads.Advance(0.0);
    EXPECT_EQ(ads.ShowingAd(), AdKind::Interstitial);
    // The extra 0.1 carries the time past the end of the ad, so the closing event is included.
    Run(ads.Options().interstitialLength + 0.1);
    EXPECT_EQ(log.names,
              (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded",
                                        "impression", "interstitialClosed"}));
    ASSERT_EQ(log.impressions.size(), 1u);
    EXPECT_EQ(log.impressions[0].adUnit, "interstitial");
    EXPECT_EQ(log.impressions[0].revenue, ads.Options().interstitialRevenue);
    EXPECT_FALSE(ads.ShowingAd());
    EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST_F(LocalAdMediationTest, AWatchedRewardedVideoRewardsThenClosesAndAnotherBecomesAvailable) {
    ads.Init("key", ALL_UNITS);  // rewarded videos load by themselves
    Run(1.0);
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    log.Clear();
    ads.ShowRewardedVideo();
    Run(ads.Options().rewardedLength + 0.1);
    // The video becomes unavailable while it is playing, since showing it uses it up, and the
    // reward comes before the closing.
    EXPECT_EQ(log.names, (std::vector<std::string>{"rewardedOpened", "rewardedStarted",
                                                   "impression", "unavailable", "rewardedEnded",
                                                   "rewardedRewarded", "rewardedClosed"}));
    log.Clear();
    // One load delay later the next video is there, without a request from the test.
    Run(1.0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"available"}));
}

TEST_F(LocalAdMediationTest, ARewardedVideoClosedBeforeItsEndEarnsNothing) {
    ads.Init("key", ALL_UNITS);
    Run(1.0);
    ads.ShowRewardedVideo();
    Run(1.0);
    // The opening events came during the second before, so what remains is what closing causes: no
    // end and no reward.
    log.Clear();
    ads.CloseAd();
    Run(0.1);
    EXPECT_EQ(log.names, (std::vector<std::string>{"rewardedClosed"}));
}

TEST_F(LocalAdMediationTest, NoRewardedVideoToShowFails) {
    ads.Init("key", ALL_UNITS);
    ads.ShowRewardedVideo();  // not loaded yet
    ads.Advance(0.0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"rewardedShowFailed"}));
}

TEST_F(LocalAdMediationTest, AnAvailableRewardedVideoExpiresAfterItsLifetime) {
    ads.Options().rewardedLifetime = 5.0;
    ads.Init("key", ALL_UNITS);
    Run(1.0);
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    // The video arrives at 1.0 and expires at 6.0. Its replacement takes another load delay and is
    // there at 7.0.
    Run(5.0);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    Run(1.0);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(log.names, (std::vector<std::string>{"available", "unavailable", "available"}));
}

// The ad page of the game presents the ad; the ad then waits for the player to close it.
struct PagePresenter : AdPresenter {
    std::vector<std::string> log;
    // Cuts the length to whole seconds, so 5.0 is logged as "5".
    void Present(AdKind kind, double length) override {
        log.push_back(std::string(kind == AdKind::Interstitial ? "interstitial " : "rewarded ") +
                      std::to_string(int(length)));
    }
    void Dismiss() override { log.push_back("dismiss"); }
};

TEST_F(LocalAdMediationTest, APresentedAdStaysOpenUntilThePlayerClosesIt) {
    PagePresenter page;
    // The client gets only a pointer, so page has to exist until the ad has been dismissed.
    ads.SetPresenter(&page);
    ads.Init("key", ALL_UNITS);
    ads.LoadInterstitial();
    Run(1.0);
    ads.ShowInterstitial();
    // Without a presenter the ad would have closed itself after its length; ten seconds more show
    // that this one waits for CloseAd.
    Run(ads.Options().interstitialLength + 10.0);
    EXPECT_EQ(ads.ShowingAd(), AdKind::Interstitial);
    ads.CloseAd();
    Run(0.1);
    EXPECT_FALSE(ads.ShowingAd());
    // Fixed leaves the interstitial's length at its default, which this line expects to be 5
    // seconds.
    EXPECT_EQ(page.log, (std::vector<std::string>{"interstitial 5", "dismiss"}));
    EXPECT_EQ(log.names.back(), "interstitialClosed");
}

TEST_F(LocalAdMediationTest, APausedApplicationHoldsThePlayingAd) {
    ads.Init("key", ALL_UNITS);
    Run(1.0);
    ads.ShowRewardedVideo();
    // Opens the video before the pause; otherwise the show would still be waiting to be delivered.
    ads.Advance(0.0);
    ads.SetPaused(true);
    Run(ads.Options().rewardedLength + 5.0);
    EXPECT_EQ(ads.ShowingAd(), AdKind::RewardedVideo);
    ads.SetPaused(false);
    // No playing time had passed before the pause, so the full length is needed again.
    Run(ads.Options().rewardedLength + 0.1);
    EXPECT_FALSE(ads.ShowingAd());
}

TEST_F(LocalAdMediationTest, ADisplayedBannerCountsOneImpressionPerLoadedBanner) {
    ads.Init("key", ALL_UNITS);
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    // Asked for before the banner has loaded. The wish is remembered, and the impression follows
    // when the banner arrives.
    ads.DisplayBanner();
    Run(1.0);
    // Displaying the same loaded banner again must not count a second impression.
    ads.DisplayBanner();
    ads.Advance(0.0);
    EXPECT_TRUE(ads.IsBannerVisible());
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "impression"), 1);
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerVisible());
}

TEST_F(LocalAdMediationTest, SomeImpressionsComeWithoutRevenue) {
    // A share of 1 makes the missing revenue certain. The impression itself still arrives, with an
    // empty revenue.
    ads.Options().missingRevenueProbability = 1.0;
    ads.Init("key", ALL_UNITS);
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    ads.DisplayBanner();
    Run(1.1);
    ASSERT_EQ(log.impressions.size(), 1u);
    EXPECT_FALSE(log.impressions[0].revenue.has_value());
}

TEST(LocalAdMediationDelays, LoadDelaysFallInTheGivenRange) {
    LocalAdOptions o;
    o.minLoadDelay = 0.5;
    o.maxLoadDelay = 3.0;
    o.loadFailureProbability = 0.0;
    o.rewardedLifetime = 0.0;
    // The seed is read from the options at construction, so each of the twenty runs sets it first
    // and then builds a new client.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        o.seed = seed;
        LocalAdMediation ads(o);
        double readyAt = -1.0;
        ads.interstitialReady.Subscribe([&] { readyAt = ads.Now(); });
        ads.Init("key", ALL_UNITS);
        ads.LoadInterstitial();
        // Stops after 400 steps, or 4 seconds, well past the longest delay. If nothing loaded,
        // readyAt is still -1 and the lower bound below fails.
        for (int i = 0; i < 400 && readyAt < 0; ++i) ads.Advance(0.01);
        EXPECT_GE(readyAt, 0.5 - 1e-6) << "seed " << seed;
        // The event is noticed at the first step at or after the due time, so a delay of 1.234
        // shows up as 1.24. Hence the allowance of one 0.01 step, plus a little for rounding.
        EXPECT_LE(readyAt, 3.0 + 0.01 + 1e-6) << "seed " << seed;
    }
}

}  // namespace
}  // namespace mf
