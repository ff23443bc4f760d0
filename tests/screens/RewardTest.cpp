/*
 * Checks the reward bar at the end of a level and the unlocking of store parts by the HUD. The
 * fixture gives the panel its pictures and labels before the first frame, then completes levels
 * and lets the bar run. The count towards the next packet and the unlocked packets live in the
 * game object and in the save, so each completed level builds on the one before it. Later fixtures
 * add the real assets and the part window on top of the same set-up.
 */
#include "screens/Reward.h"

#include <gtest/gtest.h>

#include "platform/looks/Sprite.h"
#include "platform/resources/Resources.h"
#include "race/RaceTestSupport.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

// The reward panel of the HUD built in code, with its bar, percent label, picture and
// unlocked banner wired as the prefab wires them; a fresh game (packets 0 and 1 unlocked).
class RewardTest : public RaceTest {
protected:
    // The fields are filled after the level is built and before the first frame, so the panel's
    // own start finds them set.
    void SetUp() override {
        RaceTest::SetUp();
        game->currentLevel = 2;
        game->disableAds = false;
        BuildLevel();
        SceneNode* panel = hud->reward.get();
        bar = panel->GetComponent<Reward>();
        SceneNode* back = HUDScene::Box("RewardBack", panel, {0, 0});
        back->AddComponent<Image>();
        bar->progressFill = HUDScene::Box("RewardFill", back, {0, 0})->AddComponent<Image>();
        bar->percentText = HUDScene::Label("Percent", panel);
        bar->rewardImage = HUDScene::Box("RewardImage", panel, {0, 0})->AddComponent<Image>();
        bar->rewardUnlocked = HUDScene::Box("RewardUnlocked", panel, {0, 0});
        HUDScene::Animated(bar->rewardUnlocked.get());
        // Hidden at first, so when the banner is later shown it was the earned packet that showed
        // it.
        bar->rewardUnlocked->SetActive(false);
        for (int i = 0; i < Singleton::PACKETS_COUNT; ++i) {
            // These sprites have a name and no image. "Packet3" or "Fill3" is enough to tell which
            // kind and which packet the bar chose.
            auto sprite = [i](const char* kind) {
                auto s = std::make_shared<Sprite>();
                s->name = std::string(kind) + std::to_string(i);
                return s;
            };
            bar->rewardImages.push_back(sprite("Packet"));
            bar->fillOutlineImages.push_back(sprite("Fill"));
            bar->bgOutlineImages.push_back(sprite("Back"));
        }
        Frame(FRAME);
    }
    // The level `level` was completed: the level-complete screen shows the bar.
    void Complete(int level) {
        // The HUD moves the level number on before its end screen, so the bar runs with the next
        // level already current. The panel is made active before ShowReward, as on that screen.
        game->currentLevel = level + 1;
        game->canShowReward = true;
        hud->reward->SetActive(true);
        bar->ShowReward();
    }
    std::string Percent() const { return bar->percentText->text; }
    bool Shown(const std::string& n) const { return hudScene->Shown(n); }

    Reward* bar = nullptr;
};

// Level by level from a fresh game: the bar's percentages and the packet each earns.
struct LevelRow {
    int level;
    float start;          // the fill the bar starts from
    const char* endText;  // when it has moved (rounded up)
    // Levels counted towards the next packet; it goes back to 0 when one is earned.
    int nextUnlock;       // after the level
    int earned;           // the packet unlocked, or -1
};

// Packet 2 takes one level, packet 3 takes two and packets 4 to 7 take three each: 1 + 2 + 4 * 3 =
// 15 levels. Level 4 moves the bar from 0 to 1/3, shown as 34%; level 5 to 2/3, shown as 67%;
// level 6 fills it, and level 7 starts from 0 again.
constexpr LevelRow LEVELS[] = {
    {1, 0.0f, "100%", 0, 2},  {2, 0.0f, "50%", 2, -1},      {3, 0.5f, "100%", 0, 3},
    {4, 0.0f, "34%", 1, -1},  {5, 1 / 3.0f, "67%", 2, -1},  {6, 2 / 3.0f, "100%", 0, 4},
    {7, 0.0f, "34%", 1, -1},  {8, 1 / 3.0f, "67%", 2, -1},  {9, 2 / 3.0f, "100%", 0, 5},
    {10, 0.0f, "34%", 1, -1}, {11, 1 / 3.0f, "67%", 2, -1}, {12, 2 / 3.0f, "100%", 0, 6},
    {13, 0.0f, "34%", 1, -1}, {14, 1 / 3.0f, "67%", 2, -1}, {15, 2 / 3.0f, "100%", 0, 7},
};

// The rows must run in order within one game, because each starts from the count and the packets
// the previous one left.
TEST_F(RewardTest, TheBarFillsLevelByLevelAndEarnsPacketsAfterLevels1_3_6_9_12And15) {
    for (const LevelRow& row : LEVELS) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        // Read before the level is completed: earning the packet moves the index on to the next
        // one.
        const int packet = game->GetRewardIndex();
        Complete(row.level);
        EXPECT_NEAR(bar->progressFill->fillAmount, row.start, 1e-5f);
        EXPECT_EQ(bar->rewardImage->sprite->name, "Packet" + std::to_string(packet));
        EXPECT_EQ(bar->progressFill->sprite->name, "Fill" + std::to_string(packet));
        RunFor(Reward::PERCENT_TIME + 0.1);
        EXPECT_EQ(Percent(), row.endText);
        EXPECT_EQ(game->nextUnlock, row.nextUnlock);
        EXPECT_EQ(ReadSave().nextUnlock, row.nextUnlock);
        const bool earned = row.earned >= 0;
        if (earned) {
            EXPECT_EQ(packet, row.earned);
            EXPECT_TRUE(game->packetsUnlocked[row.earned]);
            EXPECT_TRUE((*ReadSave().packetsUnlocked)[row.earned]);
            EXPECT_TRUE(Shown("RewardUnlocked"));
            EXPECT_FALSE(Shown("CloseRewardButton"));
            EXPECT_TRUE(game->showPacket) << "the next level opens with the packet";
            // The play button returns a second later when a packet was earned, so the banner has
            // time to play; in the other branch it is already back.
            RunFor(1.0);
            EXPECT_TRUE(Shown("TapToPlayButton"));
            EXPECT_EQ(hudScene->Caption("TapToPlayText"), "打开");
            EXPECT_EQ(hud->Label("TapToPlayText")->fontSize, 20);
        } else {
            EXPECT_FALSE(game->packetsUnlocked[packet]);
            EXPECT_FALSE(Shown("RewardUnlocked"));
            EXPECT_TRUE(game->showInterstitial);
            EXPECT_TRUE(Shown("TapToPlayButton")) << "back a second after the bar started";
        }
        // Clears what this row left behind, including the close button that an earned packet
        // hides, so the next row's checks can't pass or fail on old values.
        game->showPacket = false;
        game->showInterstitial = false;
        hud->RegisteredButton("CloseRewardButton")->Node().SetActive(true);
    }
    // -1 means that no packet is left to earn.
    EXPECT_EQ(game->GetRewardIndex(), -1);
    EXPECT_TRUE(requestedScenes.size() == 1) << "no level opened by the bar so far";
    // Every packet unlocked: the bar opens the next level at once.
    Complete(16);
    Frame(FRAME);
    ASSERT_EQ(requestedScenes.size(), 2u);
}

TEST_F(RewardTest, AStoredCountAboveAFullBarStillEarnsThePacket) {
    // Even the longest packet needs three levels, so 5 is beyond a full bar. It has to count as
    // full, earn packet 2 and reset to 0. The unlock is checked before any frame runs, so it does
    // not wait for the bar's movement.
    game->nextUnlock = 5;  // a damaged save
    Complete(7);
    EXPECT_TRUE(game->packetsUnlocked[2]);
    EXPECT_EQ(game->nextUnlock, 0);
    RunFor(Reward::PERCENT_TIME + 0.1);
    EXPECT_EQ(Percent(), "100%") << "never more than full";
}

// Without the flag the bar is skipped: the level opens within a frame, and the count stays 0
// because this level earns no progress.
TEST_F(RewardTest, WithoutTheRewardFlagTheNextLevelOpensAtOnce) {
    game->currentLevel = 5;
    game->canShowReward = false;
    bar->ShowReward();
    Frame(FRAME);
    EXPECT_EQ(requestedScenes.size(), 2u);
    EXPECT_EQ(game->nextUnlock, 0);
}

struct PercentCase {
    float value;
    const char* up;
    const char* cut;
};

// One third is 33.3%, which gives 34% rounded up and 33% cut off. Exact values must come out the
// same both ways, so rounding up may not turn 50 into 51 or 100 into 101.
TEST_F(RewardTest, TheTextIsRoundedUpWhileTheBarMovesAndCutOffBefore) {
    const PercentCase cases[] = {
        {1.0f / 3.0f, "34%", "33%"}, {2.0f / 3.0f, "67%", "66%"}, {0.5f, "50%", "50%"},
        {0.0f, "0%", "0%"},          {1.0f, "100%", "100%"},
    };
    for (const PercentCase& c : cases) {
        EXPECT_EQ(Reward::PercentRoundedUp(c.value), c.up) << c.value;
        EXPECT_EQ(Reward::PercentTruncated(c.value), c.cut) << c.value;
    }
}

struct RewardedCase {
    int nextUnlock;
    const char* endText;
    bool earned;
};

class RewardedPercent : public RewardTest, public ::testing::WithParamInterface<RewardedCase> {};

// The reward adds two to the count of a three-level packet. From 1 that makes 3 and from 2 it
// makes 4, both shown as 100%; from 0 it makes 2, which is 67% and leaves the packet locked.
TEST_P(RewardedPercent, TwoMoreThirdsCompleteThePacketOrReopenTheLevel) {
    const RewardedCase& c = GetParam();
    game->currentLevel = 8;
    game->nextUnlock = c.nextUnlock;
    // Set by hand because ShowReward, which would choose the packet, is not called here.
    bar->rewardIndex = 2;
    game->showInterstitial = true;
    hud->reward->SetActive(true);
    bar->RewardedPercent();
    RunFor(Reward::PERCENT_TIME + 0.1);
    EXPECT_EQ(Percent(), c.endText);
    EXPECT_EQ(game->packetsUnlocked[2], c.earned);
    EXPECT_EQ((*ReadSave().packetsUnlocked)[2], c.earned);
    EXPECT_FALSE(Shown("CloseRewardButton"));
    RunFor(1.0);
    EXPECT_EQ(requestedScenes.size(), c.earned ? 1u : 2u)
        << "a bar not yet full opens the next level two seconds later";
    if (!c.earned) {
        EXPECT_FALSE(game->showInterstitial);
    }
}

INSTANTIATE_TEST_SUITE_P(Reward, RewardedPercent,
                         ::testing::Values(RewardedCase{1, "100%", true},
                                           RewardedCase{0, "67%", false},
                                           RewardedCase{2, "100%", true}),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.nextUnlock) + "Thirds";
                         });

// --- part unlocks ---------------------------------------------------------------------------

class PartUnlockTest : public RewardTest {
protected:
    // Unlocking a part loads its picture by path, so the resource root must point at the real
    // assets before a test calls TryUnlockPart.
    void SetUp() override {
        RewardTest::SetUp();
        Resources::SetRoot(MF_ASSETS_DIR);
        hud->unlockedPartImage = HUDScene::Box("UnlockedPartImage", hud->partUnlocked.get(), {0, 0})
                                     ->AddComponent<Image>();
        HUDScene::Animated(hud->partUnlocked.get());
    }
};

struct UnlockCase {
    int index;
    bool unlocks;
};

class PartUnlocks : public PartUnlockTest, public ::testing::WithParamInterface<UnlockCase> {};

// Parts 0 and 5 are the ends of the valid range, and -1 and 6 lie just outside it. A number
// outside must change nothing: newStorePart stays at -2 and no part is owned.
TEST_P(PartUnlocks, AHousesPinUnlocksItsStorePartAndOnlyAStorePart) {
    const UnlockCase& c = GetParam();
    hud->TryUnlockPart(c.index);
    EXPECT_EQ(Shown("PartUnlocked"), c.unlocks);
    EXPECT_EQ(game->newStorePart, c.unlocks ? c.index : -2);
    // Adds up the owned flags, so unlocking a second part by mistake would show even if the right
    // one is owned.
    int owned = 0;
    for (int i = 0; i < Singleton::STORE_PARTS_COUNT; ++i) owned += game->storePartsOwned[i];
    EXPECT_EQ(owned, c.unlocks ? 1 : 0);
    if (!c.unlocks) return;
    EXPECT_TRUE((*ReadSave().storePartsOwned)[c.index]);
    ASSERT_TRUE(hud->unlockedPartImage->sprite);
    EXPECT_EQ(hud->unlockedPartImage->sprite,
              Resources::Sprite("UI/part" + std::to_string(c.index)));
    ASSERT_TRUE(game->newParts.has_value());
    EXPECT_EQ(*game->newParts, std::vector<int>{c.index});
}

INSTANTIATE_TEST_SUITE_P(HUD, PartUnlocks,
                         ::testing::Values(UnlockCase{0, true}, UnlockCase{5, true},
                                           UnlockCase{-1, false}, UnlockCase{6, false}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores but no minus
                             // sign, so -1 is spelled out.
                             return "Pin" + std::string(info.param.index < 0
                                                            ? "Minus1"
                                                            : std::to_string(info.param.index));
                         });

TEST_F(PartUnlockTest, ClaimingThePartOpensTheCityUpgradeWithTheRacerStanding) {
    hud->TryUnlockPart(3);
    hud->TryUnlockPart(1);
    // The new parts are kept in the order they were unlocked, not sorted by number.
    EXPECT_EQ(*game->newParts, (std::vector<int>{3, 1}));
    // Both are set to their resting values first, so the last two checks show that claiming the
    // part starts neither the racer nor the building.
    base->canAddBrick = false;
    racer->state = "";
    // The press is written out because this fixture has no Tap; the click arrives in the frame
    // after the finger is lifted.
    Input().PointerDown(0, HUDScene::Middle("ClaimButton"));
    Frame(FRAME);
    Input().PointerUp(0, HUDScene::Middle("ClaimButton"));
    Frame(FRAME);
    EXPECT_FALSE(Shown("PartUnlocked"));
    EXPECT_TRUE(hud->cityUpgrade->Node().ActiveSelf());
    EXPECT_EQ(racer->state, "") << "the racer stands in front of the window";
    EXPECT_FALSE(base->canAddBrick) << "no brick goes in while the window is up";
}

}  // namespace
}  // namespace mf::test
