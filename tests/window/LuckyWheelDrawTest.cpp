/*
 * Runs the game from a prepared save up to the opened lucky wheel, then follows two paths on the
 * screen: a spin that lands on a prize, and a request for a spin whose ad cannot load. The fixture
 * must write the save and set the ad options before it loads the Startup scene, because the game
 * runs from there on. The tests drive the game through its singletons and advance it with Frames,
 * so a change needs at least one frame before its pixels are read. Node boxes become window pixels
 * through their frame's toScreen matrix.
 */
#include "WindowTestKit.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "game/GameComponents.h"
#include "game/Singleton.h"
#include "game/save/NrbfWriter.h"
#include "game/save/SaveStore.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"
#include "screens/LuckyWheel.h"
#include "screens/SampleProjectSpinManager.h"
#include "ads/AdLoading.h"

namespace mf::test {
namespace {

namespace fs = std::filesystem;

// The second level of the shipped game in a 540x960 window, with the lucky wheel opened as the
// special head's tap opens it. MF_SHOTS=folder keeps the frames a player sees as
// wheel-open.png, wheel-won.png, wheel-adloading.png and wheel-noad.png.
class LuckyWheelDraw : public WindowFixture {
protected:
    // A failed ASSERT in here also keeps the test body from running, so the tests use wheel_
    // without checking it.
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        RegisterGameComponents();
        Resources::SetRoot(MF_ASSETS_DIR);
        // The process id keeps runs side by side apart; clearing the folder first drops anything
        // left under a reused id.
        dataDir_ = fs::temp_directory_path() / ("mf-wheel-draw-" + std::to_string(::getpid()));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        Application::persistentDataPath = dataDir_.string();
        Save s;
        s.currentLevel = 2;
        s.showPacket = false;
        s.disableAds = true;
        s.diamonds = 24;
        const auto bytes = WriteNrbf(s);
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the scene loads.
        std::ofstream(SaveStore::SavePath(dataDir_.string()), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        Open();
        InstallSceneLoader(World());
        LocalAdOptions& ads = ServiceHub::Of(World()).LocalAds()->Options();
        ads.loadFailureProbability = 1.0;  // no video: the ad-loading window
        ASSERT_EQ(World().LoadSceneNow("Startup"), "");
        // The wait ends once the HUD and its buttonDict exist. The cap of 600 frames, ten seconds
        // at 60 a second, turns a level that never opens into a failed assert instead of a hang.
        for (int i = 0; i < 600 && !(HUD::Instance && HUD::Instance->buttonDict); ++i) Frames(1);
        ASSERT_TRUE(HUD::Instance && HUD::Instance->buttonDict) << "the level opened";
        Frames(30);
        MainCharacter::Instance->state = "";
        HUD::Instance->CallShowLuckyWheel();
        Frames(int(2.4f * 60));
        wheel_ = HUD::Instance->luckyWheel->GetComponent<LuckyWheel>();
        ASSERT_NE(wheel_, nullptr);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        // With an error code, a folder that cannot be deleted does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    void Keep(const std::string& name) {
        if (const char* dir = std::getenv("MF_SHOTS"))
            WritePng(std::string(dir) + "/" + name, Shot());
    }
    static glm::vec2 MiddleOf(const SceneNode& node) {
        // The third coordinate of 1 makes the matrix apply its translation as well as its scale.
        const UiFrame f = RectTransform::FrameOf(node);
        return glm::vec2(f.toScreen * glm::vec3(f.rect.min + f.rect.size * 0.5f, 1.0f));
    }
    // Pixels of the window per unit of the 540x960 reference (a display too small for the
    // window shrinks it).
    static float Scale() { return float(Screen::height) / 960.0f; }
    // A node's box in reference units, for the places a player reads and taps.
    static void ExpectReadable(const SceneNode& node) {
        // Dividing by Scale lets the same limits hold in a shrunken window: at 720 pixels high
        // Scale is 0.75, so a top edge at pixel 690 counts as 920 units and fails.
        const UiFrame f = RectTransform::FrameOf(node);
        const glm::vec2 lo = glm::vec2(f.toScreen * glm::vec3(f.rect.min, 1.0f)) / Scale();
        const glm::vec2 hi =
            glm::vec2(f.toScreen * glm::vec3(f.rect.min + f.rect.size, 1.0f)) / Scale();
        EXPECT_GE(lo.x, 0.0f) << node.Name();
        EXPECT_LE(hi.x, 540.0f) << node.Name();
        EXPECT_GE(lo.y, 100.0f) << node.Name() << " clear of the banner";
        EXPECT_LE(hi.y, 912.0f) << node.Name() << " clear of the status bar";
    }

    fs::path dataDir_;
    LuckyWheel* wheel_ = nullptr;
};

TEST_F(LuckyWheelDraw, TheWheelShowsItsButtonsWhereAPlayerTapsThemAndLandsWithItsPrizeAtTheTop) {
    for (Button* b :
         {wheel_->spinButton.get(), wheel_->spinDiamondButton.get(), wheel_->closeButton.get()}) {
        ASSERT_TRUE(b && b->Node().ActiveInHierarchy());
        ExpectReadable(b->Node());
        const glm::vec2 size = RectTransform::FrameOf(b->Node()).rect.size;
        EXPECT_GE(std::min(size.x, size.y), 72.0f) << b->Node().Name() << " is a touch target";
        EXPECT_TRUE(b->interactable) << b->Node().Name();
    }
    Frames(1);
    Keep("wheel-open.png");
    Text* count = HUD::Instance->Label("DiamondsText");
    ASSERT_TRUE(count && count->Node().ActiveInHierarchy()) << "the diamond counter shows";
    // The 24 diamonds written into the save in SetUp.
    EXPECT_EQ(count->text, "24");

    HUD::Instance->SpinLuckyWheel();
    SampleProjectSpinManager* spinner = wheel_->Controller();
    // A negative resultIndex means that no prize has been decided yet.
    for (int i = 0; i < 600 && spinner->resultIndex < 0; ++i) Frames(1);
    ASSERT_GE(spinner->resultIndex, 0);
    Frames(40);  // the win burst springs up
    Keep("wheel-won.png");
    SceneNode* prize = spinner->ItemNode(spinner->resultIndex);
    ASSERT_NE(prize, nullptr);
    // Straight up from the wheel's centre, as y grows upwards; itemDistance is in reference units
    // and needs Scale to become pixels.
    const glm::vec2 top =
        MiddleOf(wheel_->Controller()->Node()) + glm::vec2(0, spinner->itemDistance * Scale());
    EXPECT_LT(glm::distance(MiddleOf(*prize), top), 2.0f)
        << "the prize's picture at the top: " << MiddleOf(*prize).x << "," << MiddleOf(*prize).y
        << " wheel " << top.x << "," << top.y;
}

TEST_F(LuckyWheelDraw, TheAdLoadingWindowCountsDownOverTheWheel) {
    Button* spin = wheel_->spinButton.get();
    HUD::Instance->OnGetSpinPressed();
    Frames(int(1.5f * 60));
    AdLoading* loading = AdLoading::Instance.get();
    ASSERT_TRUE(loading && loading->Node().ActiveInHierarchy());
    EXPECT_EQ(loading->showAdText->text, "TRY AGAIN (4s)");
    ExpectReadable(loading->showAdButton->Node());
    ExpectReadable(loading->closeButton->Node());
    Keep("wheel-adloading.png");
    // Drawn over the wheel: where the wheel's spin button is, the window's dim or panel shows.
    const glm::vec2 spinAt = MiddleOf(spin->Node());
    // The same point is read with the window shown and then hidden; only a difference beyond
    // Near's tolerance counts as covered.
    const glm::ivec3 covered = Pixel(spinAt);
    loading->Node().SetActive(false);
    Frames(1);
    const glm::ivec3 bare = Pixel(spinAt);
    EXPECT_FALSE(Near(covered, bare)) << "the spin button is covered";
    loading->ShowAdLoading("GetSpin");
    // 324 frames after the window is shown again, the label has lost its seconds.
    Frames(int(5.4f * 60));
    EXPECT_EQ(loading->showAdText->text, "TRY AGAIN");
    // Loading still fails with probability 1.0, so the retry ends at the NotReady node.
    loading->showAdButton->Click();
    Frames(20);
    EXPECT_TRUE(loading->NotReady->ActiveInHierarchy());
    Keep("wheel-noad.png");
}

}  // namespace
}  // namespace mf::test
