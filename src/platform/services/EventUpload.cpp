#include "platform/services/EventUpload.h"

#include <algorithm>
#include <cmath>

#include "platform/services/ServiceLog.h"

namespace mf {

void LocalEventSink::Send(std::vector<StoredEvent> batch, std::function<void(bool)> done) {
    ++batches_;
    bool refuse = refuseNext_ > 0;
    if (refuse) {
        --refuseNext_;
    } else {
        refuse = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.failureRate;
    }
    timers_.Schedule(options_.delay, [this, refuse, batch = std::move(batch),
                                      done = std::move(done)]() mutable {
        if (refuse) {
            ++refused_;
        } else {
            for (StoredEvent& e : batch) {
                e.sent = true;
                AddToServiceLog(received_, std::move(e));
            }
        }
        done(!refuse);
    });
}

EventUploader::EventUploader(EventStore& store, EventSink& sink, ServiceClock clock)
    : store_(store), sink_(sink), timers_(std::move(clock)) {}

EventUploader::~EventUploader() { *alive_ = false; }

void EventUploader::Advance(double dt) {
    timers_.Advance(dt);
    const double now = timers_.Now();
    if (inFlight_ || now < nextTry_ || !store_.IsOpen()) return;
    std::vector<StoredEvent> batch = store_.Unsent(BATCH_SIZE);
    if (batch.empty()) {
        nextTry_ = now + IDLE_INTERVAL;
        return;
    }
    std::vector<std::int64_t> seqs;
    for (const StoredEvent& e : batch) seqs.push_back(e.seq);
    inFlight_ = true;
    // The sink may answer after this uploader is gone (the hub closing): then nothing happens.
    std::weak_ptr<bool> alive = alive_;
    sink_.Send(std::move(batch), [this, alive, seqs = std::move(seqs)](bool taken) mutable {
        if (auto a = alive.lock(); a && *a) Finish(std::move(seqs), taken);
    });
}

void EventUploader::Finish(std::vector<std::int64_t> seqs, bool taken) {
    inFlight_ = false;
    const double now = timers_.Now();
    if (taken && store_.MarkSent(seqs)) {
        failures_ = 0;
        nextTry_ = now;  // more may be waiting
        return;
    }
    // Not taken (or not marked): the batch stays unsent and goes again later, so the backend
    // may see a batch twice but never misses one.
    failures_ = std::min(failures_ + 1, 30);
    nextTry_ = now + std::pow(2.0, std::min(6, failures_));
}

}  // namespace mf
