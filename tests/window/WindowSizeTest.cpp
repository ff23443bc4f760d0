#include "WindowTestKit.h"

#include <filesystem>

#include "platform/input/Input.h"

namespace mf::test {
namespace {

class WindowSize : public WindowFixture {};

// The window opens portrait at 540x960 and the game's screen is that size.
TEST_F(WindowSize, OpensPortraitAndTheScreenFollows) {
    Open();
    Frames(1);
    EXPECT_EQ(Window().Backend().WindowSize(), glm::ivec2(540, 960));
    EXPECT_EQ(Screen::width, 540);
    EXPECT_EQ(Screen::height, 960);
    EXPECT_EQ(Shot().width, 540);
    EXPECT_EQ(Shot().height, 960);
}

// Resizing the window changes the screen the game sees, and the picture fills the new size.
TEST_F(WindowSize, ResizingTheWindowResizesTheGamesScreen) {
    Open();
    Camera* cam = AddCamera({0, 0, -10});
    AddBox("Box", {0, 0, 0}, glm::vec3(1.0f), Flat({1, 0, 0, 1}));
    Frames(1);
    SDL_SetWindowSize(Window().Backend().Window(), 400, 700);
    for (int i = 0; i < 10 && Window().Backend().DrawableSize() != glm::ivec2(400, 700); ++i) {
        SDL_Delay(10);
        Frames(1);
    }
    Frames(1);
    EXPECT_EQ(Screen::width, 400);
    EXPECT_EQ(Screen::height, 700);
    EXPECT_EQ(Shot().width, 400);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 0}))), {255, 0, 0}));
}

// A resolution asked for by the game renders offscreen at that size and is scaled into the
// window: the window keeps its size, the picture keeps its place, pointer positions arrive in
// the game's (smaller) pixels.
TEST_F(WindowSize, GameResolutionRendersOffscreenAndScalesIntoTheWindow) {
    Open();
    Camera* cam = AddCamera({0, 0, -10});
    AddBox("Left", {-2, 0, 0}, glm::vec3(1.0f), Flat({1, 0, 0, 1}));
    AddBox("Right", {2, 0, 0}, glm::vec3(1.0f), Flat({0, 1, 0, 1}));
    Frames(1);
    const glm::vec2 leftAtFull = glm::vec2(cam->WorldToScreenPoint({-2, 0, 0}));
    Screen::SetResolution(432, 768, true);  // 0.8 of the window, full screen asked for
    Frames(2);
    EXPECT_EQ(Window().Backend().WindowSize(), glm::ivec2(540, 960)) << "the window is not resized";
    EXPECT_FALSE(SDL_GetWindowFlags(Window().Backend().Window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(Screen::width, 432);
    EXPECT_EQ(Screen::height, 768);
    EXPECT_EQ(Shot().width, 540) << "the window's image";
    EXPECT_TRUE(Near(Pixel(leftAtFull), {255, 0, 0}));
    // The camera now projects into the game's smaller screen; scaled up it lands in place.
    const glm::vec2 rightInGame = glm::vec2(cam->WorldToScreenPoint({2, 0, 0}));
    EXPECT_TRUE(Near(Pixel(rightInGame * (540.0f / 432.0f)), {0, 255, 0}));

    OnlyPushedEvents();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(Window().Backend().Window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 270;
    e.button.y = 480;
    Push(e);
    Frames(1);
    ASSERT_EQ(Input::touchCount, 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(216, 384))
        << "the window's centre in game pixels";
}

// After a game resolution, resizing the window keeps the same fraction of its pixels.
TEST_F(WindowSize, GameResolutionKeepsItsFractionWhenTheWindowResizes) {
    Open();
    AddCamera({0, 0, -10});
    Frames(1);
    Screen::SetResolution(270, 480, false);
    Frames(1);
    SDL_SetWindowSize(Window().Backend().Window(), 400, 800);
    for (int i = 0; i < 10 && Window().Backend().DrawableSize() != glm::ivec2(400, 800); ++i) {
        SDL_Delay(10);
        Frames(1);
    }
    Frames(1);
    EXPECT_EQ(Screen::width, 200);
    EXPECT_EQ(Screen::height, 400);
}

// --screenshot FILE --frames N writes frame N as a PNG of the window's size and exits 0.
TEST_F(WindowSize, ScreenshotRunWritesThePngAndExits) {
    const std::string path = std::string(MF_BINARY_DIR) + "/window_test_shot.png";
    std::filesystem::remove(path);
    AddCamera({0, 0, -10}, {0, 0, 0}, {0, 1, 0, 1});
    WindowOptions o;
    o.frames = 3;
    o.screenshotPath = path;
    o.samples = 0;
    EXPECT_EQ(RunWindowed(o, World()), 0);
    EXPECT_EQ(World().FrameCount(), 3u);
    ImagePixels png;
    ASSERT_EQ(LoadImageFile(path, png), "");
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    EXPECT_EQ(png.rgba[0], 0);
    EXPECT_EQ(png.rgba[1], 255);
    std::filesystem::remove(path);
}

// A screenshot that cannot be written fails the run with a message, not silently.
TEST_F(WindowSize, ScreenshotIntoAMissingFolderFails) {
    WindowOptions o;
    o.frames = 1;
    o.screenshotPath = std::string(MF_BINARY_DIR) + "/no/such/folder/shot.png";
    EXPECT_EQ(RunWindowed(o, World()), 1);
}

}  // namespace
}  // namespace mf::test
