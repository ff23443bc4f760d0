#include "GameTestSupport.h"

#include "platform/services/LocalAnalytics.h"
#include "platform/services/StoreReview.h"
#include "race/Bot.h"

namespace mf::test {
namespace {

class SingletonTest : public GameTest {};

// --- creation -------------------------------------------------------------------------------

TEST_F(SingletonTest, StartUpKeepsTheManagerAndOpensTheSavedLevelsScenePaused) {
    // Level 37 wraps to scene (37 - 1) % 30 + 1 = 7, which cannot be mistaken for the Level1 that
    // a default save opens.
    Save save;
    save.currentLevel = 37;
    WriteSave(save);
    Singleton* gm = CreateManager();
    EXPECT_EQ(Singleton::Instance.get(), gm);
    EXPECT_TRUE(gm->gamePaused);
    EXPECT_EQ(gm->adManager.get(), gm->Node().GetComponent<IronsourceAdvertisementSystem>());
    Frame();
    EXPECT_EQ(requestedScenes, (std::vector<std::string>{"Level7"}));
    // An assertion and not an expectation, since the next line reads element 0.
    ASSERT_EQ(engine.KeptRoots().size(), 1u);
    EXPECT_EQ(engine.KeptRoots()[0].get(), &gm->Node());
}

TEST_F(SingletonTest, AManagerOfALaterSceneGivesWayToTheFirst) {
    Singleton* first = CreateManager();
    Frame();
    // Changed in memory after the first frame, so a reload or reset caused by the second manager
    // would show as a difference from 5 and 4.
    first->diamonds = 5;
    first->currentLevel = 4;
    const auto fileBefore = ReadBytes(SavePath());
    Singleton* second = CreateManager("GameManager (later scene)");
    // A Ref reads as none once its node is destroyed, while the raw pointer `second` must not be
    // used after the next Frame.
    const Ref<SceneNode> secondNode(&second->Node());
    Frame();
    EXPECT_FALSE(secondNode) << "its node is destroyed";
    EXPECT_EQ(Singleton::Instance.get(), first);
    EXPECT_EQ(first->diamonds, 5);
    EXPECT_EQ(first->currentLevel, 4);
    EXPECT_EQ(requestedScenes.size(), 1u) << "the second manager opens no level";
    EXPECT_EQ(ReadBytes(SavePath()), fileBefore) << "nor reads or writes the save";
}

TEST_F(SingletonTest, TheInstanceReadsAsNoneOnceTheManagerIsDestroyed) {
    Singleton* gm = CreateManager();
    // The frame after this completes the destruction. From then on `gm` dangles, and only Instance
    // may be asked.
    engine.Destroy(&gm->Node());
    Frame();
    EXPECT_FALSE(Singleton::Instance);
}

// --- first frame: frame rate and resolution -------------------------------------------------

struct ResolutionCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* system;
    bool is64Bit;
    // Screen size before the manager starts; the pair below is the size after its first frame.
    int width, height;
    int expectedWidth, expectedHeight;
    bool fullScreen;
};

class SingletonResolution : public SingletonTest,
                            public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(SingletonResolution, FollowsTheMachine) {
    const ResolutionCase c = GetParam();
    // The statics describe the machine and are set before the manager exists, so that its first
    // frame finds them.
    SystemInfo::operatingSystem = c.system;
    SystemInfo::is64Bit = c.is64Bit;
    Screen::width = c.width;
    Screen::height = c.height;
    Singleton* gm = CreateManager();
    // Raised here so that the last check proves that the first frame lowers it.
    gm->showInterstitial = true;
    Frame();
    EXPECT_EQ(Screen::width, c.expectedWidth);
    EXPECT_EQ(Screen::height, c.expectedHeight);
    EXPECT_EQ(Screen::fullScreen, c.fullScreen);
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_FALSE(gm->showInterstitial);
}

// 64-bit Windows keeps its size and stays windowed. The 32-bit rows get 60 percent (1080 x 0.6 =
// 648, 2340 x 0.6 = 1404), the other 64-bit rows 80 percent (1080 x 0.8 = 864). Mac64 pins the
// rounding: 1999 x 0.8 = 1599.2 becomes 1599.
INSTANTIATE_TEST_SUITE_P(
    Machines, SingletonResolution,
    ::testing::Values(ResolutionCase{"Windows64Keeps", "Windows 10  (10.0.19045) 64bit", true, 1080,
                                     2340, 1080, 2340, false},
                      ResolutionCase{"Windows32", "Windows 10  (10.0.19045) 32bit", false, 1080,
                                     2340, 648, 1404, true},
                      ResolutionCase{"Android32", "Android OS 13 / API-33", false, 1080, 2340, 648,
                                     1404, true},
                      ResolutionCase{"Linux64", "Linux 6.1 Debian GNU/Linux 12 64bit", true, 1080,
                                     2340, 864, 1872, true},
                      ResolutionCase{"Linux64Window", "Linux 6.1 Debian GNU/Linux 12 64bit", true,
                                     540, 960, 432, 768, true},
                      ResolutionCase{"Mac64", "Mac OS X 14.2", true, 1000, 1999, 800, 1599, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- opening levels --------------------------------------------------------------------------

struct LevelCase {
    int level;
    int scene;
};

class SingletonLevelWrap : public SingletonTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SingletonLevelWrap, OpensTheLevelNumberWrappedIntoTheThirtyScenes) {
    Singleton* gm = CreateManager();
    // Lets the start-up opening finish, so that back() below is the request made by this test's
    // own OpenLevel.
    Frame();
    gm->currentLevel = GetParam().level;
    gm->OpenLevel();
    Frame();
    EXPECT_EQ(requestedScenes.back(), "Level" + std::to_string(GetParam().scene));
    EXPECT_EQ(gm->currentLevelReal, GetParam().scene);
    EXPECT_EQ(gm->currentLevel, GetParam().level) << "the level number itself keeps counting";
}

// The scene is (level - 1) % 30 + 1, which keeps 30 at 30 and not 0. For the largest int,
// 2147483646 % 30 = 6 gives scene 7.
INSTANTIATE_TEST_SUITE_P(Levels, SingletonLevelWrap,
                         ::testing::Values(LevelCase{1, 1}, LevelCase{29, 29}, LevelCase{30, 30},
                                           LevelCase{31, 1}, LevelCase{60, 30}, LevelCase{61, 1},
                                           LevelCase{75, 15}, LevelCase{2147483647, 7}));

TEST_F(SingletonTest, EveryLevelOpeningPausesAndEmptiesTheBricks) {
    Save save;
    save.coins = 57;
    WriteSave(save);
    Singleton* gm = CreateManager();
    EXPECT_EQ(gm->coins, 0) << "whatever the save file holds";
    Frame();
    // Both fields are moved away from their opening values, so OpenLevel has to reset them itself.
    // The checks follow without a frame: the reset happens inside the call.
    gm->coins = 12;
    gm->gamePaused = false;
    gm->OpenLevel();
    EXPECT_EQ(gm->coins, 0);
    EXPECT_TRUE(gm->gamePaused);
}

TEST_F(SingletonTest, ALevelOpeningForgetsTheRivalsOfTheLevelLeft) {
    Singleton* gm = CreateManager();
    Frame();
    // The list is static, so it is emptied first and the two entries counted below come from this
    // test alone.
    Bot::Instances.clear();
    SceneNode::Create("Rival")->AddComponent<Bot>();
    SceneNode::Create("Rival")->AddComponent<Bot>();
    ASSERT_EQ(Bot::Instances.size(), 2u);
    gm->OpenLevel();
    EXPECT_TRUE(Bot::Instances.empty()) << "at once, before the scene is replaced";
    Frame();
    EXPECT_TRUE(Bot::Instances.empty());
}

// Calls the ad stand-in got after `from`.
std::vector<std::string> CallsSince(const LocalAdMediation& ads, std::size_t from) {
    // Keeps the names in call order; the result is empty when nothing was called after the mark.
    std::vector<std::string> out;
    for (std::size_t i = from; i < ads.Calls().size(); ++i) out.push_back(ads.Calls()[i].name);
    return out;
}

TEST_F(SingletonTest, ADueInterstitialIsShownBeforeTheBannerIsAskedFor) {
    Singleton* gm = CreateManager();
    Run(1.0);  // the interstitial has loaded
    // One above the interval, 30.9 with the starting value of 29.9, so that together with the flag
    // below an interstitial is due.
    gm->adManager->lastInter = gm->adManager->INTER_TIME + 1.0f;
    gm->showInterstitial = true;
    // Whatever start-up logged lies before this mark and stays out of the comparison.
    const std::size_t mark = Ads().Calls().size();
    gm->OpenLevel();
    EXPECT_EQ(CallsSince(Ads(), mark),
              (std::vector<std::string>{"ShowInterstitial", "LoadBanner", "DisplayBanner"}));
    EXPECT_FALSE(gm->showInterstitial);
}

TEST_F(SingletonTest, WithoutADueInterstitialOnlyTheBannerIsAskedFor) {
    Singleton* gm = CreateManager();
    // The first frame lowers showInterstitial and nothing raises it again here, so the loaded
    // interstitial stays unused.
    Run(1.0);
    const std::size_t mark = Ads().Calls().size();
    gm->OpenLevel();
    EXPECT_EQ(CallsSince(Ads(), mark), (std::vector<std::string>{"LoadBanner", "DisplayBanner"}));
}

TEST_F(SingletonTest, WithAdsDisabledALevelOpensWithoutBannerOrInterstitial) {
    Save save;
    save.disableAds = true;
    WriteSave(save);
    Singleton* gm = CreateManager();
    Run(1.0);
    ASSERT_TRUE(gm->disableAds);
    // Far above the starting interval, and the flag is raised too, so disableAds alone holds the
    // interstitial back.
    gm->adManager->lastInter = 100.0f;
    gm->showInterstitial = true;
    const std::size_t mark = Ads().Calls().size();
    gm->OpenLevel();
    EXPECT_EQ(CallsSince(Ads(), mark), std::vector<std::string>{});
    EXPECT_TRUE(gm->showInterstitial) << "left for a level that may show it";
    Frame();
    EXPECT_EQ(requestedScenes.back(), "Level1");
}

// --- reward index, rating, remote values ---------------------------------------------------

// Bricks and diamonds from a file: none below 0, at most a billion, the rest as it is.
struct CurrencyCase {
    int read;
    int kept;
};

// Does without the engine fixture, since CurrencyInRange is static and needs no manager.
class SingletonCurrencyRange : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(SingletonCurrencyRange, ACountFromAFileIsBroughtIntoRange) {
    EXPECT_EQ(Singleton::CurrencyInRange(GetParam().read), GetParam().kept);
}

// The lowest int is written as a subtraction because 2147483648 does not fit an int before the
// minus applies. The other rows sit on both sides of the limits, such as 1000000000 and
// 1000000001.
INSTANTIATE_TEST_SUITE_P(Counts, SingletonCurrencyRange,
                         ::testing::Values(CurrencyCase{-2147483647 - 1, 0}, CurrencyCase{-1, 0},
                                           CurrencyCase{0, 0}, CurrencyCase{1, 1},
                                           CurrencyCase{999999999, 999999999},
                                           CurrencyCase{1000000000, 1000000000},
                                           CurrencyCase{1000000001, 1000000000},
                                           CurrencyCase{2147483647, 1000000000}));

struct RewardCase {
    const char* name;
    std::vector<int> unlocked;  // packets set to true (0 and 1 always are)
    // -1 stands for no locked packet among indices 0 to 7.
    int expected;
};

class SingletonRewardIndex : public SingletonTest,
                             public ::testing::WithParamInterface<RewardCase> {};

TEST_P(SingletonRewardIndex, IsTheFirstLockedPacketOfTheEight) {
    Singleton* gm = CreateManager();
    for (int i : GetParam().unlocked) gm->packetsUnlocked.Set(i, true);
    EXPECT_EQ(gm->GetRewardIndex(), GetParam().expected);
}

// Gap shows that the lowest locked index wins: with 3 and 4 open the answer is still 2. The last
// row leaves 8 and 9 locked and expects -1, so the search must stop after index 7.
INSTANTIATE_TEST_SUITE_P(
    Packets, SingletonRewardIndex,
    ::testing::Values(RewardCase{"NewGame", {}, 2}, RewardCase{"Gap", {3, 4}, 2},
                      RewardCase{"UpToFive", {2, 3, 4}, 5},
                      RewardCase{"OnlyLastLocked", {2, 3, 4, 5, 6}, 7},
                      RewardCase{"AllEightEvenWithEightAndNineLocked", {2, 3, 4, 5, 6, 7}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingletonTest, NoRatingPromptWhereTheStoreHasNone) {
    Singleton* gm = CreateManager();
    EXPECT_FALSE(gm->ShowRateMe());
    EXPECT_EQ(Hub().LocalReview()->Requests(), 0);
    EXPECT_TRUE(Hub().LocalReview()->Identifiers().empty());
}

TEST_F(SingletonTest, TheRatingPromptNamesTheGameInEachStore) {
    Hub().LocalReview()->SetSupported(true);
    Singleton* gm = CreateManager();
    EXPECT_TRUE(gm->ShowRateMe());
    EXPECT_TRUE(gm->ShowRateMe()) << "asked again each time";
    // Two calls count as two requests, yet the identifiers stay at three entries and do not double
    // to six.
    EXPECT_EQ(Hub().LocalReview()->Requests(), 2);
    EXPECT_EQ(Hub().LocalReview()->Identifiers(),
              (std::vector<StoreIdentifier>{{"Android", "com.quindo.marrowfen", "googleplay"},
                                            {"iOS", "6476251390", "default"},
                                            {"macOS", "6476251390", "default"}}));
}

TEST_F(SingletonTest, NewRemoteValuesReachTheAdManagersInterval) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // manager starts. The value is a JSON string, and must still arrive as the number 45.
    std::ofstream(dataDir / "remote-config.json") << R"({"inter_timer": "45"})";
    Singleton* gm = CreateManager();
    // The starting interval holds until the remote values are ready.
    EXPECT_FLOAT_EQ(gm->adManager->INTER_TIME, 29.9f);
    Run(3.0);
    EXPECT_TRUE(Hub().Analytics().IsRemoteConfigsReady());
    EXPECT_FLOAT_EQ(gm->adManager->INTER_TIME, 45.0f);
}

TEST_F(SingletonTest, RemoteValuesWithoutAManagerAreIgnored) {
    // Precondition: the static Instance must not still point to a manager from another test.
    EXPECT_FALSE(Singleton::Instance);
    Singleton::MyOnRemoteConfigsUpdateFunction();  // nothing to tell, nothing breaks
}

}  // namespace
}  // namespace mf::test
