#include "platform/services/ServiceHub.h"

#include "platform/core/Engine.h"
#include "platform/services/EventStore.h"
#include "platform/services/EventUpload.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalSocial.h"

namespace mf {

ServiceHub::ServiceHub(ServiceClock clock)
    : clock_(std::move(clock)),
      ads_(std::make_unique<LocalAdMediation>(LocalAdOptions{}, clock_)),
      analytics_(std::make_unique<LocalAnalytics>(LocalAnalyticsOptions{}, clock_)),
      attribution_(std::make_unique<LocalAttribution>()),
      social_(std::make_unique<LocalSocial>(0.4, clock_)),
      review_(std::make_unique<LocalStoreReview>()) {}

ServiceHub::~ServiceHub() {
    // The uploader first: it refers to the store and the sink.
    uploader_.reset();
}

EventStore& ServiceHub::OpenEventStore(const std::string& path, std::unique_ptr<EventSink> sink) {
    uploader_.reset();
    store_ = std::make_unique<EventStore>(path);
    sink_ = sink ? std::move(sink) : std::make_unique<LocalEventSink>(LocalEventSinkOptions{}, clock_);
    uploader_ = std::make_unique<EventUploader>(*store_, *sink_, clock_);
    if (LocalAnalytics* a = LocalAnalyticsClient()) a->SetEventStore(store_.get());
    if (LocalSocial* s = LocalSocialClient()) s->SetEventStore(store_.get());
    // The attribution client keeps no time of its own: reports take the hub's.
    ServiceClock time = clock_ ? clock_ : ServiceClock([this] { return ownTime_; });
    if (LocalAttribution* a = LocalAttributionClient()) a->SetEventStore(store_.get(), time);
    return *store_;
}

ServiceHub& ServiceHub::Install(Engine& engine) {
    if (ServiceHub* hub = engine.GetSystem<ServiceHub>()) return *hub;
    // The hub belongs to the engine, so the engine outlives the clock.
    Engine* e = &engine;
    return engine.AddSystem(std::make_unique<ServiceHub>([e] { return e->GameTime(); }));
}

ServiceHub& ServiceHub::Of(Engine& engine) {
    if (ServiceHub* hub = engine.GetSystem<ServiceHub>()) return *hub;
    // Hazard: adding a system while the engine walks its systems would invalidate that walk;
    // every engine gets its hub when made, so this only serves engines made without it.
    return Install(engine);
}

ServiceHub& ServiceHub::Current() {
    return Of(Engine::Current());
}

LocalAdMediation* ServiceHub::LocalAds() const {
    return dynamic_cast<LocalAdMediation*>(ads_.get());
}
LocalAnalytics* ServiceHub::LocalAnalyticsClient() const {
    return dynamic_cast<LocalAnalytics*>(analytics_.get());
}
LocalAttribution* ServiceHub::LocalAttributionClient() const {
    return dynamic_cast<LocalAttribution*>(attribution_.get());
}
LocalSocial* ServiceHub::LocalSocialClient() const {
    return dynamic_cast<LocalSocial*>(social_.get());
}
LocalStoreReview* ServiceHub::LocalReview() const {
    return dynamic_cast<LocalStoreReview*>(review_.get());
}

void ServiceHub::AnimationStep(float dt) {
    ownTime_ += dt;
    ads_->Advance(dt);
    analytics_->Advance(dt);
    attribution_->Advance(dt);
    social_->Advance(dt);
    if (sink_) sink_->Advance(dt);
    if (uploader_) uploader_->Advance(dt);
}

}  // namespace mf
