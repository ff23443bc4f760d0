#include "WindowTestKit.h"

#include "platform/resources/Resources.h"
#include "platform/scene/Prefabs.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/AdPage.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mf::test {
namespace {

// The ad page in a 540x960 window over a scene: the whole screen is the page, its close
// button where a thumb finds it, its countdown and kind drawn large enough to read.
class AdPageDraw : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        Resources::SetRoot(MF_ASSETS_DIR);
        Prefabs::Of(World()).SetAssetsDir(MF_ASSETS_DIR);
        Open();
        AddCamera({0, 0, -10}, glm::vec3(0.0f), {0.2f, 0.7f, 0.3f, 1});  // a green game below
        LocalAdOptions o;
        AdNetworkSettings::Preset("always", 1, o);
        ads = ServiceHub::Of(World()).LocalAds();
        ads->SetOptions(o);
        page = AdPage::Install(World());
        ASSERT_NE(page, nullptr);
        ads->Init("key", {AdUnit::Banner, AdUnit::RewardedVideo, AdUnit::Interstitial});
        Frames(2);
    }

    // The screen box of a node, in window pixels from the lower-left corner.
    static UiRect ScreenBox(const SceneNode& node) {
        const UiFrame f = RectTransform::FrameOf(node);
        const glm::vec2 lo(f.toScreen * glm::vec3(f.rect.min, 1.0f));
        const glm::vec2 hi(f.toScreen * glm::vec3(f.rect.min + f.rect.size, 1.0f));
        return {glm::min(lo, hi), glm::abs(hi - lo)};
    }

    // Pixels in `box` that are much brighter than the page's backdrop: drawn text.
    int BrightPixels(const UiRect& box) {
        int n = 0;
        for (int y = int(box.min.y); y < int(box.min.y + box.size.y); ++y)
            for (int x = int(box.min.x); x < int(box.min.x + box.size.x); ++x)
                if (const glm::ivec3 p = Pixel(x, y); p.x + p.y + p.z > 3 * 180) ++n;
        return n;
    }

    LocalAdMediation* ads = nullptr;
    AdPage* page = nullptr;
};

TEST_F(AdPageDraw, ARewardedVideoCoversTheScreenWithItsCountdownKindAndCloseButton) {
    EXPECT_TRUE(Near(Pixel(270, 480), {51, 179, 77}, 4)) << "the game before the ad";
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo();
    Frames(3);
    ASSERT_TRUE(page->IsShowing());
    EXPECT_EQ(page->countdownText->text, "5");

    // The backdrop hides the game everywhere, corners included.
    for (glm::ivec2 p : {glm::ivec2(4, 4), glm::ivec2(535, 4), glm::ivec2(4, 955), glm::ivec2(270, 60)})
        EXPECT_TRUE(Near(Pixel(p.x, p.y), Byte({0.07f, 0.08f, 0.13f}), 4)) << p.x << "," << p.y;

    // The close button: a light square of a thumb's size at the top right, with its cross.
    const UiRect close = ScreenBox(page->closeButton->Node());
    EXPECT_GE(std::min(close.size.x, close.size.y), 72.0f);
    EXPECT_GE(close.min.x + close.size.x, 500.0f);
    EXPECT_LE(close.min.x + close.size.x, 540.0f);
    EXPECT_LE(close.min.y + close.size.y, 912.0f) << "below the status bar";
    EXPECT_TRUE(Near(Pixel(close.min + glm::vec2(6.0f)), Byte({0.92f, 0.92f, 0.94f}), 4));
    int dark = 0;
    for (int x = int(close.min.x); x < int(close.min.x + close.size.x); ++x)
        if (Pixel(x, int(close.min.y + close.size.y * 0.5f)).x < 100) ++dark;
    EXPECT_GT(dark, 4) << "the cross is drawn across the button";

    // The countdown and the kind of ad are drawn, in type a player reads at arm's length.
    for (const Ref<Text>& t : {page->countdownText, page->kindText, page->hintText}) {
        SCOPED_TRACE(t->text);
        EXPECT_GE(t->fontSize, 24);
        EXPECT_GT(BrightPixels(ScreenBox(t->Node())), 40);
    }
    const int five = BrightPixels(ScreenBox(page->countdownText->Node()));
    Frames(60 * 4);
    EXPECT_EQ(page->countdownText->text, "1");
    EXPECT_NE(BrightPixels(ScreenBox(page->countdownText->Node())), five) << "it counts down";
}

TEST_F(AdPageDraw, TheCloseButtonTakesAPressAndTheGameShowsAgain) {
    ads->ShowRewardedVideo();
    Frames(3);
    ASSERT_TRUE(page->IsShowing());
    const glm::vec2 at = ScreenBox(page->closeButton->Node()).min + glm::vec2(48.0f);
    OnlyPushedEvents();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(at.x);
    e.button.y = 960 - int(at.y);
    Push(e);
    Frames(2);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    Frames(3);
    EXPECT_FALSE(ads->ShowingAd());
    EXPECT_FALSE(page->IsShowing());
    EXPECT_TRUE(Near(Pixel(270, 480), {51, 179, 77}, 4));
}

}  // namespace
}  // namespace mf::test
