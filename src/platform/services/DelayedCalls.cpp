#include "platform/services/DelayedCalls.h"

#include <algorithm>

namespace mf {

DelayedCalls::Id DelayedCalls::Schedule(double delay, std::function<void()> call) {
    const Id id = nextId_++;
    calls_.push_back({id, Now() + std::max(0.0, delay), batch_, std::move(call)});
    return id;
}

void DelayedCalls::Cancel(Id id) {
    std::erase_if(calls_, [id](const Entry& e) { return e.id == id; });
}

void DelayedCalls::CancelAll() {
    calls_.clear();
}

bool DelayedCalls::IsPending(Id id) const {
    return std::any_of(calls_.begin(), calls_.end(), [id](const Entry& e) { return e.id == id; });
}

void DelayedCalls::Advance(double dt) {
    if (!clock_) now_ += std::max(0.0, dt);
    const double now = Now();
    const std::uint64_t batch = batch_++;
    // Game time is summed in doubles; this absorbs rounding when comparing with a due time.
    constexpr double EPSILON = 1e-6;
    for (;;) {
        // The earliest due call of the earlier batches; ids break ties (they grow with time).
        auto next = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->batch > batch || it->due > now + EPSILON) continue;
            if (next == calls_.end() || it->due < next->due ||
                (it->due == next->due && it->id < next->id))
                next = it;
        }
        if (next == calls_.end()) return;
        // Taken out before the call: the call may schedule or cancel others.
        std::function<void()> call = std::move(next->call);
        calls_.erase(next);
        call();
    }
}

}  // namespace mf
