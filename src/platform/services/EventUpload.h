#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/services/DelayedCalls.h"
#include "platform/services/EventStore.h"

namespace mf {

// Where stored events go: the analytics backend. A batch is answered later, on the frame
// loop, with whether the backend took it.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Send(std::vector<StoredEvent> batch, std::function<void(bool taken)> done) = 0;
    virtual void Advance(double /*dt*/) {}
};

struct LocalEventSinkOptions {
    double delay = 0.8;         // seconds until a batch is answered
    double failureRate = 0.1;   // share of batches refused, as when the network drops
    std::uint32_t seed = 7;
};

// The backend on this machine: answers after a delay, now and then refuses a batch, and keeps
// what it took.
class LocalEventSink final : public EventSink {
public:
    explicit LocalEventSink(LocalEventSinkOptions options = {}, ServiceClock clock = {})
        : options_(options), timers_(std::move(clock)), random_(options.seed) {}

    void Send(std::vector<StoredEvent> batch, std::function<void(bool)> done) override;
    void Advance(double dt) override { timers_.Advance(dt); }

    LocalEventSinkOptions& Options() { return options_; }
    // The next `n` batches are refused, whatever the failure rate.
    void RefuseNext(int n) { refuseNext_ = n; }
    // The events taken, oldest first: the newest ones, as ServiceLog.h bounds them.
    const std::vector<StoredEvent>& Received() const { return received_; }
    int Batches() const { return batches_; }
    int Refused() const { return refused_; }

private:
    LocalEventSinkOptions options_;
    DelayedCalls timers_;
    std::mt19937 random_;
    int refuseNext_ = 0;
    int batches_ = 0;
    int refused_ = 0;
    std::vector<StoredEvent> received_;
};

// Moves stored events to the sink: one batch at a time, oldest first; a taken batch is marked
// sent, a refused one stays unsent and is tried again after 2, 4, 8 ... 64 seconds.
class EventUploader {
public:
    static constexpr std::size_t BATCH_SIZE = 50;
    // How often the store is looked at when it had nothing to send.
    static constexpr double IDLE_INTERVAL = 1.0;

    EventUploader(EventStore& store, EventSink& sink, ServiceClock clock = {});
    ~EventUploader();

    void Advance(double dt);
    bool InFlight() const { return inFlight_; }
    int FailuresInARow() const { return failures_; }

private:
    void Finish(std::vector<std::int64_t> seqs, bool taken);

    EventStore& store_;
    EventSink& sink_;
    DelayedCalls timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool inFlight_ = false;
    int failures_ = 0;
    double nextTry_ = 0.0;
};

}  // namespace mf
