/*
 * Simulates an ad service inside the process: banners, interstitials and rewarded videos load
 * after random delays, sometimes fail, and earn made-up revenue. Calls from the game change state
 * at once and put their outcome on timers_, which Advance runs, so handlers hear of it on a later
 * Advance. The full-screen formats share one slot, showing_: a show call fills it, OpenShowing
 * opens the ad, Advance counts it down and Close empties it. Init has to succeed before loads can,
 * and an attached presenter makes a finished ad wait for CloseAd.
 */
#include "platform/services/LocalAdMediation.h"

#include <algorithm>

#include "platform/services/ServiceLog.h"

namespace mf {

LocalAdMediation::LocalAdMediation(LocalAdOptions options, ServiceClock clock)
    : options_(std::move(options)), random_(options_.seed), timers_(std::move(clock)) {
    // Playing time is the difference between two Advance calls, so it starts from the clock's
    // present value; starting from 0 on a clock at 100 would count 100 seconds as the first step.
    lastAdvance_ = timers_.Now();
}

void LocalAdMediation::SetOptions(LocalAdOptions options) {
    options_ = std::move(options);
    // Restarts the random sequence even when the seed is unchanged. Loads under way keep the delay
    // already drawn, but read their chance of failing when they finish, so they follow the new
    // options.
    random_.seed(options_.seed);
}

void LocalAdMediation::Record(std::string name) {
    // The log is bounded, so in a long run CallTimes and CallCount can miss the earliest calls.
    AddToServiceLog(calls_, Call{std::move(name), Now()});
}

std::vector<double> LocalAdMediation::CallTimes(const std::string& name) const {
    std::vector<double> out;
    for (const Call& c : calls_)
        if (c.name == name) out.push_back(c.time);
    return out;
}

std::size_t LocalAdMediation::CallCount(const std::string& name) const {
    return std::count_if(calls_.begin(), calls_.end(),
                         [&](const Call& c) { return c.name == name; });
}

bool LocalAdMediation::UnitStarted(AdUnit unit) const {
    return initialized_ && std::find(units_.begin(), units_.end(), unit) != units_.end();
}

double LocalAdMediation::LoadDelay() {
    const double lo = std::max(0.0, options_.minLoadDelay);
    // A maximum below the minimum is raised to it: 3 and 1 give a fixed 3 seconds, while -1 and 2
    // give a delay between 0 and 2.
    const double hi = std::max(lo, options_.maxLoadDelay);
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

bool LocalAdMediation::Chance(double probability) {
    // The certain cases draw no random number, so moving a probability to or from 0 or 1 also
    // changes which numbers later draws get.
    if (probability <= 0.0) return false;
    if (probability >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

void LocalAdMediation::RaiseImpression(const char* unit, double revenue) {
    ImpressionData data;
    if (!Chance(options_.missingRevenueProbability)) data.revenue = revenue;
    data.adNetwork = options_.network;
    data.adUnit = unit;
    data.placement = std::string(unit) == "rewarded_video"
                         ? options_.rewardedPlacement.placementName
                         : "DefaultPlacement";
    data.instanceName = options_.network + "_" + unit;
    // The pointer is to a local that ends with this method; a handler that needs the values later
    // must copy them.
    impressionDataReady.Raise(&data);
}

// --- start-up --------------------------------------------------------------------------------

void LocalAdMediation::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    Record("Init");
    if (initialized_) return;  // the real client ignores a second start
    // Without a key the service refuses to start; every load then fails.
    if (appKey.empty()) return;
    // Set only after the key check, so a start refused for an empty key can still be followed by a
    // successful one.
    initialized_ = true;
    appKey_ = appKey;
    units_ = units;
    // Rewarded videos load by themselves once the service has started.
    if (UnitStarted(AdUnit::RewardedVideo)) LoadRewarded(LoadDelay());
}

void LocalAdMediation::SetPaused(bool paused) {
    Record(paused ? "SetPaused(true)" : "SetPaused(false)");
    paused_ = paused;
}

// --- banner ---------------------------------------------------------------------------------

void LocalAdMediation::LoadBanner(BannerSize, BannerPosition) {
    Record("LoadBanner");
    if (!UnitStarted(AdUnit::Banner)) {
        timers_.Schedule(0.0, [this] {
            bannerLoadFailed.Raise({NOT_INITIALIZED, "not initialized"});
        });
        return;
    }
    if (bannerLoading_) return;  // one request at a time; the one in flight answers
    bannerLoading_ = true;
    timers_.Schedule(LoadDelay(), [this] {
        bannerLoading_ = false;
        // A failed reload keeps the banner that is already there.
        if (Chance(options_.loadFailureProbability)) {
            bannerLoadFailed.Raise({NO_FILL, "no fill"});
            return;
        }
        bannerLoaded_ = true;
        // Each successful load owes one impression, paid when the banner is visible; hiding and
        // displaying it again earns nothing more until the next load.
        bannerImpressionDue_ = true;
        bannerLoaded.Raise();
        if (bannerVisible_) timers_.Schedule(0.0, [this] { BannerImpression(); });
    });
}

void LocalAdMediation::BannerImpression() {
    // Checked when the timer runs, since the banner may have been hidden meanwhile, or two timers
    // may be waiting for the same impression.
    if (!bannerImpressionDue_ || !IsBannerVisible()) return;
    bannerImpressionDue_ = false;
    RaiseImpression("banner", options_.bannerRevenue);
}

void LocalAdMediation::DisplayBanner() {
    Record("DisplayBanner");
    bannerVisible_ = true;
    if (bannerLoaded_ && bannerImpressionDue_)
        timers_.Schedule(0.0, [this] { BannerImpression(); });
}

void LocalAdMediation::HideBanner() {
    Record("HideBanner");
    bannerVisible_ = false;
}

bool LocalAdMediation::IsBannerVisible() const {
    return bannerLoaded_ && bannerVisible_;
}

// --- interstitial ---------------------------------------------------------------------------

void LocalAdMediation::LoadInterstitial() {
    Record("LoadInterstitial");
    if (!UnitStarted(AdUnit::Interstitial)) {
        timers_.Schedule(0.0, [this] {
            interstitialLoadFailed.Raise({NOT_INITIALIZED, "not initialized"});
        });
        return;
    }
    // Loading, loaded or showing: the request is answered by the ad already on its way.
    if (interstitial_ != Load::None) return;
    interstitial_ = Load::Loading;
    timers_.Schedule(LoadDelay(), [this] {
        if (Chance(options_.loadFailureProbability)) {
            interstitial_ = Load::None;
            interstitialLoadFailed.Raise({NO_FILL, "no fill"});
            return;
        }
        interstitial_ = Load::Ready;
        interstitialReady.Raise();
    });
}

bool LocalAdMediation::IsInterstitialReady() const {
    return interstitial_ == Load::Ready && !showing_;
}

void LocalAdMediation::ShowInterstitial() {
    Record("ShowInterstitial");
    if (showing_) {
        timers_.Schedule(0.0, [this] {
            interstitialShowFailed.Raise({ALREADY_SHOWING, "an ad is showing"});
        });
        return;
    }
    if (interstitial_ != Load::Ready) {
        timers_.Schedule(0.0, [this] {
            interstitialShowFailed.Raise({NO_ADS_TO_SHOW, "no ads to show"});
        });
        return;
    }
    // The loaded ad is used up by showing it.
    interstitial_ = Load::None;
    // Filled before the ad opens, so a second show call in the same frame is refused. The length
    // is fixed here; later option changes do not affect it.
    showing_ = Showing{AdKind::Interstitial, std::max(0.0, options_.interstitialLength)};
    timers_.Schedule(0.0, [this] { OpenShowing(); });
}

// --- rewarded video -------------------------------------------------------------------------

void LocalAdMediation::LoadRewarded(double delay) {
    if (rewardedLoading_ || rewardedAvailable_) return;
    rewardedLoading_ = true;
    timers_.Schedule(delay, [this] {
        rewardedLoading_ = false;
        if (Chance(options_.loadFailureProbability)) {
            // No event is raised for a failed rewarded load; the retry waits for a new delay and
            // at least until the next Advance.
            LoadRewarded(LoadDelay());  // the client keeps trying by itself
            return;
        }
        rewardedAvailable_ = true;
        rewardedAvailabilityChanged.Raise(true);
        if (options_.rewardedLifetime > 0.0) {
            rewardedExpiry_ = timers_.Schedule(options_.rewardedLifetime, [this] {
                rewardedExpiry_ = 0;
                if (!rewardedAvailable_) return;
                rewardedAvailable_ = false;
                rewardedAvailabilityChanged.Raise(false);
                LoadRewarded(LoadDelay());
            });
        }
    });
}

bool LocalAdMediation::IsRewardedVideoAvailable() const {
    return rewardedAvailable_ && !showing_;
}

void LocalAdMediation::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
    if (showing_ || !rewardedAvailable_) {
        const AdError error = showing_ ? AdError{ALREADY_SHOWING, "an ad is showing"}
                                       : AdError{NO_ADS_TO_SHOW, "no ads to show"};
        timers_.Schedule(0.0, [this, error] { rewardedShowFailed.Raise(error); });
        return;
    }
    rewardedAvailable_ = false;
    // A timer left running would withdraw the next video: loaded at 0 with a lifetime of 60 and
    // shown at 10, it would still fire at 60 and take away a video loaded at 42.
    if (rewardedExpiry_) timers_.Cancel(rewardedExpiry_);
    rewardedExpiry_ = 0;
    showing_ = Showing{AdKind::RewardedVideo, std::max(0.0, options_.rewardedLength)};
    timers_.Schedule(0.0, [this] {
        OpenShowing();
        rewardedAvailabilityChanged.Raise(false);
    });
}

// --- full-screen ads ------------------------------------------------------------------------

void LocalAdMediation::OpenShowing() {
    if (!showing_) return;
    showing_->opened = true;
    // Copied because the presenter or a handler may close the ad, emptying showing_ before the
    // later events are raised.
    const AdKind kind = showing_->kind;
    if (presenter_) presenter_->Present(kind, showing_->remaining);
    if (kind == AdKind::Interstitial) {
        interstitialOpened.Raise();
        interstitialShowSucceeded.Raise();
        RaiseImpression("interstitial", options_.interstitialRevenue);
    } else {
        rewardedOpened.Raise();
        rewardedStarted.Raise();
        RaiseImpression("rewarded_video", options_.rewardedRevenue);
    }
}

void LocalAdMediation::FinishPlayback() {
    Showing& s = *showing_;
    // Stops the countdown in Advance, so an ad waiting for the player to close it cannot give its
    // reward twice.
    s.ended = true;
    if (s.kind == AdKind::RewardedVideo) {
        // A handler may close the ad here, which leaves s dangling; do not use s after this point.
        rewardedEnded.Raise();
        rewardedRewarded.Raise(options_.rewardedPlacement);
    }
    // An ad that nobody sees closes by itself; a presented one waits for the player.
    if (showing_ && !presenter_) Close();
}

void LocalAdMediation::CloseAd() {
    // Closing before the countdown ends skips FinishPlayback, and with it the reward. An ad not
    // yet opened cannot be closed.
    if (!showing_ || !showing_->opened) return;
    Close();
}

void LocalAdMediation::Close() {
    const AdKind kind = showing_->kind;
    // Emptied before Dismiss, so a presenter that asks finds no ad showing. The closed event
    // follows on a later Advance. Callers must make sure showing_ is set.
    showing_.reset();
    if (presenter_) presenter_->Dismiss();
    timers_.Schedule(0.0, [this, kind] {
        if (kind == AdKind::Interstitial) {
            interstitialClosed.Raise();
        } else {
            rewardedClosed.Raise();
            LoadRewarded(LoadDelay());
        }
    });
}

std::optional<AdKind> LocalAdMediation::ShowingAd() const {
    if (!showing_) return std::nullopt;
    return showing_->kind;
}

std::optional<double> LocalAdMediation::ShowingRemaining() const {
    if (!showing_) return std::nullopt;
    return showing_->ended ? 0.0 : std::max(0.0, showing_->remaining);
}

void LocalAdMediation::Advance(double dt) {
    timers_.Advance(dt);
    const double now = timers_.Now();
    const double played = now - lastAdvance_;
    // Updated before the early return, so time spent paused is not taken off the ad on resuming.
    // Loads and expiry timers still run during a pause.
    lastAdvance_ = now;
    // A paused application holds the ad that is playing.
    if (!showing_ || !showing_->opened || showing_->ended || paused_) return;
    showing_->remaining -= played;
    // The margin absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16, which would
    // otherwise cost another frame.
    if (showing_->remaining <= 1e-9) FinishPlayback();
}

}  // namespace mf
