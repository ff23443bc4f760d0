#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "FlowTestKit.h"
#include "platform/anim/Animation.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/StoreReview.h"

namespace mf::test {
namespace {

// A race lasts well under this on every level.
constexpr double RACE_TIME = 180.0;

// Which of the three packets the player takes, and how they pass the first start warning.
struct NewPlayerCase {
    const char* name;
    int packet;
    bool bodyFirst;  // the strong body before the sport legs the tutorial centres
};

// A new player: no save file, the game opens level 1 with the choice of three packets, and
// everything from there to level 2 is done with fingers on the screen.
class NewPlayerFlow : public LevelFlow, public ::testing::WithParamInterface<NewPlayerCase> {
protected:
    void SetUp() override {
        LevelFlow::SetUp();
        HUD::abShowWarning = true;  // a new run: the start warning is on
    }

    // Where the main camera shows a node of the world, on the screen.
    glm::vec2 OnScreen(const SceneNode& node) {
        return glm::vec2(Camera::Main()->WorldToScreenPoint(node.Position()));
    }
    // A finger put down at `from`, moved evenly to `to` over `frames` frames, then lifted.
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {
        Input().PointerDown(0, from);
        Frame(FRAME);
        for (int i = 1; i <= frames; ++i) {
            Input().PointerMove(0, glm::mix(from, to, float(i) / float(frames)));
            Frame(FRAME);
        }
        Input().PointerUp(0, to);
        Frame(FRAME);
        Frame(FRAME);
    }
    PartProperties* Previewed() {
        PreviewFrame* frame = PreviewFrame::Instance.get();
        return frame ? frame->previewProperty.get() : nullptr;
    }
    std::string PreviewedName() { return Previewed() ? Previewed()->Node().Name() : "<none>"; }
    // The strip dragged, as a player drags it, until `part` stands under the preview frame:
    // each drag takes the finger from the frame towards where the part is shown, then the
    // strip settles on the part nearest the frame; a drag that fell short is made longer.
    ::testing::AssertionResult DragUnderTheFrame(const SceneNode& part, const std::string& pick) {
        float gain = 1.0f, side = 0.0f;
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (PreviewedName() == pick) return ::testing::AssertionSuccess();
            const glm::vec2 frame = OnScreen(PreviewFrame::Instance->Node());
            const float away = frame.x - OnScreen(part).x;
            // Past the part (it is now on the other side): shorter; short of it: longer.
            if (side != 0.0f) gain *= (away * side < 0.0f) ? 0.7f : 1.4f;
            side = away;
            const float reach = 0.45f * float(Screen::width);
            Drag(frame, frame + glm::vec2(std::clamp(away * gain, -reach, reach), 0.0f), 20);
            Run(1.0, FRAME);
        }
        return ::testing::AssertionFailure()
               << pick << " never came under the frame; it shows " << PreviewedName();
    }
    // The part under the preview frame put on by a tap on it, until its exchange has ended.
    ::testing::AssertionResult TapPreviewed() {
        PartsPick& parts = *PartsPick::Instance;
        if (!Previewed()) return ::testing::AssertionFailure() << "nothing under the frame";
        if (auto tapped = TapWorld(Previewed()->Node()); !tapped) return tapped;
        if (!parts.transforming)
            return ::testing::AssertionFailure() << "the tap exchanged nothing";
        if (!RunUntil([&] { return !parts.transforming; }, 3.0))
            return ::testing::AssertionFailure() << "the exchange never ended";
        Run(0.3, FRAME);
        return ::testing::AssertionSuccess();
    }
    // The flaps of the packet on show dragged open, left to right across the screen, as often
    // as it takes; then the packet shows its parts and the assembly takes over.
    ::testing::AssertionResult OpenThePacket() {
        const float w = float(Screen::width), h = float(Screen::height);
        for (int i = 0; i < 6 && RacerState() == "packet"; ++i)
            Drag({0.15f * w, 0.45f * h}, {0.85f * w, 0.45f * h}, 40);
        if (RacerState() != "newParts")
            return ::testing::AssertionFailure()
                   << "the packet stayed shut at flap " << Racer()->currentPacket;
        if (!RunUntil([&] { return RacerState() == "pick"; }, 8.0))
            return ::testing::AssertionFailure()
                   << "no assembly after the packet: " << RacerState();
        Run(1.0, FRAME);
        return ::testing::AssertionSuccess();
    }
    Animation* PlayHint() {
        return Hud()
            .RegisteredButton("TapToPlayButton")
            ->Node()
            .FindInChildrenWithWord<Animation>("Tutorial", true);
    }

    // Level 1 from the first screen to the base's done button.
    void PlayTheFirstLevel() {
        ASSERT_FALSE(std::filesystem::exists(SavePath())) << "a new player has no save";
        ASSERT_EQ(engine.LoadSceneNow("Startup"), "");
        ASSERT_TRUE(RunUntil([&] { return HUDReady("Level1"); }, 5.0)) << engine.SceneName();
        Run(0.3, FRAME);

        // The choice of three packets: a tap on one of them.
        ASSERT_EQ(RacerState(), "packPick");
        EXPECT_TRUE(LabelShown("ChoosePacketText"));
        EXPECT_FALSE(Pressable("TapToPlayButton"));
        ASSERT_EQ(Racer()->packetPicks.size(), 3u);
        ASSERT_TRUE(TapWorld(*Racer()->packetPicks[std::size_t(GetParam().packet)]));
        ASSERT_TRUE(RunUntil([&] { return RacerState() == "packet"; }, 3.0)) << RacerState();
        EXPECT_FALSE(LabelShown("ChoosePacketText"));
        EXPECT_TRUE(LabelShown("OpenPacketText"));
        // The first level's packet holds its tutorial's parts: it is not offered to decline.
        Run(2.0, FRAME);
        EXPECT_FALSE(Pressable("ClosePacket"));
        EXPECT_FALSE(Pressable("GetPacket"));

        ASSERT_TRUE(OpenThePacket());

        // The tutorial: the sport legs stand under the frame; the play button waits.
        PartsPick& parts = *PartsPick::Instance;
        EXPECT_EQ(PreviewedName(), "PickLegs1") << "the tutorial centres the sport legs";
        EXPECT_FALSE(Pressable("TapToPlayButton"));
        EXPECT_FALSE(Shown(Hud().raritySlider.get())) << "no part selector on the first level";
        // The two parts, each dragged under the frame (the legs already stand there) and tapped,
        // in the order the case gives; after the first the hint asks for the other.
        struct Step {
            SceneNode* part;
            const char* pick;
            int slot;
        };
        Step steps[] = {{parts.legs[1].get(), "PickLegs1", 3},
                        {parts.bodies[1].get(), "PickBody1", 1}};
        if (GetParam().bodyFirst) std::swap(steps[0], steps[1]);
        for (const Step& step : steps) {
            ASSERT_TRUE(DragUnderTheFrame(*step.part, step.pick));
            ASSERT_TRUE(TapPreviewed()) << step.pick;
            EXPECT_EQ(PartsPick::pickedParts[std::size_t(step.slot)], 1) << step.pick;
            if (&step == &steps[0]) {
                EXPECT_FALSE(Pressable("TapToPlayButton")) << "one tutorial part is still to come";
                EXPECT_TRUE(Shown(Hud().pickTutorial.get())) << "the hint asks for the other part";
            }
        }
        ASSERT_TRUE(Pressable("TapToPlayButton")) << "both tutorial parts are on";
        ASSERT_NE(PlayHint(), nullptr);
        EXPECT_TRUE(Shown(&PlayHint()->Node()));

        // Play: the tutorial's parts make the first level's two powers, speed and strong,
        // strong enough, so no warning stops the start.
        ASSERT_TRUE(Tap("TapToPlayButton"));
        EXPECT_FALSE(WarningUp()) << "the tutorial's parts are enough for the first level";
        ASSERT_TRUE(RunUntil([&] { return Hud().state == "IG"; }, 2.0));
        EXPECT_FALSE(Shown(&PlayHint()->Node()));
        ASSERT_TRUE(RunUntil([&] { return RacerState() == "race"; }, 10.0)) << RacerState();

        // Ahead of both rivals and into the base, where the done button ends the level.
        ASSERT_TRUE(RunUntil([&] { return Pressable("DoneButton") || Hud().state == "GameOver"; },
                             RACE_TIME))
            << RacerState() << " at z " << Racer()->Node().Position().z;
        ASSERT_NE(Hud().state, "GameOver") << "a rival was first";
        EXPECT_EQ(ReadSave().currentLevel, 1);
    }
};

TEST_P(NewPlayerFlow, PlaysTheFirstLevelByTouchesIntoTheSecondAndARestartResumesThere) {
    PlayTheFirstLevel();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(Tap("DoneButton"));
    EXPECT_EQ(Hud().state, "Finish");
    EXPECT_EQ(ReadSave().currentLevel, 2);

    // The end screen's next packet bar gives the play button back: "下一关" while the packet is
    // still to be earned, "打开" (open) once the bar has earned it for the next level.
    ASSERT_TRUE(RunUntil([&] { return Pressable("TapToPlayButton") != nullptr; }, 10.0));
    const std::string caption = Caption("TapToPlayText");
    EXPECT_TRUE(caption == "下一关" || caption == "打开") << caption;
    const HUD* before = HUD::Instance.get();
    ASSERT_TRUE(Tap("TapToPlayButton"));
    ASSERT_TRUE(RunUntil([&] { return HUD::Instance.get() != before && HUDReady("Level2"); }, 5.0))
        << engine.SceneName();
    Run(1.0, FRAME);
    // An earned packet comes first, opened as the first one was.
    EXPECT_EQ(RacerState() == "packet", caption == "打开") << RacerState();
    if (RacerState() == "packet") {
        ASSERT_TRUE(OpenThePacket());
    }
    // Then level 2's assembly: the strip, a part under the frame, the part selector.
    EXPECT_EQ(Hud().state, "Menu");
    EXPECT_EQ(RacerState(), "pick");
    EXPECT_EQ(Caption("CurrentLevelText"), "2");
    EXPECT_TRUE(Previewed());
    EXPECT_TRUE(Shown(Hud().raritySlider.get()));
    EXPECT_TRUE(Pressable("TapToPlayButton")) << "the tutorial's parts are still worn";

    // The game started again on the same data folder: the game manager goes with the old run,
    // a new run wears no part yet, and the save file alone says where the player is.
    engine.Destroy(&Singleton::Instance->Node());
    Frame(FRAME);
    PartsPick::pickedParts = {0, 0, 0, 0};
    ASSERT_EQ(engine.LoadSceneNow("Startup"), "");
    ASSERT_TRUE(RunUntil([&] { return HUDReady("Level2"); }, 5.0)) << engine.SceneName();
    Run(1.0, FRAME);
    EXPECT_EQ(Caption("CurrentLevelText"), "2");
    EXPECT_EQ(RacerState(), "pick");
    EXPECT_EQ(ReadSave().currentLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(Choices, NewPlayerFlow,
                         ::testing::Values(NewPlayerCase{"LeftPacket", 0, false},
                                           NewPlayerCase{"MiddlePacket", 1, false},
                                           NewPlayerCase{"RightPacketBodyFirst", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });


// The same new player played on: the reward bar earns a packet with level 1, level 2 opens with
// it and, once it is open, asks for a rating; levels 2 and 3 are won with the best parts the
// player owns; after each level the save file holds what the screens showed, and a restart
// opens the level the player has reached.
class NewPlayerPlaysOnFlow : public NewPlayerFlow {
protected:
    Singleton& Game() { return *Singleton::Instance; }
    static std::vector<bool> Flags(const SaveList<bool>& list) {
        std::vector<bool> out;
        for (std::int32_t i = 0; i < list.Count(); ++i) out.push_back(list[i]);
        return out;
    }
    // An interstitial that opened with a level closes by itself on a headless game.
    void LetTheAdEnd() {
        ASSERT_TRUE(RunUntil([&] { return !Ads().ShowingAd(); },
                             Ads().Options().interstitialLength + 2.0));
        Run(0.5, FRAME);
    }
    // The level on the screen, from the done button to the end screen, checked against the
    // save file written with it.
    void EndTheLevel(int level) {
        ASSERT_EQ(Caption("CurrentLevelText"), std::to_string(level));
        const std::string bricks = Caption("MoneyText");
        ASSERT_TRUE(Tap("DoneButton"));
        EXPECT_EQ(Hud().state, "Finish");
        const Save saved = ReadSave();
        EXPECT_EQ(saved.currentLevel, level + 1);
        EXPECT_EQ(std::to_string(saved.coins), bricks) << "the bricks the counter showed";
        EXPECT_EQ(saved.coins, Game().coins);
        ASSERT_TRUE(saved.packetsUnlocked);
        EXPECT_EQ(Flags(*saved.packetsUnlocked), Flags(Game().packetsUnlocked));
        EXPECT_EQ(saved.nextUnlock, Game().nextUnlock);
    }
    // Play on the end screen once the bar has given it back; runs until `level` is set up.
    void PlayOnInto(int level) {
        ASSERT_TRUE(RunUntil([&] { return Pressable("TapToPlayButton") != nullptr; }, 10.0));
        const HUD* before = HUD::Instance.get();
        ASSERT_TRUE(Tap("TapToPlayButton"));
        ASSERT_TRUE(RunUntil(
            [&] { return HUD::Instance.get() != before && HUDReady(SceneOf(level)); }, 5.0))
            << engine.SceneName();
        LetTheAdEnd();
    }
    // From the assembly to the base's done button, ahead of the rivals: the previewed part put
    // on and play; when the warning says the powers are weak, its auto-equip puts on the best
    // parts the player owns and starts.
    void WinTheRace() {
        ASSERT_TRUE(StartWithBestParts(true));
        ASSERT_TRUE(RunUntil([&] { return Pressable("DoneButton") || Hud().state == "GameOver"; },
                             RACE_TIME))
            << RacerState() << " at z " << Racer()->Node().Position().z;
        ASSERT_NE(Hud().state, "GameOver") << "a rival was first";
    }
};

TEST_P(NewPlayerPlaysOnFlow, TheSecondLevelsPacketAsksForARatingAndEachLevelsSaveIsWhatItShowed) {
    // A phone's store, where a rating can be asked for.
    LocalStoreReview& review = *Hub().LocalReview();
    review.SetSupported(true);

    PlayTheFirstLevel();
    if (HasFatalFailure()) return;
    EndTheLevel(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Caption("TapToPlayText") == "打开"; }, 10.0))
        << "the bar earns a packet with the first level: " << Caption("TapToPlayText");
    EXPECT_TRUE(ReadSave().showPacket);
    EXPECT_EQ(review.Requests(), 0);

    PlayOnInto(2);
    if (HasFatalFailure()) return;
    ASSERT_EQ(RacerState(), "packet");
    EXPECT_EQ(review.Requests(), 0) << "the rating waits for the packet to be opened";
    ASSERT_TRUE(OpenThePacket());
    EXPECT_EQ(review.Requests(), 1);
    EXPECT_NE(std::find(review.Identifiers().begin(), review.Identifiers().end(),
                        StoreIdentifier{"Android", "com.quindo.marrowfen", "googleplay"}),
              review.Identifiers().end());
    EXPECT_FALSE(Ads().ShowingAd()) << "the rating takes the interstitial's place";
    EXPECT_FALSE(ReadSave().showPacket) << "an opened packet is not shown again";

    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        WinTheRace();
        if (HasFatalFailure()) return;
        EndTheLevel(level);
        if (HasFatalFailure()) return;
        PlayOnInto(level + 1);
        if (HasFatalFailure()) return;
        if (RacerState() == "packet") {
            ASSERT_TRUE(OpenThePacket());
        }
        EXPECT_EQ(Caption("CurrentLevelText"), std::to_string(level + 1));
        EXPECT_EQ(RacerState(), "pick");
    }
    EXPECT_EQ(review.Requests(), 1) << "asked on level 2 only";

    // Started again on the same folder: level 4, with the packets won so far.
    const Save before = ReadSave();
    engine.Destroy(&Singleton::Instance->Node());
    Frame(FRAME);
    PartsPick::pickedParts = {0, 0, 0, 0};
    ASSERT_EQ(engine.LoadSceneNow("Startup"), "");
    ASSERT_TRUE(RunUntil([&] { return HUDReady("Level4"); }, 5.0)) << engine.SceneName();
    Run(1.0, FRAME);
    EXPECT_EQ(Caption("CurrentLevelText"), "4");
    EXPECT_EQ(RacerState(), "pick");
    EXPECT_EQ(Game().currentLevel, 4);
    ASSERT_TRUE(before.packetsUnlocked);
    EXPECT_EQ(Flags(Game().packetsUnlocked), Flags(*before.packetsUnlocked));
    EXPECT_EQ(Game().nextUnlock, before.nextUnlock);
}

INSTANTIATE_TEST_SUITE_P(Choices, NewPlayerPlaysOnFlow,
                         ::testing::Values(NewPlayerCase{"LeftPacket", 0, false},
                                           NewPlayerCase{"MiddlePacket", 1, false},
                                           NewPlayerCase{"RightPacketBodyFirst", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
