/*
 * Starts once after a delay and answers each Init that brings a callback from the timers, in the
 * order received; activations before the start are only counted as refused.
 */
#include "platform/services/LocalSocial.h"

#include "platform/services/EventStore.h"

namespace mf {

void LocalSocial::Init(std::function<void()> onInitComplete) {
    ++initCalls_;
    if (onInitComplete) waiting_.push_back(std::move(onInitComplete));
    if (initialized_) {
        // Already started: the callback still comes, on the frame loop.
        timers_.Schedule(0.0, [this] {
            auto callbacks = std::move(waiting_);
            waiting_.clear();
            for (auto& cb : callbacks) cb();
        });
        return;
    }
    // The pending start will run this callback too.
    if (starting_) return;
    starting_ = true;
    timers_.Schedule(initDelay_, [this] {
        starting_ = false;
        initialized_ = true;
        // Moved out before the calls, so a callback that calls Init again adds to a fresh list,
        // not the one being walked.
        auto callbacks = std::move(waiting_);
        waiting_.clear();
        for (auto& cb : callbacks) cb();
    });
}

void LocalSocial::ActivateApp() {
    if (!initialized_) {
        ++refused_;
        return;
    }
    ++activations_;
    if (store_) {
        StoredEvent e;
        e.kind = "activation";
        e.gameTime = timers_.Now();
        store_->Append(e);
    }
}

}  // namespace mf
