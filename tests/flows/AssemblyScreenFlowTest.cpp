#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestKit.h"
#include "assembly/PowerAnimation.h"
#include "platform/core/Application.h"
#include "platform/looks/SpriteRenderer.h"

namespace mf::test {
namespace {

// The assembly screen of a shipped level as a player sees it at 540x960: what the HUD draws and
// where the camera shows the 3D screen behind it, top to bottom.
class AssemblyScreenFlow : public LevelFlow {
protected:
    static UiRect Box(const SceneNode& n) {
        return n.GetComponent<RectTransform>()->ScreenRect();
    }
    static glm::vec3 OnScreen(glm::vec3 world) { return Camera::Main()->WorldToScreenPoint(world); }
    // Screen pixels per unit of the interface's 540x960 reference (the test screen is smaller).
    static float Unit() { return float(Screen::height) / 960.0f; }
    static bool Visible(glm::vec3 p) {
        return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= Screen::width && p.y <= Screen::height;
    }
};

TEST_F(AssemblyScreenFlow, TheHUDsPanelsStandTopToBottomAroundTheCharacterAndTheStrip) {
    OpenGame(PlayerAt(2));
    HUD& hud = Hud();
    ASSERT_TRUE(hud.obstacleIcons[0] && hud.propertiesObj && hud.raritySlider && hud.pickTutorial);
    // Shown, though not pressable before a part is worn.
    Button* play = hud.RegisteredButton("TapToPlayButton");
    ASSERT_TRUE(play && play->Node().ActiveInHierarchy());
    const UiRect icons = Box(*hud.obstacleIcons[0]->Node().Parent());
    const UiRect bars = Box(*hud.propertiesObj);
    const UiRect slider = Box(*hud.raritySlider);
    const UiRect hint = Box(*hud.pickTutorial);
    const UiRect button = Box(play->Node());
    // Screen y runs up: each panel's bottom is above the next one's top.
    const std::vector<std::pair<const char*, UiRect>> column = {
        {"power icons", icons}, {"bars", bars}, {"selector", slider}, {"hint", hint}, {"play", button}};
    for (std::size_t i = 0; i + 1 < column.size(); ++i)
        EXPECT_GE(column[i].second.min.y, column[i + 1].second.Max().y)
            << column[i].first << " over " << column[i + 1].first;
    EXPECT_LE(icons.Max().y, float(Screen::height) - 48.0f * Unit()) << "under the status bar";
    EXPECT_GE(button.min.y, 100.0f * Unit()) << "over the banner";

    // The worn character stands between the power icons and the bars, its feet on the podium.
    PartsPick* parts = PartsPick::Instance.get();
    ASSERT_NE(parts, nullptr);
    const glm::vec3 feet = OnScreen(parts->moveObject->Position());
    const glm::vec3 head = OnScreen(parts->moveObject->Position() + glm::vec3(0, 3.2f, 0));
    EXPECT_GT(feet.y, bars.Max().y);
    EXPECT_LT(head.y, icons.min.y);

    // The frame and the part in it stand between the bars and the selector, the part's
    // neighbours on the screen to either side.
    PreviewFrame* frame = PreviewFrame::Instance.get();
    ASSERT_TRUE(frame && frame->previewProperty);
    const SceneNode& f = frame->Node();
    const glm::vec3 frameTop = OnScreen(f.TransformPoint({0, 1.6f, 0}));
    const glm::vec3 frameBottom = OnScreen(f.TransformPoint({0, -1.6f, 0}));
    EXPECT_LT(frameTop.y, bars.min.y);
    EXPECT_GT(frameBottom.y, slider.Max().y);
    const glm::vec3 part = OnScreen(frame->previewProperty->Node().Position());
    EXPECT_LT(part.y, frameTop.y);
    EXPECT_GT(part.y, frameBottom.y);
    EXPECT_NEAR(part.x, Screen::width / 2.0f, 10.0f * Unit());
    for (float side : {-2.3f, 2.3f}) {
        const glm::vec3 neighbour =
            OnScreen(frame->previewProperty->Node().Position() + glm::vec3(side, 0, 0));
        EXPECT_TRUE(Visible(neighbour)) << side;
    }
}

TEST_F(AssemblyScreenFlow, ThePowerIconsOfTheStripsPartsShowInFrontOfTheCamera) {
    OpenGame(PlayerAt(2));
    PartsPick* parts = PartsPick::Instance.get();
    ASSERT_NE(parts, nullptr);
    const SceneNode& strip = *parts->scrollObjectCommon;
    const float stripDepth = OnScreen(strip.Position()).z;
    int seen = 0;
    for (SpriteRenderer* icon : strip.FindAllInChildrenWithWord<SpriteRenderer>("PowerIcon", false)) {
        const glm::vec3 p = OnScreen(icon->Node().Position());
        EXPECT_GT(p.z, 0.0f) << icon->Node().Parent()->Name() << ": behind the camera";
        EXPECT_LT(p.z, stripDepth) << icon->Node().Parent()->Name() << ": behind the strip";
        if (Visible(p)) ++seen;
    }
    EXPECT_GE(seen, 3) << "the middle part's and its neighbours' icons";
}

TEST_F(AssemblyScreenFlow, APickedPartsIconFliesFromThePartUpToItsPowersIcon) {
    OpenGame(PlayerAt(3));  // the first level with a climb, so a climb part's icon flies
    PreviewFrame* frame = PreviewFrame::Instance.get();
    ASSERT_TRUE(frame && frame->previewProperty);
    SceneNode* part = frame->previewProperty->Node().Parent();
    ASSERT_NE(part, nullptr);
    const std::vector<SpriteRenderer*> icons =
        part->FindAllInChildrenWithWord<SpriteRenderer>("PowerIcon", false);
    ASSERT_FALSE(icons.empty());
    const glm::vec3 from = OnScreen(icons[0]->Node().Position());
    ASSERT_TRUE(TapWorld(frame->previewProperty->Node()));
    PowerAnimation* flights = PowerAnimation::Instance.get();
    ASSERT_NE(flights, nullptr);
    // The middle part of the common strip is the monkey head, a climb part.
    SceneNode* flying = flights->climb.get();
    ASSERT_NE(flying, nullptr);
    ASSERT_TRUE(flying->ActiveInHierarchy()) << "no icon took off";
    // The tap's frames have taken it a step or two on its way.
    const glm::vec2 start = flying->Position();
    EXPECT_NEAR(start.x, from.x, 20.0f * Unit());
    EXPECT_NEAR(start.y, from.y, 20.0f * Unit());
    Run(0.4, FRAME);
    const glm::vec2 mid = flying->Position();
    const glm::vec3 end = Hud().GetPowerIconPosition("climb");
    EXPECT_GT(mid.y, start.y) << "up towards the HUD";
    EXPECT_LT(glm::distance(mid, glm::vec2(end)), glm::distance(start, glm::vec2(end)));
}

TEST_F(AssemblyScreenFlow, TheEpicTabShowsTheEpicStrip) {
    OpenGame(PlayerAt(2));
    ASSERT_TRUE(Tap("EpicButton"));
    EXPECT_EQ(PartsPick::mode, "epic");
    PartsPick* parts = PartsPick::Instance.get();
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->scrollObject.get(), parts->scrollObjectEpic.get());
    EXPECT_TRUE(parts->scrollObjectEpic->ActiveInHierarchy());
}

}  // namespace
}  // namespace mf::test
