/*
 * Drives the ad manager against the local ad service in stepped game time and reads the outcome
 * from the service's call log, the revenue reports and the save file. Tests of the manager alone
 * create it through AdManagerTest and start it with Init; those on rewards and on the ad switch go
 * through the whole game manager, whose start-up starts it. Options that make loads fail or drop
 * the revenue have to be set before the start, because Init asks for the first ads at once.
 */
#include "game/GameTestSupport.h"

#include "platform/scene/Prefabs.h"
#include "platform/services/LocalAnalytics.h"
#include "screens/HUD.h"

namespace mf::test {
namespace {

// The ad manager alone on a node, started by hand, with game time stepped in quarter seconds.
class AdManagerTest : public GameTest {
protected:
    // Adds the component without calling Init. The fixture's pointer does not own it: the
    // component goes with its node, and the pointer must not be used after that.
    IronsourceAdvertisementSystem* Create() {
        SceneNode* node = SceneNode::Create("GameManager");
        ad = node->AddComponent<IronsourceAdvertisementSystem>();
        return ad;
    }
    IronsourceAdvertisementSystem* Start() {
        Create()->Init();
        return ad;
    }
    // Steps to an absolute game time, not for a duration, so a time already reached steps nothing.
    // The 1e-6 keeps a rounding error in the time from costing an extra step: from 0, RunTo(1.0)
    // makes four steps.
    void RunTo(double time) {
        while (engine.GameTime() < time - 1e-6) engine.Step(STEP);
    }
    // The gaps between successive calls of `name`, less the stand-in's load delay.
    std::vector<double> RetryWaits(const std::string& name) const {
        // Ads() is not const, hence the cast; only the call times are read.
        const auto times = const_cast<AdManagerTest*>(this)->Ads().CallTimes(name);
        std::vector<double> out;
        // A load fails half a second after its call and the wait runs from the failure, so calls
        // at 0 and 2.5 seconds mean a wait of 2. Fewer than two calls give an empty list.
        for (std::size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1] - 0.5);
        return out;
    }

    // A quarter is exact in binary, so the steps add up without rounding and the retry test can
    // compare its waits for equality.
    static constexpr float STEP = 0.25f;
    IronsourceAdvertisementSystem* ad = nullptr;
};

// --- start-up -------------------------------------------------------------------------------

TEST_F(AdManagerTest, StartsTheServiceWithTheSettingsKeyAndItsThreeKindsOfAd) {
    Start();
    EXPECT_EQ(Ads().AppKey(), "1c3e5a9bd");
    EXPECT_EQ(Ads().Units(),
              (std::vector<AdUnit>{AdUnit::Banner, AdUnit::RewardedVideo, AdUnit::Interstitial}));
    // Compared in order and before any game time has passed: start-up makes these calls within
    // Init itself.
    std::vector<std::string> names;
    for (const auto& c : Ads().Calls()) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Init", "LoadBanner", "DisplayBanner",
                                               "LoadInterstitial"}));
    EXPECT_FLOAT_EQ(ad->lastInter, 1.0f) << "the counter counts one at once";
    // The banner is asked for at once but shows only when its load has finished, so time has to
    // run first.
    RunTo(1.0);
    EXPECT_TRUE(Ads().IsBannerVisible());
}

// One ads.json and the key the service must then receive. The name becomes part of the test's
// name, where GoogleTest takes letters, digits and underscores.
struct KeyCase {
    const char* name;
    const char* resource;  // ads.json text; null: no resource
    const char* expectedKey;
};

class AdManagerKey : public AdManagerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AdManagerKey, ComesFromTheSettingsResourceElseTheBuiltInKey) {
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets / "settings");
    // With a null resource the settings folder exists but stays empty, which is the missing-file
    // case.
    if (GetParam().resource) std::ofstream(assets / "settings" / "ads.json") << GetParam().resource;
    // Has to come before Start, since the service gets its key during Init.
    Prefabs::Of(engine).SetAssetsDir(assets.string());
    Start();
    EXPECT_EQ(Ads().AppKey(), GetParam().expectedKey);
}

// A missing file, a missing entry, an empty text and JSON cut off in the middle all lead to the
// same fallback key, and none of them may stop the start-up.
INSTANTIATE_TEST_SUITE_P(
    Resources, AdManagerKey,
    ::testing::Values(KeyCase{"Resource", R"({"androidAppKey": "85f1c0a2d"})", "85f1c0a2d"},
                      KeyCase{"Missing", nullptr, "1c3e5a9bd"},
                      KeyCase{"WithoutTheKey", R"({"iosAppKey": "x"})", "1c3e5a9bd"},
                      KeyCase{"EmptyKey", R"({"androidAppKey": ""})", "1c3e5a9bd"},
                      KeyCase{"Broken", R"({"androidAppKey": )", "1c3e5a9bd"}),
    [](const auto& info) { return std::string(info.param.name); });

// The key is a setting for the service alone: it is not written out, nor sent with the events
// and revenue reports of a session.
TEST_F(AdManagerTest, TheKeyGoesToTheServiceAloneNeverIntoOutputEventsOrReports) {
    // Differs from the built-in key, so the assertion on AppKey proves that the resource was read
    // and that the searches look for the key in use.
    const std::string key = "85f1c0a2d";
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets / "settings");
    std::ofstream(assets / "settings" / "ads.json") << R"({"androidAppKey": ")" + key + R"("})";
    Prefabs::Of(engine).SetAssetsDir(assets.string());
    Hub().Analytics().Initialize();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Output is already being captured here, so anything written during start-up is searched too.
    Start();
    RunTo(30.0);
    ad->ShowInterstitial();
    RunTo(30.0 + Ads().Options().interstitialLength + 1.0);
    const std::string out =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(Ads().AppKey(), key);
    EXPECT_EQ(out.find(key), std::string::npos);
    const auto& reports = Hub().LocalAttributionClient()->Sent();
    // With no reports the loop below would pass without having looked at anything. By now the
    // session holds at least the impressions of a banner and of an interstitial.
    ASSERT_FALSE(reports.empty());
    for (const AdRevenueReport& r : reports)
        for (const std::string& field : {r.source, r.currency, r.adNetwork, r.adUnit, r.placement})
            EXPECT_EQ(field.find(key), std::string::npos) << field;
    for (const AnalyticsEvent& e : Hub().LocalAnalyticsClient()->QueuedEvents())
        EXPECT_EQ(e.id.find(key), std::string::npos) << e.id;
}

// --- the interval ---------------------------------------------------------------------------

TEST_F(AdManagerTest, NoInterstitialUntilTheIntervalHasStrictlyPassed) {
    Start();
    ad->INTER_TIME = 30.0f;
    RunTo(29.0);
    // The counter reads 1 at the start and gains one each second, so after 29 seconds it is
    // exactly the interval of 30 set above.
    ASSERT_FLOAT_EQ(ad->lastInter, 30.0f);
    // With an ad ready, the refusal that follows can only come from the interval.
    ASSERT_TRUE(Ads().IsInterstitialReady());
    ad->ShowInterstitial();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), 0u) << "equal is not enough";
    RunTo(30.0);
    ad->ShowInterstitial();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), 1u);
}

TEST_F(AdManagerTest, TheFirstInterstitialCanShowAbout29SecondsAfterStartUp) {
    Start();
    // At 28 seconds the counter stands at 29 and at 29 seconds at 30; the default interval of 29.9
    // lies between the two.
    RunTo(28.0);
    ad->ShowInterstitial();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), 0u);
    RunTo(29.0);
    ad->ShowInterstitial();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), 1u);
}

TEST_F(AdManagerTest, NothingShowsWhenNoInterstitialIsReady) {
    Ads().Options().loadFailureProbability = 1.0;
    Start();
    // Far beyond the interval, so only the missing ad can prevent the show.
    ad->lastInter = 1000.0f;
    ad->ShowInterstitial();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), 0u);
}

TEST_F(AdManagerTest, AClosedInterstitialRestartsTheIntervalLoadsTheNextAndBringsBackTheBanner) {
    Start();
    RunTo(30.0);
    ad->ShowInterstitial();
    // Both counts are taken after the show, so the differences below hold only what the close
    // event causes.
    const std::size_t loadsBefore = Ads().CallCount("LoadInterstitial");
    const std::size_t bannersBefore = Ads().CallCount("LoadBanner");
    RunTo(30.0 + Ads().Options().interstitialLength + 0.5);  // played and closed
    // The close sets the counter back, and it may have counted its first second again by now; 0
    // and 1 both pass.
    EXPECT_LT(ad->lastInter, 1.0f + 1e-6f);
    EXPECT_EQ(Ads().CallCount("LoadInterstitial"), loadsBefore + 1);
    EXPECT_EQ(Ads().CallCount("LoadBanner"), bannersBefore + 1);
    // Read once the close is over, so 30 seconds from here surely cover the 29.9-second interval,
    // while 2 seconds do not.
    const double closedAt = engine.GameTime();
    RunTo(closedAt + 2.0);
    ASSERT_TRUE(Ads().IsInterstitialReady());
    ad->ShowInterstitial();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), 1u)
        << "two interstitials never closer than the interval";
    RunTo(closedAt + 30.0);
    ad->ShowInterstitial();
    EXPECT_EQ(Ads().CallCount("ShowInterstitial"), 2u);
}

// --- remote interval ------------------------------------------------------------------------

struct TimerCase {
    const char* name;
    const char* config;  // remote-config.json; null: none (never ready)
    // The INTER_TIME after the update; 29.9 means that the value was refused and the default
    // stands.
    float expected;
};

class AdManagerRemoteInterval : public AdManagerTest,
                                public ::testing::WithParamInterface<TimerCase> {};

TEST_P(AdManagerRemoteInterval, TakesOnlyWholeNumbersFrom1To89) {
    if (GetParam().config) std::ofstream(dataDir / "remote-config.json") << GetParam().config;
    Start();
    Hub().Analytics().Initialize();
    // Gives the remote configuration time to become ready. Without the file it never does, and the
    // update must then leave the interval alone.
    RunTo(3.0);
    ad->UpdateInterTimerValue();
    EXPECT_FLOAT_EQ(ad->INTER_TIME, GetParam().expected);
}

// The cases mark both ends of the range: 1 and 89 are taken, 0 and 90 are not. Spaces around the
// digits, a plus sign and a JSON number in place of text are accepted. A decimal point is refused
// even in 45.0, and 99999999999, too large for 32 bits, is refused rather than wrapped round to
// some other number.
INSTANTIATE_TEST_SUITE_P(
    Values, AdManagerRemoteInterval,
    ::testing::Values(TimerCase{"NinetyIsIgnored", R"({"inter_timer": "90"})", 29.9f},
                      TimerCase{"EightyNine", R"({"inter_timer": "89"})", 89.0f},
                      TimerCase{"One", R"({"inter_timer": "1"})", 1.0f},
                      TimerCase{"Zero", R"({"inter_timer": "0"})", 29.9f},
                      TimerCase{"Negative", R"({"inter_timer": "-5"})", 29.9f},
                      TimerCase{"Fraction", R"({"inter_timer": "45.0"})", 29.9f},
                      TimerCase{"Text", R"({"inter_timer": "soon"})", 29.9f},
                      TimerCase{"Empty", R"({"inter_timer": ""})", 29.9f},
                      TimerCase{"TooLong", R"({"inter_timer": "99999999999"})", 29.9f},
                      TimerCase{"Spaced", R"({"inter_timer": " 45 "})", 45.0f},
                      TimerCase{"Signed", R"({"inter_timer": "+12"})", 12.0f},
                      TimerCase{"Number", R"({"inter_timer": 20})", 20.0f},
                      TimerCase{"Absent", R"({"other": "5"})", 29.9f},
                      TimerCase{"NotReady", nullptr, 29.9f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- failed loads ---------------------------------------------------------------------------

struct RetryCase {
    const char* name;
    const char* call;  // the stand-in call the retry makes
};

class AdManagerRetry : public AdManagerTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(AdManagerRetry, SevenFailedLoadsWaitTwiceAsLongEachUpTo64Seconds) {
    Ads().Options().loadFailureProbability = 1.0;
    Start();
    // The seven waits add up to 190 seconds and the seven failed loads before the eighth call to
    // 3.5, so that call, which closes the seventh gap, comes at 193.5 seconds.
    RunTo(200.0);
    auto waits = RetryWaits(GetParam().call);
    // Without this guard resize would fill a shorter list with zeros, and the comparison would
    // hide that retries were missing.
    ASSERT_GE(waits.size(), 7u);
    waits.resize(7);
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdManagerRetry,
                         ::testing::Values(RetryCase{"Interstitial", "LoadInterstitial"},
                                           RetryCase{"Banner", "LoadBanner"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ASuccessfulLoadStartsTheWaitsAgain) {
    Ads().Options().loadFailureProbability = 1.0;
    Start();
    RunTo(10.0);  // failures at 0.5, 3 and 7.5 seconds
    ASSERT_EQ(ad->InterstitialRetryAttempt, 3);
    // The third failure at 7.5 seconds has set an 8-second wait, so the next load comes at 15.5
    // seconds and is the first to succeed. Its success has to set the attempts back to 0.
    Ads().Options().loadFailureProbability = 0.0;
    RunTo(40.0);
    EXPECT_EQ(ad->InterstitialRetryAttempt, 0);
    EXPECT_EQ(ad->adBannerRetryAttempt, 0);
    EXPECT_TRUE(Ads().IsBannerVisible()) << "a loaded banner is displayed";
}

TEST_F(AdManagerTest, AFailedShowLoadsAnotherAtOnce) {
    Start();
    const std::size_t before = Ads().CallCount("LoadInterstitial");
    // Raised by hand instead of waiting for a show to fail. No step follows, so the new load must
    // come from the handler itself and not from a delayed retry.
    Ads().interstitialShowFailed.Raise({LocalAdMediation::NO_ADS_TO_SHOW, "no ads to show"});
    EXPECT_EQ(Ads().CallCount("LoadInterstitial"), before + 1);
}

// --- rewarded videos, revenue, pause ------------------------------------------------------

// The manager and its ad manager as the start-up scene holds them, with a level's HUD or
// without one. A watched video goes to the HUD, which saves the game after every grant: a
// change made without saving reaches the file only through it.
class AdManagerRewardTest : public AdManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdManagerRewardTest, AWatchedRewardedVideoGoesToTheLevelsHUD) {
    // The start-up has to run until it asks for a scene; only then is the level's side of the test
    // set up.
    Singleton* game = CreateManager();
    while (requestedScenes.empty()) engine.Step(STEP);
    engine.Step(STEP);
    // Created after the game manager, as a level's HUD is, so the reward must reach a HUD that did
    // not exist when the manager was made.
    if (GetParam()) SceneNode::Create("HUD")->AddComponent<HUD>();
    game->diamonds = 42;
    RunTo(engine.GameTime() + 1.0);
    ASSERT_TRUE(Ads().IsRewardedVideoAvailable());
    Ads().ShowRewardedVideo();
    RunTo(engine.GameTime() + Ads().Options().rewardedLength + 0.5);
    EXPECT_EQ(ReadSave().diamonds, GetParam() ? 42 : 0);
}

INSTANTIATE_TEST_SUITE_P(AdManager, AdManagerRewardTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAHUD" : "WithoutAHUD"; });

TEST_F(AdManagerTest, ARewardedVideoWithoutAnOfferToGrantIsHarmless) {
    Start();
    RunTo(1.0);
    Ads().ShowRewardedVideo();
    RunTo(1.0 + Ads().Options().rewardedLength + 0.5);
    // There is no HUD in this test, so the watched video has no one to go to; the ad must still
    // come to its end.
    EXPECT_FALSE(Ads().ShowingAd());
}

TEST_F(AdManagerTest, EveryImpressionWithRevenueIsReportedInDollars) {
    Start();
    RunTo(30.0);
    ad->ShowInterstitial();
    RunTo(31.0);
    const auto& sent = Hub().LocalAttributionClient()->Sent();
    // Reports are kept in the order they were sent: the banner's from the start-up is at index 0,
    // the interstitial's at index 1. The size is asserted first because both indexes are read
    // below.
    ASSERT_EQ(sent.size(), 2u) << "the banner's and the interstitial's";
    AdRevenueReport expected("ironsource_sdk");
    expected.SetRevenue(Ads().Options().interstitialRevenue, "USD");
    expected.adNetwork = "local";
    expected.adUnit = "interstitial";
    expected.placement = "DefaultPlacement";
    EXPECT_EQ(sent[1], expected);
    EXPECT_EQ(sent[0].adUnit, "banner");
}

TEST_F(AdManagerTest, ImpressionsWithoutRevenueOrDataAreNotReported) {
    Ads().Options().missingRevenueProbability = 1.0;
    Start();
    RunTo(2.0);  // the banner's impression came without revenue
    // A null pointer stands for an impression with no data at all. The handler has to test for it
    // before it looks for a revenue.
    Ads().impressionDataReady.Raise(nullptr);
    EXPECT_TRUE(Hub().LocalAttributionClient()->Sent().empty());
}

TEST_F(AdManagerTest, ThePauseOfTheAppIsPassedOnToTheService) {
    Start();
    engine.SetAppPaused(true);
    EXPECT_TRUE(Ads().IsPaused());
    engine.SetAppPaused(false);
    EXPECT_FALSE(Ads().IsPaused());
}

// --- the ad switch ---------------------------------------------------------------------------

// The saved ad switch holds against every caller that asks for a banner or an interstitial,
// the manager's own start-up and close handler among them; rewarded videos stay on offer.
class AdManagerSwitch : public AdManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdManagerSwitch, WithAdsDisabledNoBannerAndNoInterstitialWhoeverAsks) {
    const bool disabled = GetParam();
    Save save;
    save.disableAds = disabled;
    // The save has to be on disk before the manager is created, since the switch is taken from it
    // and the first banner is asked for during start-up.
    WriteSave(save);
    Singleton* game = CreateManager();
    // Here the game manager holds and starts the ad manager, so the fixture's Start is not used.
    ad = game->adManager.get();
    ASSERT_NE(ad, nullptr);
    RunTo(40.0);
    ad->ShowInterstitial();  // the finish line's and the assembly's call
    RunTo(40.0 + Ads().Options().interstitialLength + 1.0);
    game->showInterstitial = true;
    game->OpenLevel();
    ad->BannerAdLoadFailedEvent({LocalAdMediation::NO_FILL, "no fill"});  // the banner's retry
    // Leaves ample time for a retry set off by the failed banner load, so that a forbidden call
    // would be in the log before it is counted.
    RunTo(120.0);

    // Typed like the counts, so that signed and unsigned numbers are not compared.
    const std::size_t none = 0;
    // The enabled run is the counterproof: the same steps make each of these four calls at least
    // once, so the zeros of the disabled run come from the switch and not from a route that was
    // never taken.
    for (const char* call : {"LoadBanner", "DisplayBanner", "LoadInterstitial", "ShowInterstitial"})
        if (disabled)
            EXPECT_EQ(Ads().CallCount(call), none) << call;
        else
            EXPECT_GT(Ads().CallCount(call), none) << call;
    EXPECT_EQ(Ads().IsBannerVisible(), !disabled);
    EXPECT_TRUE(Ads().IsInitialized()) << "rewarded videos need the service";
    EXPECT_TRUE(Ads().IsRewardedVideoAvailable());
}

INSTANTIATE_TEST_SUITE_P(AdManager, AdManagerSwitch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Disabled" : "Enabled"; });

TEST_F(AdManagerTest, ADestroyedAdManagerHearsNoMoreEvents) {
    Start();
    engine.Destroy(&ad->Node());
    Frame();
    // Counted after the destruction, so the load made at start-up is left out.
    const std::size_t before = Ads().CallCount("LoadInterstitial");
    Ads().interstitialShowFailed.Raise({LocalAdMediation::NO_ADS_TO_SHOW, "no ads to show"});
    EXPECT_EQ(Ads().CallCount("LoadInterstitial"), before);
    // An unchanged count could also mean a handler that is still attached but does nothing; the
    // empty list shows that it was removed and cannot be called on a destroyed component.
    EXPECT_EQ(Ads().interstitialShowFailed.HandlerCount(), 0u);
}

}  // namespace
}  // namespace mf::test
