#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace mf {

// Seconds of service time. An engine's services run on its game time, so that a delay asked
// for in the middle of a frame is measured from that frame's time.
using ServiceClock = std::function<double()>;

// The timed work of a service stand-in: calls due after a delay of service time, run in the
// order they fall due (in the order scheduled when they fall due together). Services raise
// their events only from here, so handlers always run on the frame loop and never inside the
// call that caused them, as with the real clients.
class DelayedCalls {
public:
    using Id = std::uint64_t;

    // Without a clock, time is what Advance has added up.
    explicit DelayedCalls(ServiceClock clock = {}) : clock_(std::move(clock)) {}

    // `delay` seconds from now; zero or less means the next Advance.
    Id Schedule(double delay, std::function<void()> call);
    void Cancel(Id id);
    void CancelAll();

    // Runs every call that has fallen due by now: the clock's time, or without a clock the
    // time moved on by `dt`. Calls scheduled by those calls wait for the next Advance, even
    // when already due, so that a chain of zero delays cannot run away inside one frame.
    void Advance(double dt);

    double Now() const { return clock_ ? clock_() : now_; }
    std::size_t PendingCount() const { return calls_.size(); }
    bool IsPending(Id id) const;

private:
    struct Entry {
        Id id;
        double due;
        std::uint64_t batch;  // the Advance it was scheduled before
        std::function<void()> call;
    };
    ServiceClock clock_;
    std::vector<Entry> calls_;
    double now_ = 0.0;
    Id nextId_ = 1;
    std::uint64_t batch_ = 0;
};

}  // namespace mf
