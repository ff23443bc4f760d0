#pragma once

#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/DelayedCalls.h"
#include "platform/services/SocialService.h"
#include "platform/services/StoreReview.h"

namespace mf {

class Engine;
class EventSink;
class EventStore;
class EventUploader;
class LocalAdMediation;
class LocalAnalytics;
class LocalSocial;

// The outside services of one engine: ad mediation, game analytics, attribution, the social
// client and the store-review prompt. Each starts as its local stand-in; tests and other
// builds put their own in place. Once per frame, after the tasks, the services' timed work
// moves on and their events are raised, so every handler runs on the frame loop.
class ServiceHub final : public EngineSystem {
public:
    // The stand-ins run on `clock` (their own time when empty).
    explicit ServiceHub(ServiceClock clock = {});
    ~ServiceHub() override;

    // Adds the hub with the local stand-ins, on the engine's game time, to a new engine
    // (every engine gets one).
    static ServiceHub& Install(Engine& engine);
    // The services of `engine`.
    static ServiceHub& Of(Engine& engine);
    static ServiceHub& Current();

    AdMediation& Ads() const { return *ads_; }
    AnalyticsService& Analytics() const { return *analytics_; }
    AttributionService& Attribution() const { return *attribution_; }
    SocialService& Social() const { return *social_; }
    StoreReview& Review() const { return *review_; }

    // Puts another client in place. The one replaced goes, and its subscriptions with it, so
    // do this before the game starts.
    void SetAds(std::unique_ptr<AdMediation> ads) { ads_ = std::move(ads); }
    void SetAnalytics(std::unique_ptr<AnalyticsService> a) { analytics_ = std::move(a); }
    void SetAttribution(std::unique_ptr<AttributionService> a) { attribution_ = std::move(a); }
    void SetSocial(std::unique_ptr<SocialService> s) { social_ = std::move(s); }
    void SetReview(std::unique_ptr<StoreReview> r) { review_ = std::move(r); }

    // The stand-ins, when they are the clients in use (else null): for tests and tools.
    LocalAdMediation* LocalAds() const;
    LocalAnalytics* LocalAnalyticsClient() const;
    LocalAttribution* LocalAttributionClient() const;
    LocalSocial* LocalSocialClient() const;
    LocalStoreReview* LocalReview() const;

    // From now on the local analytics, social and attribution clients store what they are
    // told in the event database at `path`, and it is delivered from there in batches to
    // `sink` (the local backend when null). Returns the store (it may be closed: see its
    // Problem()). Call once, when the data folder is known.
    EventStore& OpenEventStore(const std::string& path, std::unique_ptr<EventSink> sink = {});
    EventStore* Events() const { return store_.get(); }
    EventSink* EventBackend() const { return sink_.get(); }

    // The service time of this hub: the engine's game time. Stand-ins put in place by tests
    // take it too, so that their delays count from the moment of the call.
    const ServiceClock& Clock() const { return clock_; }

    // Systems get one call per frame after the tasks; the services advance there.
    void AnimationStep(float dt) override;

private:
    ServiceClock clock_;
    double ownTime_ = 0.0;  // service time when the hub has no clock
    // Before the clients, so that it outlives them.
    std::unique_ptr<EventStore> store_;
    std::unique_ptr<EventSink> sink_;
    std::unique_ptr<EventUploader> uploader_;
    std::unique_ptr<AdMediation> ads_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<SocialService> social_;
    std::unique_ptr<StoreReview> review_;
};

}  // namespace mf
