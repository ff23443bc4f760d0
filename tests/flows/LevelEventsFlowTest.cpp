#include <gtest/gtest.h>

#include "FlowTestKit.h"
#include "platform/services/LocalAnalytics.h"

namespace mf::test {
namespace {

// A race lasts well under this on every level, powers or none.
constexpr double RACE_TIME = 180.0;

// What the analytics service hears of one level played by taps, in the order sent.
class LevelEventsFlowTest : public LevelFlow {
protected:
    // The level's own events (progression and "level_start:"), each as "kind id".
    std::vector<std::string> LevelEvents() {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : Hub().LocalAnalyticsClient()->QueuedEvents()) {
            if (e.kind == AnalyticsEvent::Kind::Progression) {
                static const char* const STATUS[] = {"start", "complete", "fail"};
                out.push_back(std::string(STATUS[int(e.status)]) + " " + e.id);
            } else if (e.id.rfind("level_start:", 0) == 0) {
                out.push_back("design " + e.id);
            }
        }
        return out;
    }
    // Every event other than the level's own: the base's buildings and the offers.
    std::vector<std::string> OtherEvents() {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : Hub().LocalAnalyticsClient()->QueuedEvents())
            if (e.kind == AnalyticsEvent::Kind::Design && e.id.rfind("level_start:", 0) != 0)
                out.push_back(e.id);
        return out;
    }
    // "design level_start:<n>:<step>".
    static std::string Step(int n, int step) {
        return "design level_start:" + std::to_string(n) + ":" + std::to_string(step);
    }
    static std::string Level(const char* status, int n) {
        return std::string(status) + " Level" + std::to_string(n);
    }
    bool ProgressPassedHalf() {
        const Image* fill = Hud().progress.get();
        return fill && fill->fillAmount > 0.5f;
    }
};

// The level number as the player counts it, past the thirty scenes too (31 plays scene 1).
class LevelEventsByLevel : public LevelEventsFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelEventsByLevel, ALevelPlayedToItsEndSendsTheLevelsEventsInOrderBeforeTheNumberGoesUp) {
    const int n = GetParam();
    OpenGame(PlayerAt(n));
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{Step(n, 0)})) << "the HUD's start";
    ASSERT_TRUE(StartWithBestParts());
    ASSERT_TRUE(RunUntil([&] { return LevelEvents().size() == 3; }, 1.0));
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{Step(n, 0), Level("start", n), Step(n, 1)}));
    ASSERT_TRUE(RunUntil([&] { return Pressable("DoneButton") != nullptr; }, RACE_TIME))
        << "the racer did not reach the base: " << RacerState();
    ASSERT_TRUE(Tap("DoneButton"));
    EXPECT_EQ(LevelEvents(),
              (std::vector<std::string>{Step(n, 0), Level("start", n), Step(n, 1), Step(n, 2),
                                        Step(n, 3), Level("complete", n), Step(n, 4)}));
    for (const std::string& id : OtherEvents())
        EXPECT_EQ(id.rfind("building_completed:", 0), 0u) << id << " was not asked for";
    EXPECT_EQ(Singleton::Instance->currentLevel, n + 1) << "the number goes up after the events";

    // The next level counts from its own start again.
    ASSERT_TRUE(RunUntil([&] { return Pressable("TapToPlayButton") != nullptr; }, 3.0));
    const HUD* before = HUD::Instance.get();
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(
        RunUntil([&] { return HUD::Instance.get() != before && HUDReady(SceneOf(n + 1)); }, 5.0));
    EXPECT_EQ(LevelEvents().back(), Step(n + 1, 0));
    EXPECT_EQ(LevelEvents().size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Flow, LevelEventsByLevel, ::testing::Values(4, 31),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(LevelEventsFlowTest, AGameOverSendsTheStartsMaybeTheHalfAndTheFailOnlyAndARetryStartsAgain) {
    OpenGame(PlayerAt(3));
    ASSERT_TRUE(WearPreviewedPart());
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(RunUntil([&] { return RacerState() == "race"; }, 10.0)) << RacerState();
    // Beyond half the track, then a rival's finish ends the player's race.
    RunUntil([&] { return ProgressPassedHalf(); }, RACE_TIME / 2);
    const bool half = ProgressPassedHalf();
    ASSERT_TRUE(Pressable("DoneButton") == nullptr && Hud().state == "IG") << "still racing";
    Racer()->GameOver();
    Run(2.0, FRAME);

    std::vector<std::string> expected{"design level_start:3:0", "start Level3",
                                      "design level_start:3:1"};
    if (half) expected.push_back("design level_start:3:2");
    expected.push_back("fail Level3");
    EXPECT_EQ(LevelEvents(), expected);
    EXPECT_TRUE(OtherEvents().empty());

    // Try again: the same level, the same number, from its start.
    ASSERT_TRUE(RunUntil([&] { return Pressable("TapToPlayButton") != nullptr; }, 2.0));
    const HUD* before = HUD::Instance.get();
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(RunUntil([&] { return HUD::Instance.get() != before && HUDReady("Level3"); }, 5.0));
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(RunUntil([&] { return Hud().state == "IG"; }, 1.0));
    Run(0.5, FRAME);
    expected.insert(expected.end(),
                    {"design level_start:3:0", "start Level3", "design level_start:3:1"});
    EXPECT_EQ(LevelEvents(), expected);
}

}  // namespace
}  // namespace mf::test
