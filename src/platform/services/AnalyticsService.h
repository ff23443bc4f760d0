#pragma once

#include <string>

#include "platform/services/ServiceEvent.h"

namespace mf {

enum class ProgressionStatus { Start, Complete, Fail };

// A client of a game-analytics service: progression and design events, and remote
// configuration values fetched from the service after start-up.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // Remote configuration: not ready until the first fetch has succeeded.
    virtual bool IsRemoteConfigsReady() const = 0;
    // The value of `key` as text, or `defaultValue` when there is none (or none yet).
    virtual std::string GetRemoteConfigsValueAsString(
        const std::string& key, const std::string& defaultValue = "") const = 0;

    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void NewDesignEvent(const std::string& eventId) = 0;

    virtual void Advance(double /*dt*/) {}

    // Raised on the frame loop after each successful fetch of the remote configuration.
    ServiceEvent<> remoteConfigsUpdated;
};

}  // namespace mf
