/*
 * Builds the node tree of a level's HUD for tests and gives them ways to look into it. The
 * constructor makes the canvas, fills a detached HUD node with labels, buttons, panels and windows
 * while wiring the HUD's fields, and attaches that node to the canvas last. Buttons get fixed
 * places from a table, and the same table tells tests where to put the finger. After the HUD's
 * set-up has run, tests ask by name whether a node is visible or what a label says.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/SceneNode.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"
#include "screens/PickWindow.h"
#include "screens/Reward.h"

namespace mf::test {

// A level's HUD built in code as a level scene holds it: a canvas (one unit a pixel on a
// 540×960 screen), the HUD's labels and buttons by their names, its panels and windows. The
// HUD component is added to its node before the node goes live, so its fields are wired when
// it wakes, as scene loading does it. Buttons sit at the screen points of `ButtonAt`.
struct HUDScene {
    // These are bare pointers into the node tree and own nothing; the HUD's node belongs to the
    // canvas once it is attached.
    HUD* hud = nullptr;
    SceneNode* canvas = nullptr;
    SceneNode* root = nullptr;  // the HUD's node

    // One second long and without any curves, which is enough for tests that only ask whether an
    // animation plays.
    static std::shared_ptr<AnimationClip> Clip(const std::string& name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = 1.0f;
        return clip;
    }
    static Animation* Animated(SceneNode* node, const std::string& clipName = "Default") {
        Animation* a = node->AddComponent<Animation>();
        a->clips.push_back(Clip(clipName));
        return a;
    }
    static SceneNode* Box(const std::string& name, SceneNode* parent, glm::vec2 min,
                          glm::vec2 size = {100, 40}) {
        // The full qualification is needed: this member hides the free function of the same name,
        // and a plain call would recurse into itself.
        return ::mf::test::Box(name, parent, min, size);
    }
    static Text* Label(const std::string& name, SceneNode* parent) {
        return Box(name, parent, {0, 900})->AddComponent<Text>();
    }
    // The button's box: 120×60 pixels from its lower-left corner.
    static glm::vec2 ButtonAt(const std::string& name) {
        // The index gives a place in a grid of three columns, 170 pixels apart across and 120 up.
        // CommonButton has index 6, so column 0 and row 2, which is (20, 340). The steps are
        // larger than the 120×60 boxes, so no two overlap. Append new buttons at the end, or the
        // others move.
        static const std::vector<std::string> order = {
            "TapToPlayButton", "DoneButton",   "CloseButton", "GetPacket",        "ClosePacket",
            "ClaimButton",     "CommonButton", "EpicButton",  "CloseRewardButton"};
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == name)
                return {20.0f + float(i % 3) * 170.0f, 100.0f + float(i / 3) * 120.0f};
        // A name not in the table lands in the corner below the first row, and all such buttons
        // would lie on top of each other.
        return {0, 0};
    }
    static Button* MakeButton(const std::string& name, SceneNode* parent) {
        SceneNode* node = Box(name, parent, ButtonAt(name), {120, 60});
        // Tests read this image's alpha to see which rarity button is chosen.
        node->AddComponent<Image>();
        return node->AddComponent<Button>();
    }

    explicit HUDScene() {
        canvas = SceneNode::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto hudNode = std::make_unique<SceneNode>("HUD");
        SceneNode* h = hudNode.get();
        // Anchors from 0 to 1 with no extra size stretch the node over its parent, and the pivot
        // at 0 puts its origin in the lower-left corner, so positions inside it match screen
        // pixels.
        auto* whole = h->AddComponent<RectTransform>();  // the whole screen
        whole->anchorMin = whole->pivot = glm::vec2(0.0f);
        whole->anchorMax = glm::vec2(1.0f);
        whole->sizeDelta = glm::vec2(0.0f);
        hud = h->AddComponent<HUD>();

        // The progress bar and the reward panel are hidden in the data: their labels count
        // because creation shows them while it registers.
        SceneNode* bar = Box("ProgressBar", h, {0, 920});
        hud->progress = Box("ProgressFill", bar, {0, 0})->AddComponent<Image>();
        hud->progress->fillAmount = 0.0f;
        Label("BarLevelLabel", bar);
        bar->SetActive(false);

        for (const char* name : {"CurrentLevelText", "NextLevelText", "Countdown", "OpenPacketText",
                                 "ChoosePacketText"})
            Label(name, h);
        Label("MoneyText", Box("Coins", h, {0, 850}));
        Label("DiamondsText", Box("Diamonds", h, {200, 850}));

        Button* play = MakeButton("TapToPlayButton", h);
        Label("TapToPlayText", &play->Node());
        // A child of the play button, so it can only be seen while the button is.
        SceneNode* playHint = Box("PlayTutorial", &play->Node(), {0, 0});
        Animated(playHint);
        playHint->SetActive(false);
        Button* done = MakeButton("DoneButton", h);
        Animated(Box("DoneHint", &done->Node(), {0, 0}));
        MakeButton("CloseButton", h);
        MakeButton("GetPacket", h);
        MakeButton("ClosePacket", h);

        // Placed at the origin, like the reward and part panels below, so that the buttons inside
        // keep the screen points given by the table.
        hud->raritySlider = Box("RaritySlider", h, {0, 0}, {540, 960});
        MakeButton("CommonButton", hud->raritySlider.get());
        MakeButton("EpicButton", hud->raritySlider.get());
        hud->raritySlider->SetActive(false);

        hud->reward = Box("RewardPanel", h, {0, 0}, {0, 0});
        hud->reward->AddComponent<Reward>();
        Label("PercentText", hud->reward.get());
        MakeButton("CloseRewardButton", hud->reward.get());
        hud->reward->SetActive(false);
        hud->partUnlocked = Box("PartUnlocked", h, {0, 0}, {0, 0});
        MakeButton("ClaimButton", hud->partUnlocked.get());
        hud->partUnlocked->SetActive(false);

        hud->homeTutorial = SceneNode::Create("HomeTutorial", h);
        hud->homeTutorial->SetActive(false);
        hud->pickTutorial = SceneNode::Create("PickTutorial", h);
        Animated(hud->pickTutorial.get());
        hud->levelFinished = SceneNode::Create("LevelFinished", h);
        Animated(hud->levelFinished.get());
        hud->levelFinished->SetActive(false);
        hud->gameOver = SceneNode::Create("GameOver", h);
        Animated(hud->gameOver.get());
        hud->gameOver->SetActive(false);
        hud->home = SceneNode::Create("Home", h);
        hud->luckyWheel = SceneNode::Create("LuckyWheel", h);
        hud->luckyWheel->SetActive(false);
        hud->packTutorial = SceneNode::Create("PackTutorial", h);
        hud->pick = SceneNode::Create("Pick", h);
        hud->pick->SetActive(false);
        hud->transition = SceneNode::Create("Transition", h);
        // The transition holds two clips, Default from the helper and EndTransition added here.
        Animated(hud->transition.get())->clips.push_back(Clip("EndTransition"));
        hud->transition->SetActive(false);

        SceneNode* icons = SceneNode::Create("PowerIcons", h);
        hud->propertiesObj = SceneNode::Create("Properties", h);
        hud->propertiesObj->SetActive(false);
        for (int i = 0; i < HUD::POWERS; ++i) {
            const std::string n = std::to_string(i);
            hud->obstacleIcons[i] = Box("Icon" + n, icons, {0, 0}, {0, 0})->AddComponent<Image>();
            // Three nodes deep, bar, back and fill, but only the fill's image is wired to the HUD.
            // Tests look for the outer node, so Bar0 is hidden or shown as a whole.
            SceneNode* whole = Box("Bar" + n, hud->propertiesObj.get(), {0, 0}, {0, 0});
            SceneNode* back = Box("BarBack" + n, whole, {0, 0}, {0, 0});
            hud->properties[i] = Box("BarFill" + n, back, {0, 0}, {0, 0})->AddComponent<Image>();
        }

        auto getWindow = [h](const std::string& name, const std::string& mode) {
            GetWindow* w = SceneNode::Create(name, h)->AddComponent<GetWindow>();
            // Replaces the default mode, as scene data would, before the window goes live.
            w->mode = mode;
            w->Node().SetActive(false);
            return w;
        };
        hud->getBricks = getWindow("GetBricksWindow", "Bricks");
        hud->getBricks25 = getWindow("GetBricks25Window", "Bricks25");
        hud->getCar = getWindow("GetCarWindow", "Car");
        hud->cityUpgrade = getWindow("CityWindow", "City");
        hud->diamondReward = getWindow("DiamondRewardWindow", "DiamondsReward");
        hud->brickReward = getWindow("BrickRewardWindow", "BricksReward");
        hud->warning = getWindow("WarningWindow", "Warning");
        // Left active, unlike the windows above, so the HUD's set-up has to hide it.
        hud->animals = SceneNode::Create("PetsWindow", h)->AddComponent<PickWindow>();
        hud->animalsPool = SceneNode::Create("PoolPetsWindow", h)->AddComponent<PickWindow>();
        hud->animalsPool->mode = "PetsPool";
        hud->getBricksCount = Label("GetBricksCount", h);

        // From here on the HUD is part of the live tree, so every field it needs when it wakes
        // must be set above this line.
        root = canvas->AddChild(std::move(hudNode));
    }

    // Searches below the HUD's node only; nodes a test creates elsewhere, such as the racer's
    // packets, are not found.
    SceneNode* Find(const std::string& name) const { return root->FindDeep(name); }
    Text* LabelNamed(const std::string& name) const { return hud->Label(name); }
    // Shown: the node and all above it are active.
    bool Shown(const std::string& name) const {
        // A missing node counts as not shown, so a misspelt name looks the same as a hidden one.
        SceneNode* n = Find(name);
        return n && n->ActiveInHierarchy();
    }
    std::string Caption(const std::string& name) const {
        Text* t = hud->Label(name);
        return t ? t->text : "<none>";
    }

    // A finger down and up at the middle of a button's box, through the input state.
    static glm::vec2 Middle(const std::string& name) { return ButtonAt(name) + glm::vec2(60, 30); }
};

}  // namespace mf::test
