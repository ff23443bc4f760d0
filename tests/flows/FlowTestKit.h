#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "game/GameTestSupport.h"
#include "platform/core/SceneNode.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/looks/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "race/MainCharacter.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"

namespace mf::test {

// The whole game, headless, on the shipped scenes: the start-up scene opens the level of a save
// file written into the test's data folder, and the test plays it with fingers on the screen
// at the points where the interface draws its buttons (540x960, 1/60 s a frame).
//
// The levels are played from level 2 on and without a packet at the start: level 1 opens with
// the packet choice and the first level's tutorial, flows of their own.
class LevelFlow : public GameTest {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        GameTest::SetUp();
        Resources::SetRoot(MF_ASSETS_DIR);
        InstallSceneLoader(engine);
        UiSystem::Install(engine);
        Input().ReleaseAll();
        Input().mouseActsAsTouch = true;
        // The flows start at the first tap; the start warning has flows of its own
        // (StartWarningFlowTest).
        HUD::abShowWarning = false;
    }
    void TearDown() override {
        Input().ReleaseAll();
        GameTest::TearDown();
    }

    // A player who has reached `level`, with nothing waiting to be opened.
    static Save PlayerAt(int level) {
        Save s;
        s.currentLevel = level;
        s.showPacket = false;
        // No interstitial between the levels, so that every tap reaches the game.
        s.disableAds = true;
        return s;
    }

    // Opens the game as the launcher does and runs until the HUD of `level` is set up.
    void OpenGame(const Save& save) {
        WriteSave(save);
        ASSERT_EQ(engine.LoadSceneNow("Startup"), "");
        ASSERT_TRUE(RunUntil([&] { return HUDReady(SceneOf(save.currentLevel)); }, 5.0))
            << "the level did not open; scene " << engine.SceneName();
        // A player's first touch comes a moment later, once the screen has settled.
        Run(0.3, FRAME);
    }

    // The scene a level is played in: the level number wraps into the thirty scenes.
    static std::string SceneOf(int level) {
        return "Level" + std::to_string((level - 1) % Singleton::LEVELS_COUNT + 1);
    }

    // The HUD of the scene `scene` has registered its buttons.
    bool HUDReady(const std::string& scene) {
        return engine.SceneName() == scene && HUD::Instance && HUD::Instance->buttonDict;
    }

    HUD& Hud() { return *HUD::Instance; }
    InputState& Input() { return InputSystem::Current()->State(); }

    // The screen point at the middle of a node's box, as the interface draws it.
    static glm::vec2 MiddleOf(const SceneNode& node) {
        const UiFrame f = RectTransform::FrameOf(node);
        return glm::vec2(f.toScreen * glm::vec3(f.rect.min + f.rect.size * 0.5f, 1.0f));
    }

    // The button the HUD registered under `name`, when a player can see and press it.
    Button* Pressable(const std::string& name) {
        if (!HUD::Instance) return nullptr;
        Button* b = Hud().RegisteredButton(name);
        return b && b->Node().ActiveInHierarchy() && b->interactable ? b : nullptr;
    }

    // A finger down and up at the middle of the registered button `name`, through the input
    // path; the click comes in the frame the finger is lifted. Fails when the button cannot
    // be pressed.
    ::testing::AssertionResult Tap(const std::string& name) {
        Button* b = Pressable(name);
        if (!b)
            return ::testing::AssertionFailure() << name << " is not on the screen to be tapped";
        return TapAt(MiddleOf(b->Node()));
    }
    // A tap on a thing of the world (a part on the assembly's strip, a packet): at the screen
    // point where the main camera shows the node, which the game's ray casts then find.
    ::testing::AssertionResult TapWorld(const SceneNode& node) {
        Camera* camera = Camera::Main();
        if (!camera) return ::testing::AssertionFailure() << "no main camera";
        const glm::vec3 p = camera->WorldToScreenPoint(node.Position());
        if (p.z <= 0.0f || p.x < 0 || p.y < 0 || p.x > Screen::width || p.y > Screen::height)
            return ::testing::AssertionFailure() << node.Name() << " is not on the screen";
        return TapAt(glm::vec2(p));
    }
    bool WarningUp() { return Hud().warning && Hud().warning->Node().ActiveInHierarchy(); }
    ::testing::AssertionResult TapWarning(const Ref<Button>& button) {
        if (!WarningUp() || !button)
            return ::testing::AssertionFailure() << "the warning's button is not on the screen";
        return TapAt(MiddleOf(button->Node()));
    }
    // The start as a player who lets the game choose: play, then the warning's auto-equip,
    // which puts on the best parts the player owns and starts the race a second later.
    // With `mayNotWarn` the worn part may already make the level's powers strong enough: the
    // race then starts at the tap, without a warning.
    ::testing::AssertionResult StartWithBestParts(bool mayNotWarn = false) {
        const bool warn = HUD::abShowWarning;
        HUD::abShowWarning = true;
        Hud().askedOnStart = false;
        ::testing::AssertionResult r = WearPreviewedPart();
        if (r) r = Tap("TapToPlayButton");
        if (r && (!mayNotWarn || WarningUp())) r = TapWarning(Hud().warning->getDiamondButton);
        HUD::abShowWarning = warn;
        if (r && !RunUntil([&] { return Hud().state == "IG"; }, 2.0))
            r = ::testing::AssertionFailure() << "the race did not start: " << Hud().state;
        return r;
    }
    // Puts on the part under the preview frame by a tap on it, as a player does before a
    // session's first race (the play button waits for a part other than part 0), and runs
    // until the exchange has ended.
    ::testing::AssertionResult WearPreviewedPart() {
        // The frame takes the part that stands in it at the first physics steps.
        PreviewFrame* frame = nullptr;
        RunUntil([&] { return (frame = PreviewFrame::Instance.get()) && frame->previewProperty; }, 1.0);
        if (!frame || !frame->previewProperty)
            return ::testing::AssertionFailure() << "no part under the preview frame";
        if (::testing::AssertionResult tapped = TapWorld(frame->previewProperty->Node()); !tapped)
            return tapped;
        PartsPick* parts = PartsPick::Instance.get();
        if (!parts || !parts->transforming)
            return ::testing::AssertionFailure() << "the tap on the previewed part exchanged nothing";
        if (!RunUntil([&] { return !parts->transforming; }, 3.0))
            return ::testing::AssertionFailure() << "the exchange never ended";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult TapAt(glm::vec2 point) {
        Input().PointerDown(0, point);
        Frame(FRAME);
        Input().PointerUp(0, point);
        Frame(FRAME);
        Frame(FRAME);
        return ::testing::AssertionSuccess();
    }

    // Frames until `done` holds, at most `seconds` of game time; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine.GameTime() + seconds;
        while (!done()) {
            if (engine.GameTime() > end) return false;
            Frame(FRAME);
        }
        return true;
    }

    std::string Caption(const std::string& label) {
        Text* t = HUD::Instance ? Hud().Label(label) : nullptr;
        return t ? t->text : "<none>";
    }
    bool Shown(SceneNode* node) { return node && node->ActiveInHierarchy(); }
    bool LabelShown(const std::string& label) {
        Text* t = HUD::Instance ? Hud().Label(label) : nullptr;
        return t && t->Node().ActiveInHierarchy();
    }
    MainCharacter* Racer() { return MainCharacter::Instance.get(); }
    std::string RacerState() { return Racer() ? Racer()->state : "<none>"; }
};

}  // namespace mf::test
