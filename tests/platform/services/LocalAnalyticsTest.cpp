/*
 * Exercises an analytics service that takes remote settings from a JSON file and queues the events
 * sent to it. The fixture supplies a private directory and a one-second fetch delay. Time moves by
 * calls to Advance, so a test writes the file, calls Initialize or Refresh, and advances past the
 * delay before it checks the outcome.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/LocalAnalytics.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

class LocalAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps the tests of one run
        // apart.
        dir = fs::temp_directory_path() /
              ("mf-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test has a slash in its name, which makes this a nested path, so its
        // parents must be created too.
        fs::create_directories(dir);
        options.configPath = (dir / "remote-config.json").string();
        options.fetchDelay = 1.0;
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller goes on. Opening truncates, so a second call replaces the file.
    void WriteConfig(const std::string& text) { std::ofstream(options.configPath) << text; }

    fs::path dir;
    LocalAnalyticsOptions options;
};

TEST_F(LocalAnalyticsTest, RemoteValuesAreReadyOnlyAfterTheFetchAndAnnounceThemselves) {
    WriteConfig(R"({"inter_timer": 45, "label": "x", "flag": true, "ratio": 0.5, "gone": null})");
    LocalAnalytics analytics(options);
    int updates = 0;
    analytics.remoteConfigsUpdated.Subscribe([&] { ++updates; });
    analytics.Initialize();
    analytics.Advance(0.9);
    EXPECT_FALSE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("inter_timer", "none"), "none");
    analytics.Advance(0.1);
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(updates, 1);
    // Values come as text, whatever their JSON kind.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("inter_timer"), "45");
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("label"), "x");
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("flag"), "true");
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("ratio"), "0.5");
    // A JSON null counts as no value: the default comes back, as for a missing key.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("gone", "d"), "d");
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("missing", "d"), "d");
}

struct BadConfig {
    const char* name;
    const char* text;  // null: no file at all
};

class LocalAnalyticsBadConfig : public LocalAnalyticsTest,
                                public ::testing::WithParamInterface<BadConfig> {};

TEST_P(LocalAnalyticsBadConfig, NeverBecomesReadyAndSaysWhy) {
    if (GetParam().text) WriteConfig(GetParam().text);
    LocalAnalytics analytics(options);
    int updates = 0;
    analytics.remoteConfigsUpdated.Subscribe([&] { ++updates; });
    analytics.Initialize();
    // Well past the one-second delay, so being unready is due to the file and not to the clock.
    analytics.Advance(5.0);
    EXPECT_FALSE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(analytics.FetchError().empty());
}

// 1e400 is well-formed JSON, but the largest double is about 1.8e308.
INSTANTIATE_TEST_SUITE_P(Files, LocalAnalyticsBadConfig,
                         ::testing::Values(BadConfig{"Absent", nullptr},
                                           BadConfig{"Broken", "{\"inter_timer\": "},
                                           BadConfig{"NotAnObject", "[1, 2]"},
                                           BadConfig{"NumberBeyondADouble",
                                                     "{\"inter_timer\": 1e400}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAnalyticsTest, AFailedRefreshKeepsTheValuesOfTheLastFetch) {
    WriteConfig(R"({"inter_timer": "20"})");
    LocalAnalytics analytics(options);
    analytics.Initialize();
    analytics.Advance(1.0);
    WriteConfig("not json");
    // The delay is passed once more so that the second fetch has failed before the checks.
    analytics.Refresh();
    analytics.Advance(1.0);
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("inter_timer"), "20");
}

TEST_F(LocalAnalyticsTest, EventsWaitInTheOrderSentAndThoseBeforeStartUpAreDropped) {
    LocalAnalytics analytics(options);
    analytics.NewDesignEvent("early");
    analytics.Initialize();
    analytics.NewDesignEvent("level_start:1:0");
    analytics.Advance(2.0);
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level1");
    using K = AnalyticsEvent::Kind;
    // The last member is the time of sending: 0.0 before Advance, 2.0 after it. A design event
    // carries Start as its status although it has no progression.
    EXPECT_EQ(
        analytics.QueuedEvents(),
        (std::vector<AnalyticsEvent>{{K::Design, ProgressionStatus::Start, "level_start:1:0", 0.0},
                                     {K::Progression, ProgressionStatus::Start, "Level1", 2.0}}));
    EXPECT_EQ(analytics.DroppedEvents(), 1u);
}

}  // namespace
}  // namespace mf
