#pragma once

#include <string>
#include <vector>

#include "platform/services/DelayedCalls.h"

namespace mf {

class EventStore;

// The revenue of one ad impression, as an attribution service takes it.
struct AdRevenueReport {
    std::string source;  // the mediation that served the ad, e.g. "ironsource_sdk"
    double revenue = 0.0;
    std::string currency;  // ISO 4217 code, e.g. "USD"
    std::string adNetwork;
    std::string adUnit;
    std::string placement;

    AdRevenueReport() = default;
    explicit AdRevenueReport(std::string sourceName) : source(std::move(sourceName)) {}
    void SetRevenue(double value, std::string currencyCode) {
        revenue = value;
        currency = std::move(currencyCode);
    }
    bool operator==(const AdRevenueReport&) const = default;
};

// A client of an attribution service: which campaign brought the player, and what the
// player's ads earned.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void SendAdRevenue(const AdRevenueReport& report) = 0;
    virtual void Advance(double /*dt*/) {}
};

// Keeps the newest reports in memory in the order sent (as ServiceLog.h bounds them) and, with
// a store, stores each there at once for delivery, stamped with the service time of `clock`.
class LocalAttribution final : public AttributionService {
public:
    void SendAdRevenue(const AdRevenueReport& report) override;
    const std::vector<AdRevenueReport>& Sent() const { return sent_; }
    void SetEventStore(EventStore* store, ServiceClock clock = {}) {
        store_ = store;
        clock_ = std::move(clock);
    }

private:
    std::vector<AdRevenueReport> sent_;
    EventStore* store_ = nullptr;
    ServiceClock clock_;
};

}  // namespace mf
