/*
 * Drives one level's HUD with simulated finger presses, direct calls and frames of game time, then
 * checks what is on screen, in the save file, in the analytics queue and among the requested
 * scenes. The fixture sets the level number and the worn parts first, builds the level, and lets
 * the first frame run the HUD's set-up. Tests that need something in place before that set-up
 * build the level themselves. Waits end a tenth of a second before or after an expected moment,
 * which leaves room for whole frames. The list of requested scenes has one entry before a level is
 * opened, so a size of two means one opening.
 */
#include "screens/HUD.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "platform/services/LocalAnalytics.h"
#include "race/RaceTestSupport.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

// A level with the HUD built in code, its assembly controller and the racer; the HUD's set-up
// runs in the first frame. Buttons are pressed with a finger down and up at their middle. The
// start warning is off: the flow starts at the first tap whatever the parts (the warning has
// its own tests, HUDPowersTest).
class HUDTest : public RaceTest {
protected:
    // The warning flag is a static of HUD and outlives a single test, so it is set again before
    // each one.
    void SetUp() override {
        RaceTest::SetUp();
        HUD::abShowWarning = false;
    }

    // The order matters: the first frame's set-up reads the level number and the parts, so both
    // must be in place before that frame. When this returns, the set-up has run and the buttons
    // can be looked up.
    void Open(int level) {
        game->currentLevel = level;
        parts = SceneNode::Create("PartsPick")->AddComponent<PartsPick>();
        WearASecondHead();
        BuildLevel();
        // A borrowed pointer: hudScene keeps ownership, so this must not be used after hudScene is
        // reset.
        scene = hudScene.get();
        Frame(FRAME);
    }
    // The click comes in the frame after the finger is lifted; `clickTime` is that frame's.
    void Tap(const std::string& button) {
        // Down and up each get a frame of their own, so the input code sees a press and then a
        // release. The time is read after the second frame, which makes it the moment of the click
        // that RunTo counts from.
        Input().PointerDown(0, HUDScene::Middle(button));
        Frame(FRAME);
        Input().PointerUp(0, HUDScene::Middle(button));
        Frame(FRAME);
        clickTime = engine.GameTime();
    }
    // Frames until `seconds` after the last click.
    void RunTo(double seconds) {
        while (engine.GameTime() < clickTime + seconds - 1e-6) Frame(FRAME);
    }
    // Hub() can't be called on a const fixture, hence the cast. The queue comes back by value, so
    // a caller's list does not grow with later events; ask again after each step.
    std::vector<AnalyticsEvent> Events() const {
        return const_cast<HUDTest*>(this)->Hub().LocalAnalyticsClient()->QueuedEvents();
    }
    // Counts exact ids. The last number of a level_start id is the step within the level: 0 at
    // set-up, 1 at the tap to play, 2 past half way, 3 when the progress bar is hidden, 4 at
    // completion. So "level_start:5:2" is level 5 past its half.
    int DesignEvents(const std::string& id) const {
        const auto events = Events();
        return int(std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
            return e.kind == AnalyticsEvent::Kind::Design && e.id == id;
        }));
    }
    // Start, Fail and Complete share one id such as "Level3", so the status has to be compared as
    // well as the id.
    int ProgressionEvents(ProgressionStatus status, const std::string& id) const {
        const auto events = Events();
        return int(std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) {
            return e.kind == AnalyticsEvent::Kind::Progression && e.status == status && e.id == id;
        }));
    }
    // Looked up afresh on each call, because the HUD registers its buttons during its set-up and
    // not when the level is built.
    Button* Play() const { return hud->RegisteredButton("TapToPlayButton"); }
    // The controller holds two heads of the first packet and the second one was picked in an
    // earlier level: the play button may be pressed (it may not while every slot wears part 0).
    void WearASecondHead() {
        // Each head is a node under the parts controller with a child that carries the
        // PartProperties; the position in `heads` is the number a pick refers to.
        for (int i = 0; i < 2; ++i) {
            SceneNode* head = SceneNode::Create("HeadFast" + std::to_string(i), &parts->Node());
            SceneNode::Create("PickHead" + std::to_string(i), head)->AddComponent<PartProperties>();
            parts->heads.push_back(head);
        }
        // Slot 0 wears head 1 and the other three slots wear part 0. The picks are static, so they
        // are written here whatever an earlier test left in them.
        PartsPick::pickedParts = {1, 0, 0, 0};
    }
    // With nothing left to earn, a completed level brings the play button back without the reward
    // panel. This changes the running game and does not write the save.
    void UnlockAllPackets() {
        for (int i = 0; i < Singleton::PACKETS_COUNT; ++i) game->packetsUnlocked.Set(i, true);
    }

    // Belongs to its scene node. It stays null in tests that build the level without a parts
    // controller.
    PartsPick* parts = nullptr;
    HUDScene* scene = nullptr;
    // Game time in seconds. It is zero until the first Tap, so RunTo before a tap would count from
    // the start of the clock.
    double clickTime = 0.0;
};

// --- set-up ---------------------------------------------------------------------------------

TEST_F(HUDTest, SetUpShowsTheLevelNumbersAndHidesTheSceneShownButtons) {
    Open(7);
    EXPECT_EQ(HUD::Instance.get(), hud);
    EXPECT_EQ(hud->state, "Menu");
    EXPECT_EQ(scene->Caption("CurrentLevelText"), "7");
    EXPECT_EQ(scene->Caption("NextLevelText"), "8");
    EXPECT_NE(hud->Label("TapToPlayText"), nullptr) << "labels under the play button count";
    EXPECT_NE(hud->Label("PercentText"), nullptr) << "labels of the hidden reward panel count";
    for (const char* hidden : {"CloseButton", "DoneButton", "GetPacket", "ClosePacket", "Countdown",
                               "Coins", "Diamonds", "ProgressBar", "RewardPanel", "PartUnlocked",
                               "GetBricksWindow", "WarningWindow", "PetsWindow", "OpenPacketText"})
        EXPECT_FALSE(scene->Shown(hidden)) << hidden;
    for (const char* shown : {"TapToPlayButton", "RaritySlider", "Properties", "PickTutorial"})
        EXPECT_TRUE(scene->Shown(shown)) << shown;
    EXPECT_EQ(DesignEvents("level_start:7:0"), 1);
}

// Level 1 is the tutorial level: the play button has to be earned by picking parts, so set-up must
// leave it hidden while the pick hint is up.
TEST_F(HUDTest, OnLevelOneThePlayButtonAndThePartSelectorStayHidden) {
    Open(1);
    EXPECT_FALSE(scene->Shown("TapToPlayButton"));
    EXPECT_FALSE(scene->Shown("RaritySlider"));
    EXPECT_TRUE(scene->Shown("PickTutorial"));
    // The two loops together cover bars 0 to 5, so a bar that changes groups fails one of them.
    for (int i : {1, 2, 3, 5}) EXPECT_FALSE(scene->Shown("Bar" + std::to_string(i))) << i;
    for (int i : {0, 4}) EXPECT_TRUE(scene->Shown("Bar" + std::to_string(i))) << i;
}

// How a level that opens with a packet is laid out.
struct PacketCase {
    const char* name;
    int level;
    const char* racerState;
    bool choice;  // the three packets to choose from, and the assembly hidden
};

class HUDPacketOpening : public HUDTest, public ::testing::WithParamInterface<PacketCase> {};

// Open is not used here because the packet, its flaps and the three picks must hang on the racer
// before the first frame, when the HUD decides how to lay out the level.
TEST_P(HUDPacketOpening, HidesThePlayButtonAndThePowerIconsAndSavesThePacketAsShown) {
    const PacketCase& c = GetParam();
    game->showPacket = true;
    game->currentLevel = c.level;
    // The flag is written to the save as true first. Without this, the later check for false would
    // pass even if the HUD saved nothing.
    game->SaveGame();
    ASSERT_TRUE(ReadSave().showPacket);
    parts = SceneNode::Create("PartsPick")->AddComponent<PartsPick>();
    // Loops over the addresses of three fields so that each gets a node of its own, which the HUD
    // can then show or hide.
    for (auto* field : {&parts->scrollObject, &parts->moveObject, &parts->previewFrame})
        *field = SceneNode::Create("AssemblyNode");
    BuildLevel();
    scene = hudScene.get();
    racer->packet = SceneNode::Create("Packet");
    for (const char* flap : {"Flap0", "Flap1"})  // a packet without flaps would open at once
        racer->packetBones.push_back(SceneNode::Create(flap, racer->packet.get()));
    // The packet, its background and the picks all start hidden, so any that is active after the
    // frame was shown by the level's set-up.
    racer->packet->SetActive(false);
    racer->packetPickBg = SceneNode::Create("PacketBg");
    racer->packetPickBg->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        racer->packetPicks.push_back(SceneNode::Create("PacketPick" + std::to_string(i)));
        racer->packetPicks.back()->SetActive(false);
    }
    // Raised again just before the first frame, so the set-up finds it true whatever building the
    // level did to it.
    game->showPacket = true;
    Frame(FRAME);

    EXPECT_EQ(racer->state, c.racerState);
    EXPECT_FALSE(game->showPacket);
    EXPECT_FALSE(ReadSave().showPacket);
    EXPECT_FALSE(scene->Shown("TapToPlayButton"));
    EXPECT_FALSE(scene->Shown("PowerIcons"));
    EXPECT_FALSE(scene->Shown("PickTutorial"));
    EXPECT_FALSE(scene->Shown("Properties"));
    // A roundabout equality: the text must be shown exactly when there is a choice, and hidden
    // when a single packet opens.
    EXPECT_FALSE(scene->Shown("ChoosePacketText") != c.choice);
    EXPECT_EQ(racer->packetPickBg->ActiveSelf(), c.choice);
    for (auto& pick : racer->packetPicks) EXPECT_EQ(pick->ActiveSelf(), c.choice);
    EXPECT_EQ(racer->packet->ActiveSelf(), !c.choice);
    EXPECT_EQ(parts->previewFrame->ActiveSelf(), !c.choice);
    EXPECT_EQ(parts->moveObject->ActiveSelf(), !c.choice);
    // The choice of three packets uses the wide view of 105 degrees; a single packet uses 60.
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.choice ? 105.0f : 60.0f);
}

// Both layouts are covered: level 1 puts the racer in "packPick" with the assembly hidden, and
// level 3 goes straight to "packet" with the assembly nodes shown.
INSTANTIATE_TEST_SUITE_P(HUD, HUDPacketOpening,
                         ::testing::Values(PacketCase{"LevelOneChoosesAPacket", 1, "packPick",
                                                      true},
                                           PacketCase{"LaterLevelsOpenOne", 3, "packet", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The packet is open: the assembly comes back, with an ad or the rate prompt between.
struct PacketEndCase {
    const char* name;
    int level;
    bool reviewSupported;
    int reviews;
    int interstitials;
};

class HUDPacketEnd : public HUDTest, public ::testing::WithParamInterface<PacketEndCase> {};

// Calls the end of the packet opening directly, without playing the opening, and checks which
// interruption comes before the assembly is back. The rating prompt and the ad exclude each other.
TEST_P(HUDPacketEnd, ShowsTheAssemblyAfterTheRatePromptOrAnAd) {
    const PacketEndCase& c = GetParam();
    Hub().LocalReview()->SetSupported(c.reviewSupported);
    Open(c.level);
    RunFor(1.0);  // an interstitial has loaded
    game->adManager->lastInter = 100.0f;
    // Set-up shows the properties on a level without a packet, so they are hidden by hand here;
    // otherwise the check below would pass without the call doing anything.
    hud->propertiesObj->SetActive(false);
    hud->ShowPartsPickUI();
    EXPECT_EQ(Hub().LocalReview()->Requests(), c.reviews);
    EXPECT_EQ(int(Ads().CallCount("ShowInterstitial")), c.interstitials);
    EXPECT_TRUE(scene->Shown("Properties"));
    EXPECT_TRUE(scene->Shown("PowerIcons"));
    EXPECT_TRUE(scene->Shown("PickTutorial"));
    // On level 1 the tutorial brings the play button; the selector stays away.
    EXPECT_EQ(scene->Shown("TapToPlayButton"), c.level != 1);
    EXPECT_EQ(scene->Shown("RaritySlider"), c.level != 1);
}

// Level 2 appears twice because it depends on the platform: with ratings supported it gives one
// request and no ad, without them no request and one ad. Level 1 gives neither, and level 3 shows
// an ad even though ratings are supported.
INSTANTIATE_TEST_SUITE_P(HUD, HUDPacketEnd,
                         ::testing::Values(PacketEndCase{"LevelOneShowsNothing", 1, true, 0, 0},
                                           PacketEndCase{"LevelTwoAsksForARating", 2, true, 1, 0},
                                           PacketEndCase{"LevelTwoWithoutRatingsShowsAnAd", 2,
                                                         false, 0, 1},
                                           PacketEndCase{"LaterLevelsShowAnAd", 3, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- tap to play and the countdown ----------------------------------------------------------

TEST_F(HUDTest, TapToPlayStartsTheGameAndTheCountdownRunsTheRacer) {
    // Follows a start from the tap to the race on one clock. The checks just after the tap must
    // come before the next Frame, because the pause is cleared a frame later than the rest.
    Open(2);
    // Added after the set-up and before the tap, so its change to "pick" has to come from the
    // start of the game.
    Bot* rival = SceneNode::Create("Rival")->AddComponent<Bot>();
    game->gamePaused = true;
    Tap("TapToPlayButton");
    EXPECT_EQ(hud->state, "IG");
    EXPECT_FALSE(scene->Shown("TapToPlayButton"));
    EXPECT_FALSE(scene->Shown("RaritySlider"));
    EXPECT_FALSE(scene->Shown("Properties"));
    EXPECT_FALSE(scene->Shown("PickTutorial"));
    EXPECT_TRUE(game->gamePaused) << "cleared one frame after the start";
    Frame(FRAME);
    EXPECT_FALSE(game->gamePaused);
    EXPECT_EQ(rival->state, "pick") << "the rivals were shown";
    EXPECT_EQ(ProgressionEvents(ProgressionStatus::Start, "Level2"), 1);
    EXPECT_EQ(DesignEvents("level_start:2:1"), 1);

    // From the click: the character's start animation takes 2 s, then 1 s a step.
    RunTo(1.9);
    // Just short of the 2 s mark, to show that the countdown waits for the animation.
    EXPECT_FALSE(scene->Shown("Countdown"));
    struct Step {
        double at;  // seconds after the click
        const char* caption;
    };
    // Each step is sampled 0.1 s after it is due: 2 + 0.1 for "3", 3 + 0.1 for "2", 4 + 0.1 for
    // "1". The racer must not be racing at any of these.
    for (const Step& s : {Step{2.1, "3"}, Step{3.1, "2"}, Step{4.1, "1"}}) {
        RunTo(s.at);
        EXPECT_TRUE(scene->Shown("Countdown")) << s.at;
        EXPECT_EQ(scene->Caption("Countdown"), s.caption) << s.at;
        EXPECT_NE(racer->state, "race") << s.at;
    }
    EXPECT_EQ(racer->state, "countdown") << "the character was shown at 2 s";
    // Three one-second steps after the 2 s start animation make 5 s, when the race begins. The
    // last caption stays for one more second, and the coin counter appears once it has gone.
    RunTo(5.1);
    EXPECT_EQ(scene->Caption("Countdown"), "冲鸭!");
    EXPECT_EQ(racer->state, "race");
    EXPECT_TRUE(scene->Shown("ProgressBar"));
    EXPECT_FALSE(scene->Shown("Coins"));
    RunTo(6.1);
    EXPECT_FALSE(scene->Shown("Countdown"));
    EXPECT_TRUE(scene->Shown("Coins"));
}

TEST_F(HUDTest, TappingDuringTheRaceDoesNothing) {
    Open(2);
    Tap("TapToPlayButton");
    ASSERT_EQ(hud->state, "IG");
    Play()->Node().SetActive(true);  // as if the scene showed it again
    Tap("TapToPlayButton");
    // Opening a level takes about a second after a tap, so 1.5 s is long enough for a wrongly
    // opened one to show up in requestedScenes.
    RunFor(1.5);
    EXPECT_EQ(hud->state, "IG");
    EXPECT_EQ(DesignEvents("level_start:2:1"), 1);
    EXPECT_EQ(requestedScenes.size(), 1u) << "no level opened";
}

// --- progress -------------------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    // Handed to UpdateProgress in this order with no frames between; `fill` is the bar after the
    // last of them.
    std::vector<float> values;
    float fill;
};

class HUDProgress : public HUDTest, public ::testing::WithParamInterface<ProgressCase> {};

// The latch is at 0.975 and is kept between calls. After 0.97 the bar can still fall to 0.3, but
// after 0.975 a following 0.1 gives a full bar. The value that reaches the latch sets it, and the
// values after it are replaced by 1.
TEST_P(HUDProgress, TheBarFollowsUntilItReachesTheLatchThenStaysFull) {
    Open(3);
    for (float v : GetParam().values) hud->UpdateProgress(v);
    EXPECT_FLOAT_EQ(hud->progress->fillAmount, GetParam().fill);
}

INSTANTIATE_TEST_SUITE_P(
    HUD, HUDProgress,
    ::testing::Values(ProgressCase{"Follows", {0.2f, 0.45f}, 0.45f},
                      ProgressCase{"GoesBackBelowTheLatch", {0.97f, 0.3f}, 0.3f},
                      ProgressCase{"AtTheLatchTheNextValueFills", {0.975f, 0.1f}, 1.0f},
                      ProgressCase{"PastTheLatchStaysFull", {0.99f, 0.2f, 0.5f}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// In this sequence 0.5 is not yet past half way and 0.6 sends the event. The fall to 0.2 and the
// rise to 0.8 cross the middle again without a second one, because progressEvent is switched off
// by the first.
TEST_F(HUDTest, TheHalfWayEventIsSentOncePerLevel) {
    Open(5);
    for (float v : {0.3f, 0.5f, 0.6f, 0.2f, 0.8f, 0.99f, 1.0f}) hud->UpdateProgress(v);
    EXPECT_EQ(DesignEvents("level_start:5:2"), 1);
    EXPECT_FALSE(hud->progressEvent);
    hud->HideProgress();
    EXPECT_EQ(DesignEvents("level_start:5:3"), 1);
    EXPECT_FALSE(scene->Shown("ProgressBar"));
}

// The comparison is strict, so exactly 0.5 sends nothing and 0.51 does.
TEST_F(HUDTest, HalfWayIsAboveOneHalf) {
    Open(5);
    hud->UpdateProgress(0.5f);
    EXPECT_EQ(DesignEvents("level_start:5:2"), 0);
    hud->UpdateProgress(0.51f);
    EXPECT_EQ(DesignEvents("level_start:5:2"), 1);
}

// --- game over and level complete -----------------------------------------------------------

TEST_F(HUDTest, AfterAGameOverTheNextTapReopensTheSameLevel) {
    Open(3);
    Tap("TapToPlayButton");
    // Three seconds in, the start has cleared the pause, so the pause checked after GameOver is
    // the one GameOver sets.
    RunTo(3.0);
    ASSERT_FALSE(game->gamePaused);
    hud->GameOver();
    EXPECT_EQ(hud->state, "GameOver");
    EXPECT_TRUE(game->gamePaused);
    // Cleared by hand so that a second GameOver that got past the state check would be seen to
    // pause the game again.
    game->gamePaused = false;
    hud->GameOver();
    EXPECT_FALSE(game->gamePaused) << "a second game over in that state does nothing";
    EXPECT_EQ(ProgressionEvents(ProgressionStatus::Fail, "Level3"), 1);
    EXPECT_TRUE(scene->Shown("GameOver"));
    EXPECT_TRUE(hud->gameOver->GetComponent<Animation>()->IsPlaying());
    // The button comes back about one second after the game over: still hidden at 0.9 s, shown at
    // 1.1 s.
    RunFor(0.9);
    EXPECT_FALSE(scene->Shown("TapToPlayButton"));
    RunFor(0.2);
    EXPECT_EQ(scene->Caption("TapToPlayText"), "TRY AGAIN");
    EXPECT_EQ(hud->Label("TapToPlayText")->fontSize, 16);
    ASSERT_TRUE(scene->Shown("TapToPlayButton"));
    Tap("TapToPlayButton");
    EXPECT_TRUE(scene->Shown("Transition"));
    EXPECT_FALSE(Play()->interactable);
    // The transition covers the same second before the scene is requested. The button can't be
    // pressed meanwhile, so the wait can't be started twice by tapping.
    RunFor(0.9);
    EXPECT_EQ(requestedScenes.size(), 1u);
    RunFor(0.2);
    ASSERT_EQ(requestedScenes.size(), 2u);
    EXPECT_EQ(requestedScenes.back(), "Level3");
    EXPECT_EQ(game->currentLevel, 3);
}

// The level number moves on to 5 and is saved at once, so leaving the game on the end screen does
// not lose the level. The analytics still have to name level 4, and the scene opened by the tap
// has to be level 5.
TEST_F(HUDTest, ALevelCompleteSavesTheNextLevelBeforeTheEndScreenAndTheTapOpensIt) {
    Open(4);
    UnlockAllPackets();
    game->gamePaused = false;
    hud->OnDoneButtonPressed();
    EXPECT_EQ(hud->state, "Finish");
    EXPECT_TRUE(game->gamePaused);
    EXPECT_EQ(game->currentLevel, 5);
    EXPECT_EQ(ReadSave().currentLevel, 5) << "saved before the end screen";
    EXPECT_EQ(ProgressionEvents(ProgressionStatus::Complete, "Level4"), 1);
    EXPECT_EQ(DesignEvents("level_start:4:4"), 1) << "the events name the level just played";
    EXPECT_EQ(racer->state, "");
    EXPECT_FALSE(base->canAddBrick);
    EXPECT_TRUE(scene->Shown("LevelFinished"));
    EXPECT_TRUE(game->canShowReward);
    // The state is already "Finish"; if this call were accepted, the level would go on to 6.
    hud->LevelFinished();
    EXPECT_EQ(game->currentLevel, 5) << "a second completion does nothing";
    RunFor(1.1);
    EXPECT_EQ(scene->Caption("TapToPlayText"), "下一关");
    EXPECT_EQ(hud->Label("TapToPlayText")->fontSize, 16);
    EXPECT_TRUE(scene->Shown("TapToPlayButton"));
    EXPECT_FALSE(scene->Shown("RewardPanel")) << "every packet is unlocked";
    EXPECT_TRUE(game->showInterstitial);
    Tap("TapToPlayButton");
    RunFor(1.1);
    ASSERT_EQ(requestedScenes.size(), 2u);
    EXPECT_EQ(requestedScenes.back(), "Level5");
}

// With a packet still to earn, the end screen takes two steps: the panel is up by 1.1 s, and the
// play button follows within the next 1.1 s, once the bar has had its time.
TEST_F(HUDTest, WithAPacketStillLockedTheRewardPanelBringsThePlayButtonBack) {
    Open(4);
    hud->LevelFinished();
    RunFor(1.1);
    EXPECT_TRUE(scene->Shown("RewardPanel"));
    EXPECT_FALSE(scene->Shown("TapToPlayButton")) << "the bar fills first";
    RunFor(1.1);
    EXPECT_TRUE(scene->Shown("TapToPlayButton"));
    EXPECT_EQ(scene->Caption("TapToPlayText"), "下一关");
    EXPECT_TRUE(game->showInterstitial) << "a level that earns no packet may show an ad";
}

// --- opening the level once -----------------------------------------------------------------

TEST_F(HUDTest, TheLevelOpensOnceWhenItsCallsMeet) {
    // Three ways of opening the level are used in the same moment: the button, the direct start
    // and the packet's close. They must result in one banner load and one scene request.
    Open(6);
    hud->GameOver();
    RunFor(1.1);
    // Banners may already have been loaded by now, so the check is on the difference from this
    // count.
    const std::size_t banners = Ads().CallCount("LoadBanner");
    Tap("TapToPlayButton");
    hud->OnTapToPlayPressed();  // the warning window's start, in the same frame as the press
    hud->OnClosePacketPressed();
    RunFor(1.1);
    EXPECT_EQ(Ads().CallCount("LoadBanner"), banners + 1);
    EXPECT_EQ(requestedScenes.size(), 2u);
}

// --- the play button's retry ----------------------------------------------------------------

struct RetryCase {
    const char* name;
    bool early;              // asked before the buttons are registered
    std::vector<int> later;  // asked after set-up: 1 true, 0 false; none for no call
    bool earlySecond;        // a second early call, with the opposite value
    bool expected;
};

class HUDPlayButtonRetry : public HUDTest, public ::testing::WithParamInterface<RetryCase> {};

// A call made before the buttons exist is kept and retried. The level is built without Open so
// that such calls can be made ahead of the first frame, which registers the buttons.
TEST_P(HUDPlayButtonRetry, ARetryNeverOverridesALaterValue) {
    const RetryCase& c = GetParam();
    game->currentLevel = 2;
    BuildLevel();
    scene = hudScene.get();
    hud->SetPlayButtonInteractivity(c.early, true);
    if (c.earlySecond) hud->SetPlayButtonInteractivity(!c.early, true);
    Frame(FRAME);
    ASSERT_NE(Play(), nullptr);
    for (int v : c.later) hud->SetPlayButtonInteractivity(v == 1, true);
    // Half a second gives a retry still waiting the time to run, so one that overrode the newer
    // value would be caught.
    RunFor(0.5);
    EXPECT_EQ(Play()->interactable, c.expected);
    // The same call also governs the two rarity buttons, so all three must agree.
    EXPECT_EQ(hud->RegisteredButton("CommonButton")->interactable, c.expected);
    EXPECT_EQ(hud->RegisteredButton("EpicButton")->interactable, c.expected);
}

// In ALaterCallWins the early false is followed by true after set-up, and true must stand. In the
// last row true and then false are both asked early, and false must be what the buttons get.
INSTANTIATE_TEST_SUITE_P(
    HUD, HUDPlayButtonRetry,
    ::testing::Values(RetryCase{"AnEarlyCallIsAppliedOnceTheButtonsExist", false, {}, false, false},
                      RetryCase{"ALaterCallWins", false, {1}, false, true},
                      RetryCase{"ALaterCallWinsAlsoWhenItAgrees", true, {1}, false, true},
                      RetryCase{"OfTwoEarlyCallsTheSecondWins", true, {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the first level's tutorial -------------------------------------------------------------

TEST_F(HUDTest, TheFirstLevelTutorialShowsThePlayButtonOnceBothPartsArePicked) {
    // Plays the tutorial by hand: a part counts as picked when its parent is the node named
    // MoveObject. The drag is replaced by SetParent, followed by the HUD's start and end calls in
    // the order a real pick makes them.
    Open(1);
    SceneNode* holder = SceneNode::Create("MoveObject");
    SceneNode* strip = SceneNode::Create("Strip");
    SceneNode* body = SceneNode::Create("StrongBody", strip);
    SceneNode* bodyArrow = SceneNode::Create("BodyArrow", body);
    HUDScene::Animated(bodyArrow);
    SceneNode* legs = SceneNode::Create("SportLegs", strip);
    SceneNode* legsArrow = SceneNode::Create("LegsArrow", legs);
    HUDScene::Animated(legsArrow);
    legsArrow->SetActive(false);
    ASSERT_FALSE(scene->Shown("TapToPlayButton"));

    body->SetParent(holder);
    hud->OnStrongBodyPickedStart(body, legs);
    EXPECT_FALSE(bodyArrow->ActiveSelf());
    EXPECT_TRUE(scene->Shown("PickTutorial")) << "the legs are still to come";
    // Both are put back to their opposite values, so the checks after the end call show that it
    // sets `once` and brings the hint back.
    racer->once = false;
    hud->pickTutorial->SetActive(false);
    hud->OnStrongBodyPickedEnd(body, legs);
    EXPECT_TRUE(legsArrow->ActiveSelf());
    EXPECT_TRUE(racer->once);
    EXPECT_TRUE(scene->Shown("PickTutorial"));
    EXPECT_FALSE(scene->Shown("TapToPlayButton"));

    legs->SetParent(holder);
    hud->OnSportLegsPickedStart(body, legs);
    EXPECT_FALSE(legsArrow->ActiveSelf());
    EXPECT_FALSE(scene->Shown("PickTutorial")) << "both are on";
    hud->OnSportLegsPickedEnd(body, legs);
    EXPECT_TRUE(scene->Shown("TapToPlayButton"));
    EXPECT_TRUE(Play()->interactable);
    EXPECT_TRUE(scene->Shown("PlayTutorial"));
    EXPECT_TRUE(scene->Find("PlayTutorial")->GetComponent<Animation>()->IsPlaying());

    Tap("TapToPlayButton");
    EXPECT_EQ(hud->state, "IG");
    EXPECT_FALSE(scene->Find("PlayTutorial")->ActiveSelf()) << "the hint goes with the start";
}

TEST_F(HUDTest, APartOffTheHolderIsNotPicked) {
    Open(1);
    SceneNode* strip = SceneNode::Create("Strip");
    SceneNode* body = SceneNode::Create("StrongBody", strip);
    // Neither part hangs on a node named MoveObject: the body is on the strip, and the legs are
    // under a name that merely begins the same way.
    SceneNode* legs = SceneNode::Create("SportLegs", SceneNode::Create("MoveObjectCopy", strip));
    hud->OnSportLegsPickedEnd(body, legs);
    EXPECT_FALSE(scene->Shown("TapToPlayButton")) << "a holder's name must match exactly";
}

// --- the base and the selector ----------------------------------------------------------------

TEST_F(HUDTest, TheBaseTutorialShowsTheDoneButtonAndItEndsTheLevel) {
    Open(8);
    // Keeps the reward panel out of the level's end, so the test stays with the done button.
    UnlockAllPackets();
    hud->ShowBaseTutorial();
    EXPECT_TRUE(scene->Shown("HomeTutorial"));
    EXPECT_TRUE(scene->Shown("Diamonds"));
    ASSERT_TRUE(scene->Shown("DoneButton"));
    Tap("DoneButton");
    EXPECT_EQ(hud->state, "Finish");
    EXPECT_FALSE(scene->Shown("DoneButton"));
    EXPECT_EQ(ReadSave().currentLevel, 9);
}

// Run on level 2 because level 1 hides the selector. The chosen button's picture is opaque and the
// other's fully transparent, and the second tap checks the way back.
TEST_F(HUDTest, TheRarityButtonsSwitchTheModeAndTheirLook) {
    Open(2);
    Tap("EpicButton");
    EXPECT_EQ(PartsPick::mode, "epic");
    EXPECT_FLOAT_EQ(hud->RegisteredButton("EpicButton")->Node().GetComponent<Image>()->color.a,
                    1.0f);
    EXPECT_FLOAT_EQ(hud->RegisteredButton("CommonButton")->Node().GetComponent<Image>()->color.a,
                    0.0f);
    Tap("CommonButton");
    EXPECT_EQ(PartsPick::mode, "common");
    EXPECT_FLOAT_EQ(hud->RegisteredButton("CommonButton")->Node().GetComponent<Image>()->color.a,
                    1.0f);
}

TEST_F(HUDTest, DiamondsFromAPersonAreAddedAndSaved) {
    Open(2);
    game->diamonds = 3;
    hud->ShowDiamondReward(4);
    EXPECT_EQ(game->diamonds, 7);
    EXPECT_EQ(ReadSave().diamonds, 7);
    // Adding this would give 7 - 10 = -3; a negative amount must leave the count alone.
    hud->ShowDiamondReward(-10);
    EXPECT_EQ(game->diamonds, 7) << "nothing is taken away";
}

TEST_F(HUDTest, TheCountersShowBricksAndDiamonds) {
    Open(2);
    game->coins = 12;
    game->diamonds = 340;
    // One call refreshes both counters, the diamonds as well as the coins its name mentions.
    hud->UpdateCoins();
    EXPECT_EQ(scene->Caption("MoneyText"), "12");
    EXPECT_EQ(scene->Caption("DiamondsText"), "340");
}

}  // namespace
}  // namespace mf::test
