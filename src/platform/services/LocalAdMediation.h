#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/AdMediation.h"
#include "platform/services/DelayedCalls.h"

namespace mf {

enum class AdKind { Interstitial, RewardedVideo };

// Where a full-screen ad is shown to the player. The mediation stand-in calls it when an
// interstitial or rewarded video opens and when it goes away; the page (with its countdown
// and close button) calls LocalAdMediation::CloseAd() when the player closes it. Without a
// presenter an ad runs unseen for its length and then closes by itself.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // A full-screen ad of `kind` opens; it plays for `length` seconds of service time.
    virtual void Present(AdKind kind, double length) = 0;
    // The ad has closed; the page goes away.
    virtual void Dismiss() = 0;
};

// How the stand-in behaves. Every field may be changed at any time (tests do).
struct LocalAdOptions {
    // A load completes (or fails) after a delay drawn from this range.
    double minLoadDelay = 0.5;
    double maxLoadDelay = 3.0;
    // Share of loads that end without an ad ("no fill"); 0 never, 1 always.
    double loadFailureProbability = 0.15;
    // How long a full-screen ad plays.
    double interstitialLength = 5.0;
    double rewardedLength = 15.0;
    // A loaded rewarded video stays available this long, then expires and a new one loads;
    // 0 keeps it until it is shown.
    double rewardedLifetime = 300.0;
    // Impression revenue in US dollars, and the share of impressions without a revenue value.
    double bannerRevenue = 0.0004;
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.021;
    double missingRevenueProbability = 0.05;
    std::string network = "local";
    RewardedPlacement rewardedPlacement{"DefaultRewardedVideo", "Virtual Item", 1};
    std::uint64_t seed = 0x6164736c6f63616cull;
};

// An ad-mediation client that serves made-up ads locally, timed and failing like the real
// service: loads finish after a random delay or fail, one interstitial is loaded at a time and
// must be loaded again after it is shown, a rewarded video becomes available some time after
// start-up and after each showing, full-screen ads play for their length.
class LocalAdMediation final : public AdMediation {
public:
    explicit LocalAdMediation(LocalAdOptions options = {}, ServiceClock clock = {});

    void Init(const std::string& appKey, const std::vector<AdUnit>& units) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void SetPaused(bool paused) override;
    void Advance(double dt) override;

    LocalAdOptions& Options() { return options_; }
    // New values with their seed: the draws start again from it.
    void SetOptions(LocalAdOptions options);
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    AdPresenter* Presenter() const { return presenter_; }

    // The player closes the full-screen ad that is showing (the ad page's close button).
    // A rewarded video closed before its end earns nothing.
    void CloseAd();

    // State, as a player would see it.
    bool IsInitialized() const { return initialized_; }
    const std::string& AppKey() const { return appKey_; }
    const std::vector<AdUnit>& Units() const { return units_; }
    bool IsBannerVisible() const;
    std::optional<AdKind> ShowingAd() const;
    // Seconds the showing ad still plays (0 once it has played to its end); none without one.
    std::optional<double> ShowingRemaining() const;
    bool IsPaused() const { return paused_; }

    // The calls the game made, with the service time of each, for tests and the developer
    // overlay: the newest ones, as ServiceLog.h bounds them.
    struct Call {
        std::string name;  // "LoadInterstitial", "SetPaused(true)", ...
        double time;
    };
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<double> CallTimes(const std::string& name) const;
    std::size_t CallCount(const std::string& name) const;
    double Now() const { return timers_.Now(); }

    // Error codes of the events, as the real service numbers them.
    static constexpr int NO_FILL = 509;
    static constexpr int NOT_INITIALIZED = 510;
    static constexpr int NO_ADS_TO_SHOW = 520;
    static constexpr int ALREADY_SHOWING = 524;

private:
    enum class Load { None, Loading, Ready };
    struct Showing {
        AdKind kind;
        double remaining;
        bool opened = false;  // the open events have been raised; playback runs
        bool ended = false;   // a rewarded video has played to its end
    };

    void Record(std::string name);
    bool UnitStarted(AdUnit unit) const;
    double LoadDelay();
    bool Chance(double probability);
    void RaiseImpression(const char* unit, double revenue);
    void BannerImpression();
    void LoadRewarded(double delay);
    void OpenShowing();
    void FinishPlayback();
    void Close();

    LocalAdOptions options_;
    std::mt19937_64 random_;
    DelayedCalls timers_;
    AdPresenter* presenter_ = nullptr;
    std::vector<Call> calls_;

    bool initialized_ = false;
    std::string appKey_;
    std::vector<AdUnit> units_;
    bool paused_ = false;

    bool bannerLoading_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;        // displayed (shown whenever one is loaded)
    bool bannerImpressionDue_ = false;  // the loaded banner has not been seen yet

    Load interstitial_ = Load::None;

    bool rewardedAvailable_ = false;
    bool rewardedLoading_ = false;
    DelayedCalls::Id rewardedExpiry_ = 0;

    std::optional<Showing> showing_;
    double lastAdvance_ = 0.0;
};

}  // namespace mf
