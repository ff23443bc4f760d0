#pragma once

#include <functional>
#include <vector>

#include "platform/services/DelayedCalls.h"
#include "platform/services/SocialService.h"

namespace mf {

class EventStore;

// A social client that starts after a short delay and records what it is told; with a store,
// each activation is stored there for delivery.
class LocalSocial final : public SocialService {
public:
    explicit LocalSocial(double initDelay = 0.4, ServiceClock clock = {})
        : initDelay_(initDelay), timers_(std::move(clock)) {}

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return initialized_; }
    // Before the client has started an activation is refused, as the real client refuses it.
    void ActivateApp() override;
    void Advance(double dt) override { timers_.Advance(dt); }

    void SetEventStore(EventStore* store) { store_ = store; }

    int InitCalls() const { return initCalls_; }
    int Activations() const { return activations_; }
    int RefusedActivations() const { return refused_; }

private:
    double initDelay_;
    DelayedCalls timers_;
    bool initialized_ = false;
    bool starting_ = false;
    int initCalls_ = 0;
    int activations_ = 0;
    int refused_ = 0;
    std::vector<std::function<void()>> waiting_;
    EventStore* store_ = nullptr;
};

}  // namespace mf
