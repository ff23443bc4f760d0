// The window's options and the screen mapping, without a window.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputScript.h"
#include "platform/render/ImageFile.h"
#include "platform/window/ScreenSizer.h"
#include "platform/window/WindowOptions.h"

namespace mf {
namespace {

// Checks size parsing, window-to-game mapping, headless runs and image files without opening a
// window. The mapping tests pass window and drawable sizes straight to ScreenSizer::Update, then
// read the returned mapping and the static Screen fields it changes. Those fields outlive a test,
// so the Sizer fixture resets them around its tests. The headless tests run an engine and compare
// its frame count and game time with the frames asked for.
TEST(WindowOptions, ParsesWindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {
        {"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"1x1", true, 1, 1},
        {"540", false, 0, 0},        {"x960", false, 0, 0},           {"540x", false, 0, 0},
        {"0x960", false, 0, 0},      {"-540x960", false, 0, 0},       {"540x960x2", false, 0, 0},
        {"99999x10", false, 0, 0},   {"54 0x960", false, 0, 0},
    };
    // The output values are compared only for accepted text; what a rejected text leaves in w and
    // h is not part of the check.
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(c.w, c.h)) << c.text;
        }
    }
}

class Sizer : public ::testing::Test {
protected:
    void SetUp() override { Screen::requestedWidth = Screen::requestedHeight = 0; }
    void TearDown() override {
        Screen::requestedWidth = Screen::requestedHeight = 0;
        Screen::width = 540;
        Screen::height = 960;
    }
};

TEST_F(Sizer, PointerPositionsMapIntoTheGamesPixels) {
    struct Case {
        glm::ivec2 window, drawable, request;
        // The point is in window points from the top left, the result in game pixels from the
        // bottom left. In the high-DPI case y = 800 is 160 points above the bottom, and two pixels
        // per point make it 320. In the last case the 540x540 image has bars of (960 - 540) / 2 =
        // 210 above and below, so 480 - 210 = 270.
        glm::vec2 point, expect;
    } cases[] = {
        // Plain window: flip y.
        {{540, 960}, {540, 960}, {0, 0}, {100, 800}, {100, 160}},
        // High-DPI: twice the pixels of the points.
        {{540, 960}, {1080, 1920}, {0, 0}, {100, 800}, {200, 320}},
        // Game resolution at half: points map into the smaller screen.
        {{540, 960}, {540, 960}, {270, 480}, {270, 480}, {135, 240}},
        // Another aspect: the image sits between bars; the centre is still the centre.
        {{540, 960}, {540, 960}, {540, 540}, {270, 480}, {270, 270}},
    };
    for (const Case& c : cases) {
        Screen::requestedWidth = c.request.x;
        Screen::requestedHeight = c.request.y;
        // A sizer keeps the fraction of an earlier request, so each case gets a new one.
        ScreenSizer fresh;
        const ScreenMapping& m = fresh.Update(c.window, c.drawable);
        const glm::vec2 got = m.WindowToScreen(c.point);
        EXPECT_NEAR(got.x, c.expect.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expect.y, 1e-3f);
        // Clears the request and size between cases; running again after the test does no harm,
        // since it only assigns.
        TearDown();
    }
}

TEST_F(Sizer, ScreenFollowsTheWindowAndTheGamesRequest) {
    ScreenSizer s;
    s.Update({540, 960}, {540, 960});
    EXPECT_EQ(glm::ivec2(Screen::width, Screen::height), glm::ivec2(540, 960));
    s.Update({600, 900}, {600, 900});
    EXPECT_EQ(glm::ivec2(Screen::width, Screen::height), glm::ivec2(600, 900))
        << "follows a resize";
    // 480 / 600 and 720 / 900 are both 0.8, the fraction that the next resize must keep.
    Screen::SetResolution(480, 720, true);
    const ScreenMapping& m = s.Update({600, 900}, {600, 900});
    EXPECT_EQ(m.render, glm::ivec2(480, 720));
    EXPECT_EQ(m.viewport, glm::ivec4(0, 0, 600, 900)) << "same aspect: fills the window";
    // No new request is made here: 300 x 0.8 = 240 and 450 x 0.8 = 360.
    s.Update({300, 450}, {300, 450});
    EXPECT_EQ(glm::ivec2(Screen::width, Screen::height), glm::ivec2(240, 360))
        << "keeps 0.8 of the window";
    s.Update({0, 0}, {0, 0});
    EXPECT_EQ(glm::ivec2(Screen::width, Screen::height), glm::ivec2(240, 360))
        << "minimised: unchanged";
}

TEST_F(Sizer, AbsurdRequestsAreBounded) {
    ScreenSizer s;
    Screen::SetResolution(100000, 100000, false);
    const ScreenMapping& m = s.Update({540, 960}, {540, 960});
    // The limits are twice the window on each axis: 2 x 540 and 2 x 960.
    EXPECT_LE(m.render.x, 1080);
    EXPECT_LE(m.render.y, 1920);
}

// A headless run steps the engine for the frames asked for, at the fixed frame time, and
// refuses a screenshot it cannot take.
TEST(Headless, RunsTheFramesAskedFor) {
    Engine engine;
    WindowOptions o;
    o.frames = 30;
    EXPECT_EQ(RunHeadless(o, engine), 0);
    EXPECT_EQ(engine.FrameCount(), 30u);
    // 30 frames of 1/60 s make 0.5 s, however long the run really takes.
    EXPECT_NEAR(engine.GameTime(), 0.5, 1e-4);
    EXPECT_EQ(Screen::width, 540);
    o.screenshotPath = "shot.png";
    o.frames = 1;
    EXPECT_EQ(RunHeadless(o, engine), 1);
}

TEST(Headless, ReportsItsSceneFramesAndTimes) {
    Engine engine;
    // This overload takes its stopping point separately and returns a report instead of an exit
    // code. 90 frames at 1/60 s give 1.5 s.
    const HeadlessRun run = RunHeadless(WindowOptions{}, engine, HeadlessStop{90});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames, 90);
    EXPECT_NEAR(run.gameSeconds, 1.5, 1e-4);
    // Wall time depends on the machine, so only its sign is checked.
    EXPECT_GE(run.wallMilliseconds, 0.0);
    HeadlessRun shown{0, "", "Level3", 600, 10.0, 84.6};
    EXPECT_EQ(DescribeHeadlessRun(shown), "scene Level3, 600 frames, 10.00 game s, 84.6 wall ms");
}

// An input script's Escape ends a run as the window's keyboard does: after the frame that
// pressed it, whatever frame count was asked for.
TEST(Headless, AScriptedEscapeEndsTheRun) {
    Engine engine;
    InputScript script;
    ASSERT_EQ(InputScript::Parse(R"({"events": [{"frame": 20, "key": "Escape"}]})", script), "");
    // The player has to be a source of the engine's input before the run starts, or the script's
    // frame 20 would pass unheard.
    InputSystem::Install(engine).AddSource(std::make_unique<InputScriptPlayer>(script));
    const HeadlessRun run = RunHeadless(WindowOptions{}, engine, HeadlessStop{600});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames, 20);
}

// Broken image files give an error naming the file, never a crash.
TEST(ImageFiles, BrokenFilesAreRefusedWithTheirName) {
    ImagePixels img;
    // An empty result, which means success, fails this check too, because the path cannot be found
    // in it.
    EXPECT_NE(LoadImageFile("/no/such/image.png", img).find("/no/such/image.png"),
              std::string::npos);
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    EXPECT_NE(LoadImageMemory(junk, sizeof junk, img), "");
    EXPECT_NE(LoadImageMemory(junk, 0, img), "");
    EXPECT_NE(WritePng("/tmp/x.png", ImagePixels{}), "") << "nothing to write";
}

TEST(ImageFiles, PngRoundTrip) {
    ImagePixels img;
    img.width = 3;
    img.height = 2;
    // 3 x 2 pixels of 4 bytes. The second row has alphas 4, 8 and 12, which make HasTransparency
    // true and would expose a writer that multiplies colour by alpha, since such small values
    // would not come back exactly.
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0,  255, 255,
                1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};
    const std::string path = std::string(MF_BINARY_DIR) + "/roundtrip.png";
    ASSERT_EQ(WritePng(path, img), "");
    ImagePixels back;
    ASSERT_EQ(LoadImageFile(path, back), "");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    EXPECT_TRUE(back.HasTransparency());
}

}  // namespace
}  // namespace mf
