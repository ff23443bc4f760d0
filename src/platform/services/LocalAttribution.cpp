#include <nlohmann/json.hpp>

#include "platform/services/AttributionService.h"
#include "platform/services/EventStore.h"
#include "platform/services/ServiceLog.h"

namespace mf {

void LocalAttribution::SendAdRevenue(const AdRevenueReport& report) {
    AddToServiceLog(sent_, report);
    if (!store_) return;
    StoredEvent e;
    e.kind = "ad_revenue";
    e.gameTime = clock_ ? clock_() : 0.0;
    // The report's values only: which ad earned what, never the app's key or the player.
    e.detail = nlohmann::json{{"source", report.source},       {"revenue", report.revenue},
                              {"currency", report.currency},   {"ad_network", report.adNetwork},
                              {"ad_unit", report.adUnit},      {"placement", report.placement}}
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    store_->Append(e);
}

}  // namespace mf
