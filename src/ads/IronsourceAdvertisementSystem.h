#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/ServiceEvent.h"

namespace mf {

class AdMediation;
struct AdError;
struct ImpressionData;
struct RewardedPlacement;

// The game's adapter to the ad-mediation service, on the game manager's node: keeps a banner
// at the bottom, preloads interstitials and shows one only when the interval has passed since
// the last, passes a watched rewarded video on to the HUD (whose offer asked for it), and reports
// the revenue of every impression to the attribution service. The game manager's ad switch
// (`disableAds`) is honoured here, whoever asks: with it on no banner and no interstitial is
// loaded or shown; rewarded videos, which the player asks for, stay.
class IronsourceAdvertisementSystem : public Component {
    MF_COMPONENT(IronsourceAdvertisementSystem)
public:
    // Failed loads in a row double the wait before the next try, up to 2^6 seconds.
    static constexpr int MAX_RETRY_EXPONENT = 6;
    // Remote intervals from 1 to 89 seconds are taken.
    static constexpr int MIN_REMOTE_INTERVAL = 1;
    static constexpr int MAX_REMOTE_INTERVAL = 89;
    static constexpr const char* REVENUE_SOURCE = "ironsource_sdk";
    static constexpr const char* REVENUE_CURRENCY = "USD";

    std::int32_t InterstitialRetryAttempt = 0;
    std::int32_t RewardedRetryAttempt = 0;
    std::int32_t adBannerRetryAttempt = 0;
    float lastInter = 0.0f;    // seconds since the last interstitial closed (since start-up)
    float INTER_TIME = 29.9f;  // the interstitial interval in seconds

    static void Describe(FieldList& f);
    void OnDestroy() override;
    void OnAppPause(bool isPaused) override;

    // Starts the service and the interval counter; once, from the game manager.
    void Init();
    void ShowBanner();
    void HideBanner();
    // Shows an interstitial if one is ready and more than INTER_TIME seconds have passed.
    void ShowInterstitial();
    // Takes the remote "inter_timer" as the interval when it is a whole number from 1 to 89.
    void UpdateInterTimerValue();

    // The wait before the retry after `attempt` failed loads in a row: 2^min(6, attempt).
    static float RetryDelay(int attempt);
    // A remote interval as text: the whole number it holds when it is one from 1 to 89.
    static std::optional<int> ParseInterTimer(std::string_view text);

    // Event handlers.
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const AdError& error);
    void BannerAdClickedEvent() {}
    void BannerAdScreenPresentedEvent() {}
    void BannerAdScreenDismissedEvent() {}
    void BannerAdLeftApplicationEvent() {}
    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdClosedEvent() {}
    void RewardedVideoAvailabilityChangedEvent(bool) {}
    void RewardedVideoAdStartedEvent() {}
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdRewardedEvent(const RewardedPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const AdError&) {}
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdClickedEvent() {}
    void InterstitialAdOpenedEvent() {}
    void InterstitialAdClosedEvent();
    void ImpressionDataReadyEvent(const ImpressionData* data);

private:
    // The game manager's ad switch; off while there is no game manager.
    static bool AdsDisabled();
    FrameTask Counter();
    FrameTask After(float seconds, void (IronsourceAdvertisementSystem::*call)());
    void LoadInterstitial();
    template <class... Args>
    void Listen(ServiceEvent<Args...>& event,
                void (IronsourceAdvertisementSystem::*handler)(Args...));

    bool initialized_ = false;
    // The client subscribed to, and how to end each subscription. Handlers also check that
    // this component still exists, so a missed unsubscription stays harmless.
    AdMediation* subscribedTo_ = nullptr;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace mf
