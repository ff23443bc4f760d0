/*
 * Checks that the HUD prefab still has the names, nesting and components that the HUD's code
 * depends on, so a change to the prefab fails here first. The first test loads the prefab by
 * itself, walks it from its HUD node and counts how many nodes carry each label or button name.
 * The second opens level 2 and follows the live HUD's fields to their nodes, parents, animations
 * and window modes. The two share the fixture but no state: one reads the stored prefab, the other
 * a running level.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FlowTestKit.h"
#include "platform/anim/Animation.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Image.h"
#include "screens/GetWindow.h"
#include "screens/PickWindow.h"

namespace mf::test {
namespace {

// Names the HUD registers as it wakes (labels) and as it starts (buttons).
const char* const LABELS[] = {"CurrentLevelText", "NextLevelText", "Countdown",
                              "MoneyText",        "DiamondsText",  "OpenPacketText",
                              "ChoosePacketText", "TapToPlayText"};
const char* const BUTTONS[] = {"TapToPlayButton", "CloseButton", "DoneButton",
                               "ClaimButton",     "GetPacket",   "ClosePacket",
                               "CommonButton",    "EpicButton",  "CloseRewardButton"};

// The prefab as the HUD's registration sees it: the nodes it shows while it registers count as
// shown, and inactive nodes are not searched.
template <class T>
void Registered(const SceneNode& node, const std::set<std::string>& shownWhileRegistering,
                std::map<std::string, int>& names) {
    // Returning here drops the whole subtree, so a label below a closed panel is not counted even
    // if it is active itself. A listed name opens that one node; an inactive child of it needs its
    // own entry.
    if (!node.ActiveSelf() && !shownWhileRegistering.count(node.Name())) return;
    // Counts nodes, not components: two nodes with the same name give 2, while one node with two T
    // components gives 1.
    if (!node.GetComponents<T>().empty()) ++names[node.Name()];
    for (const auto& child : node.Children()) Registered<T>(*child, shownWhileRegistering, names);
}

class HUDPrefab : public LevelFlow {
protected:
    // Hides LevelFlow::Hud(), which returns the live HUD component; this one returns the prefab's
    // node.
    const SceneNode& Hud() {
        std::string error;
        const SceneNode* canvas = Prefabs::Load("HUD", &error);
        EXPECT_NE(canvas, nullptr) << error;
        const SceneNode* hud = canvas ? canvas->Find("HUD") : nullptr;
        EXPECT_NE(hud, nullptr);
        return *hud;
    }
};

TEST_F(HUDPrefab, EveryLabelAndButtonTheHUDLooksUpIsThereOnceAndNoRegisteredNameRepeats) {
    const SceneNode& hud = Hud();
    std::map<std::string, int> labels, buttons;
    // The sets differ because each pass opens the panels for its own component type: ProgressBar
    // for labels, PartUnlocked and RaritySlider for buttons, RewardPanel for both.
    Registered<Text>(hud, {"ProgressBar", "RewardPanel"}, labels);
    Registered<Button>(hud, {"RewardPanel", "PartUnlocked", "RaritySlider"}, buttons);
    // operator[] adds a missing name with count 0, so an absent label fails as 0 against 1.
    for (const char* name : LABELS) EXPECT_EQ(labels[name], 1) << name;
    for (const char* name : BUTTONS) EXPECT_EQ(buttons[name], 1) << name;
    // Also covers names outside the two arrays: an extra label used twice has count 2 and fails
    // here.
    for (const auto& [name, count] : labels) EXPECT_EQ(count, 1) << "label " << name;
    for (const auto& [name, count] : buttons) EXPECT_EQ(count, 1) << "button " << name;
}

// What the HUD's logic takes from the structure around its names, in a live level.
TEST_F(HUDPrefab, TheCountersPanelsAndButtonsHaveTheStructureTheHUDReliesOn) {
    OpenGame(PlayerAt(2));
    // Qualified because the fixture's own Hud() would give the prefab node instead.
    HUD& hud = LevelFlow::Hud();
    EXPECT_EQ(hud.Label("MoneyText")->Node().Parent()->Name(), "Coins");
    EXPECT_EQ(hud.Label("DiamondsText")->Node().Parent()->Name(), "Diamonds");
    EXPECT_EQ(hud.Label("TapToPlayText")->Node().Parent(),
              &hud.RegisteredButton("TapToPlayButton")->Node())
        << "the caption is the play button's own child";
    EXPECT_NE(hud.RegisteredButton("DoneButton")->Node().GetComponentInChildren<Animation>(true),
              nullptr);
    for (SceneNode* animated : {hud.pickTutorial.get(), hud.levelFinished.get(), hud.gameOver.get(),
                                hud.partUnlocked.get(), hud.reward.get()}) {
        // ASSERT ends the test here, since the next line dereferences the node.
        ASSERT_NE(animated, nullptr);
        Animation* a = animated->GetComponent<Animation>();
        EXPECT_TRUE(a && a->DefaultClip()) << animated->Name() << " plays a default clip";
    }
    Animation* fade = hud.transition->GetComponent<Animation>();
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(fade->GetClip("EndTransition"), nullptr);
    for (int i = 0; i < HUD::POWERS; ++i) {
        ASSERT_TRUE(hud.obstacleIcons[i] && hud.obstaclePickedIcons[i] && hud.obstacleLowIcons[i])
            << i;
        // Icon 0 is the reference, so its own pass is trivially true; the later ones prove that
        // all icons share one parent.
        EXPECT_EQ(hud.obstacleIcons[i]->Node().Parent(), hud.obstacleIcons[0]->Node().Parent())
            << i;
        ASSERT_TRUE(hud.properties[i] && hud.propertiesGreen[i] && hud.propertiesRed[i]) << i;
        // The whole bar of a power is the grandparent of its fill, inside the bars panel.
        EXPECT_EQ(hud.properties[i]->Node().Parent()->Parent()->Parent(), hud.propertiesObj.get())
            << i;
    }
    for (auto* window :
         {hud.getBricks.get(), hud.getBricks25.get(), hud.getCar.get(), hud.cityUpgrade.get(),
          hud.diamondReward.get(), hud.brickReward.get(), hud.warning.get()})
        EXPECT_NE(window, nullptr);
    // The mode string tells apart windows that share a layout: the brick offer must be "Bricks"
    // and the car offer anything else, as "Pets" separates animals from animalsPool below.
    EXPECT_EQ(hud.getBricks->mode, "Bricks");
    EXPECT_EQ(hud.getBricks->getDiamondButton.get(), nullptr)
        << "the brick offer has no diamond price";
    EXPECT_NE(hud.getCar->mode, "Bricks");
    EXPECT_NE(hud.getCar->getDiamondButton.get(), nullptr);
    EXPECT_EQ(hud.animals->mode, "Pets");
    EXPECT_NE(hud.animalsPool->mode, "Pets");
    EXPECT_EQ(hud.animals->getButtons.size(), 6u);
    EXPECT_EQ(hud.animalsPool->locked.size(), 6u);
    EXPECT_TRUE(hud.greenButton && hud.greyButton);
    // The windows and the scene-shown buttons are out of sight once the level has set up.
    for (const char* hidden : {"CloseButton", "DoneButton", "GetPacket", "ClosePacket"})
        EXPECT_FALSE(Shown(&hud.RegisteredButton(hidden)->Node())) << hidden;
    for (SceneNode* w : {&hud.getBricks->Node(), &hud.warning->Node(), &hud.animals->Node(),
                         hud.luckyWheel.get(), hud.pick.get(), hud.packTutorial.get()})
        EXPECT_FALSE(Shown(w)) << w->Name();
}

}  // namespace
}  // namespace mf::test
