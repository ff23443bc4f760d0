/*
 * Checks the ad settings from two sides. The first half turns each mode's options into a
 * LocalAdMediation and watches it over simulated time, moved on by Advance, so nothing waits on a
 * real clock. The second half checks which source wins: built-in values, then the resource
 * settings/ads.json, then ads.json in the data folder, then the mode named by the launcher. Load
 * is not given the asset folder, so the fixture must set it on Prefabs before a test calls Load.
 * Faults in a file do not throw but are collected as lines in problems.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/SettingsResource.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

const std::vector<AdUnit> ALL_UNITS{AdUnit::Banner, AdUnit::RewardedVideo, AdUnit::Interstitial};

// What a network in a mode does over a minute: each interstitial load's outcome with the
// second it came, a new load asked for after each outcome, and when rewarded videos came.
struct Minute {
    std::vector<std::string> interstitials;
    double firstRewarded = -1.0;
    int bannersLoaded = 0;
};

// The handlers keep the load cycle going by themselves: a fill is shown, its closing asks for the
// next load, and a failure asks again directly. Without these requests the minute would hold a
// single outcome.
Minute RunAMinute(const LocalAdOptions& options) {
    LocalAdMediation ads(options);
    Minute m;
    ads.interstitialReady.Subscribe([&] {
        m.interstitials.push_back("fill@" + std::to_string(ads.Now()));
        ads.ShowInterstitial();  // used up, so that the next load is a new draw
    });
    ads.interstitialClosed.Subscribe([&] { ads.LoadInterstitial(); });
    ads.interstitialLoadFailed.Subscribe([&](const AdError&) {
        m.interstitials.push_back("fail@" + std::to_string(ads.Now()));
        ads.LoadInterstitial();
    });
    // Keeps only the first time a video becomes available; -1 remains if that does not happen.
    ads.rewardedAvailabilityChanged.Subscribe([&](bool on) {
        if (on && m.firstRewarded < 0) m.firstRewarded = ads.Now();
    });
    ads.bannerLoaded.Subscribe([&] { ++m.bannersLoaded; });
    // Starts only after all handlers are subscribed, so an event raised during Init or a load call
    // is not missed.
    ads.Init("key", ALL_UNITS);
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    ads.LoadInterstitial();
    // 1200 steps of 0.05 seconds make the 60 seconds.
    for (int i = 0; i < 60 * 20; ++i) ads.Advance(0.05);
    return m;
}

class AdNetworkSettingsTest : public ::testing::Test {
protected:
    // The folder carries the process id and the test's name. In a parameterised test that name
    // contains a slash, as in "Test/DataMode", which makes nested folders and needs
    // create_directories.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mf-adsettings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()
                                               ->current_test_info()
                                               ->name());
        // Clears what an earlier run with the same process id may have left; copy_file below fails
        // if its target already exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "settings");
        fs::create_directories(dir / "data");
        // A copy of the game's own settings, so that tests can overwrite or delete it. Expected
        // values below, such as the realistic mode and the fill rate of 0.85, go with this file
        // and have to change along with it.
        fs::copy_file(fs::path(MF_ASSETS_DIR) / "settings" / "ads.json",
                      dir / "assets" / "settings" / "ads.json");
        Prefabs::Of(engine).SetAssetsDir((dir / "assets").string());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Does not create folders; SetUp has already made the ones used here. An existing file is
    // replaced.
    void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    std::string Data() const { return (dir / "data").string(); }

    Engine engine;
    fs::path dir;
};

// --- the modes ------------------------------------------------------------------------------

TEST(AdNetworkModes, NeverFillsAnything) {
    const AdNetworkSettings s = AdNetworkSettings::Load("never", 1, "");
    ASSERT_EQ(s.mode, "never");
    const Minute m = RunAMinute(s.options);
    // Without this check an empty list would pass the loop below with nothing tested.
    ASSERT_FALSE(m.interstitials.empty());
    for (const std::string& outcome : m.interstitials) EXPECT_EQ(outcome.substr(0, 5), "fail@");
    EXPECT_LT(m.firstRewarded, 0.0) << "no rewarded video ever";
    EXPECT_EQ(m.bannersLoaded, 0);
}

TEST(AdNetworkModes, AlwaysFillsEveryLoadAtOnce) {
    const AdNetworkSettings s = AdNetworkSettings::Load("always", 1, "");
    ASSERT_EQ(s.mode, "always");
    LocalAdMediation ads(s.options);
    ads.Init("key", ALL_UNITS);
    ads.LoadInterstitial();
    // Even a step of no time delivers the fill: it arrives with the next Advance, not inside
    // LoadInterstitial.
    ads.Advance(0.0);  // the next frame
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    const Minute m = RunAMinute(s.options);
    ASSERT_GT(m.interstitials.size(), 5u);
    for (const std::string& outcome : m.interstitials) EXPECT_EQ(outcome.substr(0, 5), "fill@");
    EXPECT_GE(m.firstRewarded, 0.0);
    // The first step ends at 0.05 seconds, so a video available in that step has at most this
    // time; the small margin is for rounding.
    EXPECT_LE(m.firstRewarded, 0.05 + 1e-9) << "in the first frame";
    // One LoadBanner call gives one event, with no further loads during the minute.
    EXPECT_EQ(m.bannersLoaded, 1);
}

// Two runs with seed 7 must agree in each outcome and its time, and seed 8 must differ. As the
// seeds are fixed, the counts below come out the same on each run and cannot fail by chance.
TEST(AdNetworkModes, RealisticIsDrawnFromTheSeed) {
    const auto run = [](std::uint64_t seed) {
        return RunAMinute(AdNetworkSettings::Load("realistic", seed, "").options);
    };
    const Minute a = run(7), again = run(7), other = run(8);
    EXPECT_EQ(a.interstitials, again.interstitials);
    EXPECT_EQ(a.firstRewarded, again.firstRewarded);
    EXPECT_NE(a.interstitials, other.interstitials);
    // Loads take a while and some fail.
    int fails = 0;
    // Adds the comparison as 0 or 1, so fails counts the failed loads.
    for (const std::string& outcome : a.interstitials) fails += outcome.substr(0, 5) == "fail@";
    EXPECT_GT(fails, 0);
    EXPECT_LT(fails, int(a.interstitials.size()) / 2);
    EXPECT_GT(a.firstRewarded, 0.0);
}

// One network gets the options when it is built. The other first runs a second on its defaults and
// gets them through SetOptions, which has to restart the draws from seed 42 and not go on from
// where they were.
TEST(AdNetworkModes, ANetworkGivenNewValuesStartsItsDrawsFromTheirSeed) {
    LocalAdOptions o;
    AdNetworkSettings::Preset("realistic", 42, o);
    LocalAdMediation fresh(o);
    LocalAdMediation reset;
    reset.Advance(1.0);
    reset.SetOptions(o);
    std::vector<bool> a, b;
    fresh.interstitialReady.Subscribe([&] { a.push_back(true); });
    reset.interstitialReady.Subscribe([&] { b.push_back(true); });
    fresh.Init("key", ALL_UNITS);
    reset.Init("key", ALL_UNITS);
    fresh.LoadInterstitial();
    reset.LoadInterstitial();
    for (int i = 0; i < 100; ++i) {
        fresh.Advance(0.05);
        reset.Advance(0.05);
        // Compared after each step, so the fills must fall in the same frame and not just add up
        // to the same number over the 5 seconds. Frames are compared and not times, because one
        // network had already run for a second.
        EXPECT_EQ(a.size(), b.size()) << "frame " << i;
    }
}

// --- where the values come from -------------------------------------------------------------

TEST_F(AdNetworkSettingsTest, TheResourceChoosesTheModeAndItsValues) {
    const AdNetworkSettings s = AdNetworkSettings::Load("", 3, Data());
    EXPECT_EQ(s.problems, std::vector<std::string>{});
    EXPECT_EQ(s.mode, "realistic");
    // The file states how often a load fills, the options how often it fails: a rate of 0.85
    // becomes 1 - 0.85.
    EXPECT_DOUBLE_EQ(s.options.loadFailureProbability, 1.0 - 0.85);
    EXPECT_EQ(s.options.seed, 3u);
    // The new resource gives only one value for its mode. The rest comes from the built-in
    // "always" mode, whose failure probability is 0.
    Write(dir / "assets" / "settings" / "ads.json",
          R"({"mode": "always", "modes": {"always": {"rewardedLength": 7}}})");
    const AdNetworkSettings t = AdNetworkSettings::Load("", 3, Data());
    EXPECT_EQ(t.mode, "always");
    EXPECT_EQ(t.options.rewardedLength, 7.0);
    EXPECT_EQ(t.options.loadFailureProbability, 0.0);
}

struct OverrideCase {
    const char* name;
    const char* dataFile;
    const char* launcher;
    const char* mode;
    double rewardedLength;
};

class AdNetworkOverride : public AdNetworkSettingsTest,
                          public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(AdNetworkOverride, TheDataFolderOverridesTheResourceAndTheLauncherBoth) {
    const OverrideCase& c = GetParam();
    // An empty text stands for no file at all, which is not the same as an empty file; that one is
    // a fault and is tested further down.
    if (*c.dataFile) Write(dir / "data" / "ads.json", c.dataFile);
    const AdNetworkSettings s = AdNetworkSettings::Load(c.launcher, 1, Data());
    EXPECT_EQ(s.problems, std::vector<std::string>{});
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.options.rewardedLength, c.rewardedLength);
}

// Values belong to a mode and count only when that mode is chosen. In LauncherOverData the
// launcher's "always" beats the file's "never" and brings its own length of 5, and a length of 30
// given for "never" leaves "realistic" at 15. The case with a leading comment line shows that
// comments are accepted in the file.
INSTANTIATE_TEST_SUITE_P(
    Settings, AdNetworkOverride,
    ::testing::Values(
        OverrideCase{"NoDataFile", "", "", "realistic", 15.0},
        OverrideCase{"DataMode", R"({"mode": "never"})", "", "never", 15.0},
        OverrideCase{"DataValues", R"({"modes": {"realistic": {"rewardedLength": 9}}})", "",
                     "realistic", 9.0},
        OverrideCase{"DataModeAndValues",
                     "// mine\n{\"mode\": \"always\", \"modes\": {\"always\": {\"rewardedLength\": 2}}}",
                     "", "always", 2.0},
        OverrideCase{"LauncherOverData", R"({"mode": "never"})", "always", "always", 5.0},
        OverrideCase{"OtherModesValuesStayTheirs",
                     R"({"modes": {"never": {"rewardedLength": 30}}})", "", "realistic", 15.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    const char* text;
    const char* problem;  // contained in the one problem line
};

class BrokenAdSettings : public AdNetworkSettingsTest,
                         public ::testing::WithParamInterface<BrokenCase> {};

// Each text has exactly one fault, so there must be exactly one problem line, and the faulty part
// must leave no trace in the resulting mode or values.
TEST_P(BrokenAdSettings, AreToldAndLeftOutAndTheRestStands) {
    const BrokenCase& c = GetParam();
    Write(dir / "data" / "ads.json", c.text);
    AdNetworkSettings s;
    // The result is declared outside because the macro runs its statement in a block of its own.
    ASSERT_NO_THROW(s = AdNetworkSettings::Load("", 1, Data()));
    ASSERT_EQ(s.problems.size(), 1u) << ::testing::PrintToString(s.problems);
    EXPECT_NE(s.problems[0].find(c.problem), std::string::npos) << s.problems[0];
    // What the resource says still holds.
    EXPECT_EQ(s.mode, "realistic");
    EXPECT_DOUBLE_EQ(s.options.loadFailureProbability, 1.0 - 0.85);
    EXPECT_EQ(s.options.rewardedLength, 15.0);
}

// Keys are matched exactly, so "fillrate" is unknown although "fillRate" exists. The two delays
// are each valid alone and are refused as a pair, since 1 is below 5.
INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenAdSettings,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"mode\": \"never\"", "ads.json: not a JSON object"},
        BrokenCase{"NotAnObject", "[1, 2]", "ads.json: not a JSON object"},
        BrokenCase{"Empty", "", "ads.json: not a JSON object"},
        BrokenCase{"UnknownMode", R"({"mode": "sometimes"})", "is not one of"},
        BrokenCase{"ModeNotText", R"({"mode": 3})", "is not one of"},
        BrokenCase{"FillRateAboveOne", R"({"modes": {"realistic": {"fillRate": 2}}})",
                   "fillRate: not a number from 0 to 1"},
        BrokenCase{"LengthNegative", R"({"modes": {"realistic": {"rewardedLength": -1}}})",
                   "rewardedLength: not a number"},
        BrokenCase{"LengthText", R"({"modes": {"realistic": {"rewardedLength": "long"}}})",
                   "rewardedLength: not a number"},
        BrokenCase{"DelaysCrossed",
                   R"({"modes": {"realistic": {"minLoadDelay": 5, "maxLoadDelay": 1}}})",
                   "maxLoadDelay is below minLoadDelay"},
        BrokenCase{"UnknownValue", R"({"modes": {"realistic": {"fillrate": 1}}})",
                   "fillrate: not a setting"},
        BrokenCase{"UnknownModeEntry", R"({"modes": {"often": {}}})", "not a mode"},
        BrokenCase{"ModesNotObject", R"({"modes": 1})", "modes: not an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// First the resource is damaged, then it is missing, and both give one problem line. That differs
// from the data folder, where a missing ads.json is normal and goes untold. With no usable file
// the built-in values serve: "never" when the launcher asks for it, otherwise "realistic".
TEST_F(AdNetworkSettingsTest, ABrokenResourceIsToldAndTheBuiltInModeStands) {
    Write(dir / "assets" / "settings" / "ads.json", "{ broken");
    const AdNetworkSettings s = AdNetworkSettings::Load("never", 1, Data());
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find("not a JSON object"), std::string::npos) << s.problems[0];
    EXPECT_EQ(s.mode, "never");
    EXPECT_EQ(s.options.loadFailureProbability, 1.0);
    fs::remove(dir / "assets" / "settings" / "ads.json");
    const AdNetworkSettings t = AdNetworkSettings::Load("", 1, Data());
    ASSERT_EQ(t.problems.size(), 1u);
    EXPECT_EQ(t.mode, "realistic");
}

// The launcher's word is dropped after being told, and the usual order goes on below it: the data
// folder's "never" beats the resource's "realistic".
TEST_F(AdNetworkSettingsTest, AnUnknownLauncherModeIsToldAndTheFilesDecide) {
    Write(dir / "data" / "ads.json", R"({"mode": "never"})");
    const AdNetworkSettings s = AdNetworkSettings::Load("sometimes", 1, Data());
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_EQ(s.mode, "never");
}

// A setting the game reads by key (the store's identifiers) from a resource it cannot use: the
// game goes on with its fallback, and the damaged file is told once, named in the asset folder.
TEST_F(AdNetworkSettingsTest, ASettingReadFromADamagedResourceIsNoneAndToldOnce) {
    // This is valid JSON, but a list and not an object, so it is refused with the same words as
    // broken text.
    Write(dir / "assets" / "settings" / "review.json", "[\"appleStoreId\"]");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettingText("review.json", "appleStoreId"), std::nullopt);
    // The second read gives no value either, but adds no second line to the output checked below.
    EXPECT_EQ(ReadSettingText("review.json", "appleStoreId"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: settings: settings/review.json: not a JSON object\n");
    // A caller that takes the reason tells it itself; the game's own read then says nothing.
    Write(dir / "assets" / "settings" / "other.json", "{");
    std::string error;
    // A second file name is needed because review.json has already been told in this process and
    // would stay silent anyway.
    EXPECT_FALSE(ReadSettingsResource("other.json", &error));
    EXPECT_EQ(error, "settings/other.json: not a JSON object");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettingText("other.json", "key"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace mf
