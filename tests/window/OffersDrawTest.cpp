/*
 * Opens the HUD's windows one at a time and measures their shown buttons and labels in screen
 * pixels. Each WindowCase supplies a function that opens a window and returns its root node; the
 * parameterised test lets the opening animation run, then hands that node to
 * ExpectReadableAndPressable. A separate test sets up the reward bar by hand and finishes with the
 * same check. Both rely on the fixture having created the HUD, and both must run frames before
 * measuring, since a panel still springing up does not have its final size.
 */
#include "HUDWindowKit.h"

#include "game/GameComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"
#include "screens/PickWindow.h"
#include "screens/Reward.h"

#include <functional>

namespace mf::test {
namespace {

// The HUD prefab's offer windows and end-screen panels in a 540x960 window: each one shown as
// the game shows it, every button in it a touch target a thumb finds and every line of it
// where a player can read it.
class OffersDraw : public HUDPrefabWindow {
protected:
    void SetUp() override {
        HUDPrefabWindow::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so the failure
        // has to be checked here before HUD::Instance is dereferenced.
        if (IsSkipped() || HasFatalFailure()) return;
        HUD& hud = *HUD::Instance;
        // The scene behind the windows: the level's play screen.
        for (SceneNode* n : {hud.transition.get(), hud.pickTutorial.get(), hud.propertiesObj.get()})
            if (n) n->SetActive(false);
    }

    // Maps two opposite corners of the node's rectangle to the screen. Taking the smaller
    // coordinates as the minimum and the absolute difference as the size keeps the box valid when
    // the transform mirrors the node and swaps the corners.
    static UiRect ScreenBox(const SceneNode& node) {
        const UiFrame f = RectTransform::FrameOf(node);
        const glm::vec2 lo(f.toScreen * glm::vec3(f.rect.min, 1.0f));
        const glm::vec2 hi(f.toScreen * glm::vec3(f.rect.min + f.rect.size, 1.0f));
        return {glm::min(lo, hi), glm::abs(hi - lo)};
    }

    // Every shown button and label under `window`: on the screen clear of the status bar and
    // the banner, buttons at least 72 pixels on their short side, text at least 22 pixels.
    void ExpectReadableAndPressable(SceneNode& window) {
        // The false argument leaves out inactive nodes, so a button that the window hides is not
        // measured.
        for (Button* b : window.GetComponentsInChildren<Button>(false)) {
            const UiRect r = ScreenBox(b->Node());
            SCOPED_TRACE(b->Node().Name());
            // Half a pixel of slack keeps a 72-pixel button from failing through rounding in the
            // transform.
            EXPECT_GE(std::min(r.size.x, r.size.y), 72.0f - 0.5f);
            EXPECT_GE(r.min.y, 100.0f);
            EXPECT_LE(r.min.y + r.size.y, 912.0f);
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_LE(r.min.x + r.size.x, 540.0f);
        }
        for (Text* t : window.GetComponentsInChildren<Text>(false)) {
            SCOPED_TRACE(t->Node().Name());
            const UiFrame f = RectTransform::FrameOf(t->Node());
            // The length of the matrix's first column is the number of pixels per unit along the
            // text, whatever its rotation. A font size of 30 at a scale of 0.8 gives 24 and
            // passes; at 0.7 it gives 21 and fails.
            EXPECT_GE(float(t->fontSize) * glm::length(glm::vec2(f.toScreen[0])), 22.0f);
            const UiRect r = ScreenBox(t->Node());
            EXPECT_GE(r.min.y, 100.0f);
            EXPECT_LE(r.min.y + r.size.y, 912.0f);
        }
    }

};

// The HUD is passed to show when the test runs, because the cases are built before any fixture has
// created one. The name becomes part of the test's name and of the image's file name, so it must
// be unique and made of letters and digits.
struct WindowCase {
    const char* name;
    std::function<SceneNode*(HUD&)> show;
};

// The parameter interface sits in its own class so that OffersDraw itself can still serve a plain
// TEST_F, which has no parameter.
class OffersDrawWindows : public OffersDraw, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(OffersDrawWindows, EachWindowIsReadableAndItsButtonsPressable) {
    HUD& hud = *HUD::Instance;
    SceneNode* window = GetParam().show(hud);
    ASSERT_NE(window, nullptr);
    Frames(40);  // the panel has sprung up
    ASSERT_TRUE(window->ActiveInHierarchy());
    ExpectReadableAndPressable(*window);
    // Something is drawn over the dimmed scene where the panel stands.
    EXPECT_NE(Pixel(270, 520), Pixel(10, 910));
    // The kit keeps the last image under the test's name, which a parameter makes a path.
    if (const char* dir = std::getenv("MF_TEST_IMAGES"))
        WritePng(std::string(dir) + "/OffersDraw." + GetParam().name + ".png", Shot());
}

// The last argument names each test after its case instead of its index, so a failure shows which
// window it was. A new window needs only another WindowCase whose show function returns the node
// to measure.
INSTANTIATE_TEST_SUITE_P(HUD, OffersDrawWindows,
                         ::testing::Values(WindowCase{"GetCar",
                                                      [](HUD& h) {
                                                          h.ShowGetUI("GetCar");
                                                          return &h.getCar->Node();
                                                      }},
                                           WindowCase{"GetBricks",
                                                      [](HUD& h) {
                                                          h.SetGetBricksCount(35);
                                                          h.ShowGetUI("GetBricks");
                                                          return &h.getBricks->Node();
                                                      }},
                                           WindowCase{"GetBricks25",
                                                      [](HUD& h) {
                                                          // Activated directly through its node, without a
                                                          // call to a HUD method.
                                                          h.getBricks25->Node().SetActive(true);
                                                          return &h.getBricks25->Node();
                                                      }},
                                           WindowCase{"CityUpgrade",
                                                      [](HUD& h) {
                                                          h.ShowBaseUpgradeUI();
                                                          return &h.cityUpgrade->Node();
                                                      }},
                                           WindowCase{"DiamondReward",
                                                      [](HUD& h) {
                                                          h.DiamondReward();
                                                          return &h.diamondReward->Node();
                                                      }},
                                           WindowCase{"BrickReward",
                                                      [](HUD& h) {
                                                          h.ShowBrickReward(20);
                                                          return &h.brickReward->Node();
                                                      }},
                                           WindowCase{"Pets",
                                                      [](HUD& h) {
                                                          h.ShowGetUI("GetPets");
                                                          // Comes after the window is opened, so the check
                                                          // sees the window with this pet's changed state.
                                                          h.animals->HideGetButton(
                                                              4);  // an owned pet
                                                          return &h.animals->Node();
                                                      }},
                                           WindowCase{"PoolPets",
                                                      [](HUD& h) {
                                                          h.ShowGetUI("GetPetsPool");
                                                          return &h.animalsPool->Node();
                                                      }},
                                           WindowCase{"PartUnlocked",
                                                      [](HUD& h) {
                                                          h.ShowPartUnlocked(3);
                                                          // partUnlocked holds the node itself, where the
                                                          // other cases go through a component's Node().
                                                          return h.partUnlocked.get();
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level-complete screen with the bar on its way to the next packet.
TEST_F(OffersDraw, TheRewardBarShowsThePacketItEarnsAndItsPercentage) {
    HUD& hud = *HUD::Instance;
    hud.levelFinished->SetActive(true);
    hud.reward->SetActive(true);
    Reward* bar = hud.reward->GetComponent<Reward>();
    ASSERT_NE(bar, nullptr);
    // Fixes the valid indices at 0 to 7, which makes rewardImages[4] below a valid access; being
    // an ASSERT, it stops the test before that line if the count differs.
    ASSERT_EQ(bar->rewardImages.size(), 8u);
    for (const auto& picture : bar->rewardImages) EXPECT_TRUE(picture) << "a packet picture each";
    bar->SetRewardSprite(4);
    bar->StartPercentAnimation(1 / 3.0f, 2 / 3.0f);
    // The button is looked up by its registered name and may be absent, in which case the screen
    // is checked without it.
    if (Button* play = hud.RegisteredButton("TapToPlayButton")) play->Node().SetActive(true);
    // 70 frames, a little over a second at 60 a second, bring the bar to its end value. Two thirds
    // is 66.67 percent, so the label must round to 67; cutting off the fraction would show 66.
    Frames(70);
    EXPECT_EQ(bar->percentText->text, "67%");
    // Compared with the picture at the index given to SetRewardSprite, after the animation, so the
    // bar must not have replaced it on the way.
    EXPECT_EQ(bar->rewardImage->sprite, bar->rewardImages[4]);
    ExpectReadableAndPressable(*hud.reward);
}

}  // namespace
}  // namespace mf::test
