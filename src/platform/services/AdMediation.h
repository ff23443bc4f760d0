#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceEvent.h"

namespace mf {

// The kinds of ad a mediation client is started for.
enum class AdUnit { Banner, RewardedVideo, Interstitial };

// Banner sizes as ad networks name them; the standard banner is 320 × 50.
enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

struct AdError {
    int code = 0;
    std::string description;
};

// What one shown ad earned, as the mediation reports it after each impression.
struct ImpressionData {
    std::optional<double> revenue;  // in US dollars; absent when the network did not say
    std::string adNetwork;
    std::string adUnit;  // "banner", "interstitial", "rewarded_video"
    std::string placement;
    std::string instanceName;
};

// The reward a watched rewarded video grants, as configured for its placement.
struct RewardedPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// A client of an ad-mediation service: banners, interstitials and rewarded videos from
// several ad networks behind one interface. Loads and shows finish later; every outcome comes
// back as an event, raised on the frame loop (never inside the call that caused it).
class AdMediation {
public:
    virtual ~AdMediation() = default;

    // Starts the client with the game's application key for the given kinds of ad.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // The application was paused (sent to the background) or resumed.
    virtual void SetPaused(bool paused) = 0;

    // Moves the client's timed work on by `dt` seconds; its events are raised from here.
    virtual void Advance(double /*dt*/) {}

    // Banner events.
    ServiceEvent<> bannerLoaded;
    ServiceEvent<const AdError&> bannerLoadFailed;
    ServiceEvent<> bannerClicked;
    ServiceEvent<> bannerScreenPresented;
    ServiceEvent<> bannerScreenDismissed;
    ServiceEvent<> bannerLeftApplication;

    // Interstitial events, in the order a shown interstitial raises them: opened, show
    // succeeded, (clicked), closed.
    ServiceEvent<> interstitialReady;
    ServiceEvent<const AdError&> interstitialLoadFailed;
    ServiceEvent<> interstitialOpened;
    ServiceEvent<> interstitialShowSucceeded;
    ServiceEvent<const AdError&> interstitialShowFailed;
    ServiceEvent<> interstitialClicked;
    ServiceEvent<> interstitialClosed;

    // Rewarded-video events, in the order a watched video raises them: opened, started, ended,
    // rewarded, closed. A video closed before its end raises no ended and no rewarded.
    ServiceEvent<> rewardedOpened;
    ServiceEvent<> rewardedStarted;
    ServiceEvent<> rewardedEnded;
    ServiceEvent<const RewardedPlacement&> rewardedRewarded;
    ServiceEvent<> rewardedClosed;
    ServiceEvent<bool> rewardedAvailabilityChanged;
    ServiceEvent<const AdError&> rewardedShowFailed;

    // After every impression; the data may be missing (null).
    ServiceEvent<const ImpressionData*> impressionDataReady;
};

}  // namespace mf
