#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"
#include "platform/services/DelayedCalls.h"

namespace mf {

class EventStore;

struct LocalAnalyticsOptions {
    // The remote configuration as the service would send it: a JSON object of key → value.
    // Empty: "remote-config.json" in the application's data folder at the time of Initialize.
    std::string configPath;
    // The fetch answers this long after Initialize (or Refresh).
    double fetchDelay = 1.5;
};

// One event as the game sent it.
struct AnalyticsEvent {
    enum class Kind { Progression, Design };
    Kind kind = Kind::Design;
    ProgressionStatus status = ProgressionStatus::Start;  // progression events only
    std::string id;                                       // progression name or design id
    double time = 0.0;                                    // service time when sent

    bool operator==(const AnalyticsEvent&) const = default;
};

// A game-analytics client that works on this machine: events are kept in memory in the order
// sent and, when a store is given, stored there at once for delivery in batches; the remote
// configuration comes from a local JSON file read some time after start-up. A missing or
// unreadable file means the configuration never becomes ready, as when the service is out
// of reach.
class LocalAnalytics final : public AnalyticsService {
public:
    explicit LocalAnalytics(LocalAnalyticsOptions options = {}, ServiceClock clock = {});

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    bool IsRemoteConfigsReady() const override { return ready_; }
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue = "") const override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void NewDesignEvent(const std::string& eventId) override;
    void Advance(double dt) override { timers_.Advance(dt); }

    // Fetches the remote configuration again (as the service does when a session resumes).
    void Refresh();
    // Events from now on are also stored in `store` (null: memory only).
    void SetEventStore(EventStore* store) { store_ = store; }

    LocalAnalyticsOptions& Options() { return options_; }
    // The events sent, oldest first: the newest ones, as ServiceLog.h bounds them.
    const std::vector<AnalyticsEvent>& QueuedEvents() const { return queue_; }
    // Events sent before Initialize are dropped, as the real client drops them.
    std::size_t DroppedEvents() const { return dropped_; }
    // Why the last fetch failed; empty after a successful one.
    const std::string& FetchError() const { return fetchError_; }
    const std::string& ConfigPath() const { return path_; }

private:
    void Fetch();

    LocalAnalyticsOptions options_;
    DelayedCalls timers_;
    bool initialized_ = false;
    bool ready_ = false;
    bool fetching_ = false;
    std::string path_;
    std::map<std::string, std::string> values_;
    std::string fetchError_;
    std::vector<AnalyticsEvent> queue_;
    std::size_t dropped_ = 0;
    EventStore* store_ = nullptr;
};

}  // namespace mf
