/*
 * Puts four local services through the same two checks of what their logs keep. For each service a
 * runner builds a fresh instance, makes it log `count` entries that carry their own number, and
 * returns the numbers still held. The parameterized tests compare these with the expected run of
 * newest numbers, so a gap, a swap or a lost newest entry shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/AttributionService.h"
#include "platform/services/EventStore.h"
#include "platform/services/EventUpload.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/ServiceLog.h"

namespace mf {
namespace {

// A local service doing `count` things it logs, numbered from 0; returns the numbers its log
// holds afterwards, oldest first.
struct LoggingService {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores and wants no duplicates.
    const char* name;
    std::function<std::vector<int>(int count)> run;
};

void PrintTo(const LoggingService& s, std::ostream* os) { *os << s.name; }

std::vector<int> AnalyticsEvents(int count) {
    LocalAnalytics analytics;
    analytics.Initialize();
    for (int i = 0; i < count; ++i) analytics.NewDesignEvent(std::to_string(i));
    std::vector<int> out;
    for (const AnalyticsEvent& e : analytics.QueuedEvents()) out.push_back(std::stoi(e.id));
    return out;
}

std::vector<int> RevenueReports(int count) {
    LocalAttribution attribution;
    for (int i = 0; i < count; ++i) {
        AdRevenueReport report("ironsource_sdk");
        report.adUnit = std::to_string(i);
        attribution.SendAdRevenue(report);
    }
    std::vector<int> out;
    for (const AdRevenueReport& r : attribution.Sent()) out.push_back(std::stoi(r.adUnit));
    return out;
}

// The ad network's calls, one a second: the call's time is its number.
std::vector<int> AdCalls(int count) {
    LocalAdMediation ads;
    for (int i = 0; i < count; ++i) {
        // Alternates true and false, so no call repeats the state set just before it.
        ads.SetPaused(i % 2 == 0);
        ads.Advance(1.0);
    }
    std::vector<int> out;
    // Rounds to the nearest second, since a plain cast would turn a time a hair under 7 into 6.
    for (const LocalAdMediation::Call& c : ads.Calls()) out.push_back(int(c.time + 0.5));
    return out;
}

std::vector<int> EventsTaken(int count) {
    LocalEventSink sink(LocalEventSinkOptions{0.0, 0.0, 1});
    // Batches of 50 with a shorter last one where needed: 120 events go as 50, 50 and 20.
    for (int i = 0; i < count; i += 50) {
        std::vector<StoredEvent> batch;
        for (int k = i; k < i + 50 && k < count; ++k) {
            StoredEvent e;
            e.kind = "design";
            e.name = std::to_string(k);
            batch.push_back(e);
        }
        sink.Send(std::move(batch), [](bool) {});
        sink.Advance(0.1);
    }
    std::vector<int> out;
    for (const StoredEvent& e : sink.Received()) out.push_back(std::stoi(e.name));
    return out;
}

class ServiceLogBound : public ::testing::TestWithParam<LoggingService> {};

// A session of hours: each local service remembers its newest entries, in order, and never
// more than twice the log's size.
TEST_P(ServiceLogBound, KeepsTheNewestEntriesInOrderAndStaysBounded) {
    // The 13 takes the run past a round multiple of the log's size.
    const int count = int(7 * SERVICE_LOG_KEPT + 13);
    const std::vector<int> kept = GetParam().run(count);
    ASSERT_GE(kept.size(), SERVICE_LOG_KEPT);
    ASSERT_LT(kept.size(), 2 * SERVICE_LOG_KEPT);
    // The numbers must run without a gap up to count - 1. Were the log's size 100, count would be
    // 713, and 113 entries left would have to be 600 to 712.
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], count - int(kept.size()) + int(i)) << "entry " << i;
}

TEST_P(ServiceLogBound, AShortSessionKeepsEverything) {
    // Exactly the log's size, the edge at which nothing may be dropped yet.
    const std::vector<int> kept = GetParam().run(int(SERVICE_LOG_KEPT));
    ASSERT_EQ(kept.size(), SERVICE_LOG_KEPT);
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], int(i));
}

INSTANTIATE_TEST_SUITE_P(Services, ServiceLogBound,
                         ::testing::Values(LoggingService{"analytics", AnalyticsEvents},
                                           LoggingService{"attribution", RevenueReports},
                                           LoggingService{"ads", AdCalls},
                                           LoggingService{"sink", EventsTaken}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf
