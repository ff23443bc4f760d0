/*
 * Connects the game to the ad-mediation client. Init starts the client, subscribes the handlers
 * and begins the first banner and interstitial loads; from then on the client's events drive the
 * work. A failed load bumps its retry counter and schedules another try through After, a
 * successful one resets the counter, and a closed interstitial restarts the interval and loads the
 * next. Counter advances `lastInter` in the background, and ShowInterstitial compares it with
 * `INTER_TIME`, which a remote setting may replace. OnDestroy ends the subscriptions that Init
 * made.
 */
#include "ads/IronsourceAdvertisementSystem.h"

#include "ads/AdSettings.h"
#include "game/Singleton.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldList.h"
#include "platform/services/ServiceHub.h"
#include "screens/HUD.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace mf {

void IronsourceAdvertisementSystem::Describe(FieldList& f) {
    f.Method("ShowBanner", &IronsourceAdvertisementSystem::ShowBanner)
        .Method("HideBanner", &IronsourceAdvertisementSystem::HideBanner)
        .Method("ShowInterstitial", &IronsourceAdvertisementSystem::ShowInterstitial);
}

template <class... Args>
void IronsourceAdvertisementSystem::Listen(
    ServiceEvent<Args...>& event, void (IronsourceAdvertisementSystem::*handler)(Args...)) {
    // The callback holds a Ref instead of `this`, so an event raised after the component is gone
    // finds null and does nothing.
    const Ref<IronsourceAdvertisementSystem> self(this);
    const Subscription s = event.Subscribe([self, handler](Args... args) {
        if (IronsourceAdvertisementSystem* me = self.get()) (me->*handler)(args...);
    });
    // The closure refers to the event inside the client, so it may run only while that client
    // exists; OnDestroy checks this before calling it.
    unsubscribe_.push_back([&event, s] { event.Unsubscribe(s); });
}

void IronsourceAdvertisementSystem::Init() {
    // A second call would subscribe each handler twice and run two counters, making the interval
    // pass at double speed.
    if (initialized_) return;
    initialized_ = true;
    AdMediation& ads = ServiceHub::Current().Ads();
    subscribedTo_ = &ads;
    using Self = IronsourceAdvertisementSystem;

    ads.Init(AdSettings::Load().androidAppKey,
             {AdUnit::Banner, AdUnit::RewardedVideo, AdUnit::Interstitial});

    // Subscribed ahead of ShowBanner, so that a failure reported during the load call itself
    // already leads to a retry.
    Listen(ads.bannerLoadFailed, &Self::BannerAdLoadFailedEvent);
    ShowBanner();
    Listen(ads.bannerLoaded, &Self::BannerAdLoadedEvent);
    Listen(ads.bannerClicked, &Self::BannerAdClickedEvent);
    Listen(ads.bannerScreenPresented, &Self::BannerAdScreenPresentedEvent);
    Listen(ads.bannerScreenDismissed, &Self::BannerAdScreenDismissedEvent);
    Listen(ads.bannerLeftApplication, &Self::BannerAdLeftApplicationEvent);

    Listen(ads.rewardedOpened, &Self::RewardedVideoAdOpenedEvent);
    Listen(ads.rewardedClosed, &Self::RewardedVideoAdClosedEvent);
    Listen(ads.rewardedAvailabilityChanged, &Self::RewardedVideoAvailabilityChangedEvent);
    Listen(ads.rewardedStarted, &Self::RewardedVideoAdStartedEvent);
    Listen(ads.rewardedEnded, &Self::RewardedVideoAdEndedEvent);
    Listen(ads.rewardedRewarded, &Self::RewardedVideoAdRewardedEvent);
    Listen(ads.rewardedShowFailed, &Self::RewardedVideoAdShowFailedEvent);

    Listen(ads.interstitialReady, &Self::InterstitialAdReadyEvent);
    Listen(ads.interstitialLoadFailed, &Self::InterstitialAdLoadFailedEvent);
    Listen(ads.interstitialShowSucceeded, &Self::InterstitialAdShowSucceededEvent);
    Listen(ads.interstitialShowFailed, &Self::InterstitialAdShowFailedEvent);
    Listen(ads.interstitialClicked, &Self::InterstitialAdClickedEvent);
    Listen(ads.interstitialOpened, &Self::InterstitialAdOpenedEvent);
    Listen(ads.interstitialClosed, &Self::InterstitialAdClosedEvent);
    // Comes after the interstitial subscriptions, so a result reported during this call still
    // reaches its handler.
    LoadInterstitial();

    Listen(ads.impressionDataReady, &Self::ImpressionDataReadyEvent);

    StartTask(Counter());
}

void IronsourceAdvertisementSystem::OnDestroy() {
    // Only the client subscribed to may be told; a client put in place since took the old
    // one's subscriptions with it.
    Engine* engine = Engine::CurrentOrNull();
    // At shutdown the engine or its hub may already be gone; the subscriptions are then just
    // forgotten.
    ServiceHub* hub = engine ? engine->GetSystem<ServiceHub>() : nullptr;
    if (hub && &hub->Ads() == subscribedTo_)
        for (auto& unsubscribe : unsubscribe_) unsubscribe();
    unsubscribe_.clear();
    subscribedTo_ = nullptr;
}

void IronsourceAdvertisementSystem::OnAppPause(bool isPaused) {
    ServiceHub::Current().Ads().SetPaused(isPaused);
}

// Steps by whole seconds: with the default interval of 29.9, the test in ShowInterstitial first
// passes when `lastInter` reaches 30.
FrameTask IronsourceAdvertisementSystem::Counter() {
    for (;;) {
        lastInter += 1.0f;
        co_await Wait(1.0f);
    }
}

// Calls the member only after the wait, so ShowBanner and LoadInterstitial read the ad switch at
// that moment; ads disabled during the wait stay unloaded.
FrameTask IronsourceAdvertisementSystem::After(float seconds,
                                               void (IronsourceAdvertisementSystem::*call)()) {
    co_await Wait(seconds);
    (this->*call)();
}

bool IronsourceAdvertisementSystem::AdsDisabled() {
    const Singleton* game = Singleton::Instance.get();
    return game && game->disableAds;
}

float IronsourceAdvertisementSystem::RetryDelay(int attempt) {
    // The clamp keeps the shift within 0 to 6: attempt 1 waits 2 seconds, attempt 3 waits 8, and
    // attempt 6 or later waits 64.
    return static_cast<float>(1 << std::clamp(attempt, 0, MAX_RETRY_EXPONENT));
}

// --- banner -------------------------------------------------------------------------------

void IronsourceAdvertisementSystem::ShowBanner() {
    if (AdsDisabled()) return;
    AdMediation& ads = ServiceHub::Current().Ads();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    ads.DisplayBanner();
}

void IronsourceAdvertisementSystem::HideBanner() {
    ServiceHub::Current().Ads().HideBanner();
}

void IronsourceAdvertisementSystem::BannerAdLoadedEvent() {
    adBannerRetryAttempt = 0;
    // A banner asked for before the switch was read still never shows.
    if (!AdsDisabled()) ServiceHub::Current().Ads().DisplayBanner();
}

void IronsourceAdvertisementSystem::BannerAdLoadFailedEvent(const AdError&) {
    // Counted before the delay is worked out, so the first failure waits 2 seconds, not 1.
    ++adBannerRetryAttempt;
    StartTask(After(RetryDelay(adBannerRetryAttempt), &IronsourceAdvertisementSystem::ShowBanner));
}

// --- interstitial -------------------------------------------------------------------------

void IronsourceAdvertisementSystem::LoadInterstitial() {
    if (AdsDisabled()) return;
    ServiceHub::Current().Ads().LoadInterstitial();
}

void IronsourceAdvertisementSystem::ShowInterstitial() {
    if (AdsDisabled()) return;
    AdMediation& ads = ServiceHub::Current().Ads();
    if (ads.IsInterstitialReady() && lastInter > INTER_TIME) ads.ShowInterstitial();
}

void IronsourceAdvertisementSystem::InterstitialAdReadyEvent() {
    InterstitialRetryAttempt = 0;
}

void IronsourceAdvertisementSystem::InterstitialAdLoadFailedEvent(const AdError&) {
    ++InterstitialRetryAttempt;
    StartTask(After(RetryDelay(InterstitialRetryAttempt),
                    &IronsourceAdvertisementSystem::LoadInterstitial));
}

void IronsourceAdvertisementSystem::InterstitialAdShowFailedEvent(const AdError&) {
    // Reloads at once, without backoff, and leaves `lastInter` alone: nothing was shown, so the
    // interval need not start over.
    LoadInterstitial();
}

void IronsourceAdvertisementSystem::InterstitialAdClosedEvent() {
    // The interval runs from the closing of the ad, not its opening, so time spent watching
    // doesn't count towards the next one.
    lastInter = 0.0f;
    LoadInterstitial();
    ShowBanner();
}

// --- rewarded video, impressions, remote interval -----------------------------------------

void IronsourceAdvertisementSystem::RewardedVideoAdRewardedEvent(const RewardedPlacement&) {
    if (HUD* hud = HUD::Instance.get()) hud->OnRewardedAdSuccess();
}

void IronsourceAdvertisementSystem::ImpressionDataReadyEvent(const ImpressionData* data) {
    // Without a revenue figure there is nothing to report; the dereference below relies on this
    // test.
    if (!data || !data->revenue) return;
    AdRevenueReport report(REVENUE_SOURCE);
    report.SetRevenue(*data->revenue, REVENUE_CURRENCY);
    report.adNetwork = data->adNetwork;
    report.adUnit = data->adUnit;
    report.placement = data->placement;
    ServiceHub::Current().Attribution().SendAdRevenue(report);
}

std::optional<int> IronsourceAdvertisementSystem::ParseInterTimer(std::string_view text) {
    // A whole number as the service's own parser reads one: white space around it, an
    // optional sign, decimal digits, no more than fits in 32 bits.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text and a lone sign, which would otherwise pass the digit loop as 0.
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the 64-bit value can't overflow however long the text is.
        // The limit is 2147483648, one above the largest positive 32-bit number, because the
        // smallest negative one has that magnitude.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Also turns away negatives and values between 89 and the 32-bit limit: " +45 " gives 45,
    // while "-5", "0" and "90" give nothing.
    if (value < MIN_REMOTE_INTERVAL || value > MAX_REMOTE_INTERVAL) return std::nullopt;
    return static_cast<int>(value);
}

void IronsourceAdvertisementSystem::UpdateInterTimerValue() {
    AnalyticsService& analytics = ServiceHub::Current().Analytics();
    // Until the remote values are ready, or when the text is refused, the current interval stays.
    // A value of 30 is first exceeded at 31 counted seconds, since the comparison is strict.
    if (!analytics.IsRemoteConfigsReady()) return;
    if (auto seconds = ParseInterTimer(analytics.GetRemoteConfigsValueAsString("inter_timer")))
        INTER_TIME = static_cast<float>(*seconds);
}

}  // namespace mf
